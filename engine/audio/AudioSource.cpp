/*
 * Turns a node's clip into an AudioSystem voice and holds just its id, 0 meaning none. Pitch and
 * loop are copied when Play starts the voice; volume and mute are read again each frame. A
 * finished sound leaves its id behind, which then matches no voice.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/Log.h"
#include "engine/resources/Reflection.h"
#include "engine/resources/Resources.h"

void AudioSource::Reflect(TypeInfo& t) {
    t.Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("pitch", &AudioSource::pitch)
        .Field("volume", &AudioSource::volume)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("spatialBlend", &AudioSource::spatialBlend);
}

AudioSource::~AudioSource() {
    // At exit the audio system may already be destroyed, so Alive is checked before Get.
    if (voice_ && AudioSystem::Alive()) AudioSystem::Get().Stop(voice_);
}

bool AudioSource::SetClip(const std::string& path) {
    Stop();
    clip = Resources::Load<AudioClip>(path);   // a missing clip is logged by the store
    return clip != nullptr;
}

void AudioSource::Play() {
    Stop();
    if (!clip) {
        Log::Warning("AudioSource: no clip to play on " + (node() ? node()->name : std::string("a detached source")));
        return;
    }
    voice_ = AudioSystem::Get().Start(*this);
}

void AudioSource::Stop() {
    if (!voice_) return;
    AudioSystem::Get().Stop(voice_);
    voice_ = 0;
}

void AudioSource::Pause() {
    if (voice_) AudioSystem::Get().SetPaused(voice_, true);
}

void AudioSource::UnPause() {
    if (voice_) AudioSystem::Get().SetPaused(voice_, false);
}

bool AudioSource::isPlaying() const { return voice_ && AudioSystem::Get().IsPlaying(voice_); }

// Position in the clip, not time played: 2 s at pitch 1.5 gives 3 in a longer clip.
float AudioSource::time() const { return voice_ ? static_cast<float>(AudioSystem::Get().Position(voice_)) : 0.f; }

void AudioSource::OnEnable() {
    // Without the clip test, enabling an empty source would log Play's warning.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }
