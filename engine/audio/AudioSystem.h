#pragma once
// Plays audio sources. With a sound device it mixes through SDL_mixer (44100 Hz, 16-bit stereo,
// one channel per playing sound, more allocated on demand); without one (headless, or a device
// that cannot be opened) it is silent but keeps each sound's timing, so isPlaying ends after the
// clip's length / pitch of frame time either way. Frame time is unscaled: like a real device,
// sounds play on while the game's time scale is 0.
#include "engine/core/App.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AudioClip;
class AudioSource;
struct MixerLibrary;

struct AudioOptions {
    bool device = true;                 // false: the silent backend only (headless, tests)
    bool openAfterFirstFrame = false;   // open it as the second frame begins, off the first one's path
    std::string mixerLibrary;           // empty: the build's SDL_mixer
};

class AudioSystem : public EngineSystem {
public:
    // The one audio system of the process.
    static AudioSystem& Get();
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Joins the App's frame and opens the device (now or after the first frame). When the mixer
    // cannot be loaded or the device cannot be opened it says so once in the log and carries on
    // silently. Sounds started before a late device opens play from their start once it is open.
    // A sound played before Init starts the silent backend.
    void Init(const AudioOptions& options);
    // Stops every sound, closes the device and leaves the App (test isolation, exit).
    void Shutdown();
    bool IsInitialized() const { return initialized_; }
    // False once the process is tearing the system down (sources destroyed at exit skip it).
    static bool Alive() { return alive_; }

    bool HasDevice() const { return deviceOpen_; }
    static bool DeviceOpen() { return Get().deviceOpen_; }
    // Changes each time a device opens, so decoded samples of an earlier device are dropped.
    static unsigned DeviceGeneration() { return deviceGeneration_; }

    void SetMasterVolume(float volume);
    float GetMasterVolume() const { return masterVolume_; }
    // Holds every sound where it is (an advert is showing); sources still report isPlaying.
    void PauseAll();
    void ResumeAll();
    bool IsPausedAll() const { return pausedAll_; }
    // Sounds started and not finished or stopped (paused ones included).
    int VoiceCount() const { return static_cast<int>(voices_.size()); }

    void BeginFrame() override;
    double SecondsUntilDue() const override;

private:
    friend class AudioSource;
    struct Voice {
        uint32_t id = 0;
        Ref<AudioSource> source;
        std::shared_ptr<AudioClip> clip;
        float pitch = 1;
        bool loop = false;
        bool paused = false;      // by its source
        double elapsed = 0;       // seconds played
        double duration = 0;      // clip length / pitch
        int channel = -1;         // -1: timed only (no device or no samples)
    };

    // The source's interface: each Play is a new voice with its own id.
    uint32_t Start(AudioSource& source);
    void Stop(uint32_t id);
    void SetPaused(uint32_t id, bool paused);
    bool IsPlaying(uint32_t id) const;
    bool IsPaused(uint32_t id) const;
    double Position(uint32_t id) const;

    void OpenDevice();
    void StartChannel(Voice& v);
    void PauseChannel(int channel) const;
    Voice* Find(uint32_t id);
    const Voice* Find(uint32_t id) const;
    bool Finished(const Voice& v) const;
    void Release(Voice& v);
    int FreeChannel();
    void ApplyVolume(const Voice& v) const;
    void RemoveFinished();

    AudioSystem() = default;

    static inline bool alive_ = true;
    static inline unsigned deviceGeneration_ = 0;
    static inline uint32_t nextVoiceId_ = 1;   // never reused, so a stale id never matches
    bool initialized_ = false;
    bool subsystemUp_ = false;   // SDL's audio subsystem, with or without a device
    bool deviceOpen_ = false;
    int framesBeforeOpen_ = -1;   // a late device opens when this reaches 0 at a frame's start
    std::string mixerFile_;
    const MixerLibrary* mix_ = nullptr;   // loaded with the device
    bool pausedAll_ = false;
    float masterVolume_ = 1;
    std::vector<Voice> voices_;
    std::vector<uint32_t> channelOwner_;   // voice id per mixer channel, 0 when free
};
