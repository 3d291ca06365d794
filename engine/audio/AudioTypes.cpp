/*
 * Registers AudioSource with the reflection under the name "AudioSource".
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/resources/Reflection.h"

void RegisterAudioTypes() { Reflection::Register<AudioSource>("AudioSource"); }
