/*
 * Exposes the sound's name to reflection under the key "name".
 */
#include "game/frame/AudioData.h"

#include "engine/resources/Reflection.h"

void AudioData::Reflect(TypeInfo& t) { t.Field("name", &AudioData::name); }
