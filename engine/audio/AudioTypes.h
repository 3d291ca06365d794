#pragma once
// Registers the audio module's component types with the reflection (the host calls it at boot).
void RegisterAudioTypes();
