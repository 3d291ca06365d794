#pragma once
// The resources module's component types (none yet; kept so every module boots the same way).
void RegisterResourceTypes();
