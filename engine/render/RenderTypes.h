#pragma once
// Registers the render module's component types with the reflection (the host calls it at boot).
void RegisterRenderTypes();
