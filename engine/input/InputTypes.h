#pragma once
// Registers the input module's component types with the reflection (the host calls it at boot).
void RegisterInputTypes();
