#pragma once
// A sound on a node: a clip with its loop flag, pitch and volume. Several sources may play one
// clip at once, each on its own channel. A source stops its sound when it is disabled or destroyed.
#include "engine/core/Component.h"

#include <cstdint>
#include <memory>
#include <string>

class AudioClip;
class TypeInfo;

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float pitch = 1;            // playback speed; the sound is resampled, so it is higher and shorter
    float volume = 1;           // 0..1, applied while playing
    bool mute = false;
    bool playOnAwake = true;    // plays when enabled, if it has a clip
    float spatialBlend = 0;     // read from files; every sound is flat

    static void Reflect(TypeInfo& t);
    ~AudioSource() override;

    // The clip of this resource path ("Mirelo/Sounds/button"); false (logged) when it is missing.
    bool SetClip(const std::string& path);

    // Starts the clip from the beginning (restarting it when it already plays).
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // True from Play until the clip ends (never for a looping clip) or Stop; false while paused.
    bool isPlaying() const;
    // Seconds into the clip.
    float time() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    uint32_t voice_ = 0;
};
