#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr int kFrequency = 44100;
constexpr int kFirstChannels = 16;
constexpr float kMinPitch = 0.05f, kMaxPitch = 20.f;
constexpr double kEpsilon = 1e-6;   // float frame steps that add up to a clip's length end it
}  // namespace

AudioSystem& AudioSystem::Get() {
    static AudioSystem system;
    return system;
}

// At exit the App's list may already be gone: only the device is closed here.
AudioSystem::~AudioSystem() {
    alive_ = false;
    if (!deviceOpen_) return;
    mix_->HaltChannel(-1);
    mix_->CloseAudio();
    mix_->Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioSystem::Init(const AudioOptions& options) {
    Shutdown();
    initialized_ = true;
    App::AddSystem(this);
    if (!options.device) return;
    mixerFile_ = options.mixerLibrary.empty() ? MixerLibrary::kDefaultFile : options.mixerLibrary;
    if (options.openAfterFirstFrame) framesBeforeOpen_ = 1;
    else OpenDevice();
}

void AudioSystem::OpenDevice() {
    framesBeforeOpen_ = -1;
    std::string failure;
    mix_ = MixerLibrary::Load(mixerFile_, failure);
    if (!mix_) {
        Log::Error("AudioSystem: no sound mixer, playing silently: " + failure);
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failure = SDL_GetError();
    } else {
        subsystemUp_ = true;
        mix_->Init(MIX_INIT_OGG);
        // No changes allowed: resampling for pitch assumes 16-bit samples. Without a device the
        // subsystem stays up until Shutdown: quitting it here cost the start-up a tenth of a second
        // on a machine without a sound card.
        if (mix_->OpenAudioDevice(kFrequency, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) failure = SDL_GetError();
    }
    if (!failure.empty()) {
        Log::Warning("AudioSystem: no sound device, playing silently: " + failure);
        return;
    }
    deviceOpen_ = true;
    ++deviceGeneration_;
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Info(std::string("sound device: ") + (driver ? driver : "?"));
    channelOwner_.assign(static_cast<size_t>(mix_->AllocateChannels(kFirstChannels)), 0);
    // What the first frame started plays from its start now (out of the list while a channel is
    // found, which may drop finished voices from it).
    RemoveFinished();
    std::vector<Voice> waiting;
    waiting.swap(voices_);
    for (Voice& v : waiting) {
        StartChannel(v);
        voices_.push_back(std::move(v));
    }
}

void AudioSystem::Shutdown() {
    if (deviceOpen_) {
        mix_->HaltChannel(-1);
        mix_->CloseAudio();
        deviceOpen_ = false;
    }
    if (subsystemUp_) {
        mix_->Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemUp_ = false;
    }
    framesBeforeOpen_ = -1;
    voices_.clear();
    channelOwner_.clear();
    pausedAll_ = false;
    masterVolume_ = 1;
    if (initialized_) App::RemoveSystem(this);
    initialized_ = false;
}

void AudioSystem::SetMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.f, 1.f);
    for (const Voice& v : voices_) ApplyVolume(v);
}

void AudioSystem::PauseAll() {
    if (pausedAll_) return;
    pausedAll_ = true;
    for (const Voice& v : voices_)
        if (v.channel >= 0) PauseChannel(v.channel);
}

void AudioSystem::ResumeAll() {
    if (!pausedAll_) return;
    pausedAll_ = false;
    for (const Voice& v : voices_)
        if (v.channel >= 0 && !v.paused) mix_->Resume(v.channel);
}

void AudioSystem::BeginFrame() {
    if (framesBeforeOpen_ >= 0 && framesBeforeOpen_-- == 0) OpenDevice();
    // The time since the last frame is time the sounds played.
    if (!pausedAll_) {
        for (Voice& v : voices_)
            if (!v.paused) v.elapsed += Time::unscaledDeltaTime;
    }
    RemoveFinished();
    for (const Voice& v : voices_) ApplyVolume(v);   // sources may change volume or mute while playing
}

double AudioSystem::SecondsUntilDue() const {
    if (framesBeforeOpen_ >= 0) return 0;   // the device opens at the next frame
    double due = std::numeric_limits<double>::infinity();
    if (pausedAll_) return due;
    for (const Voice& v : voices_)
        if (!v.paused && !v.loop) due = std::min(due, std::max(0.0, v.duration - v.elapsed));
    return due;
}

uint32_t AudioSystem::Start(AudioSource& source) {
    if (!initialized_) Init({.device = false});
    Voice v;
    v.id = nextVoiceId_++;
    v.source = &source;
    v.clip = source.clip;
    v.pitch = std::clamp(source.pitch, kMinPitch, kMaxPitch);
    v.loop = source.loop;
    v.duration = v.clip->length / v.pitch;

    if (deviceOpen_) StartChannel(v);   // without one the voice is timed only
    voices_.push_back(std::move(v));
    ApplyVolume(voices_.back());
    return voices_.back().id;
}

void AudioSystem::StartChannel(Voice& v) {
    Mix_Chunk* chunk = v.clip->Chunk(v.pitch);
    if (!chunk) return;
    int channel = FreeChannel();
    if (channel < 0) {
        Log::Warning("AudioSystem: no free channel for " + v.clip->name);
        return;
    }
    // Silent until the volume is set, so a sound started during PauseAll is never heard.
    mix_->Volume(channel, 0);
    if (mix_->PlayChannelTimed(channel, chunk, v.loop ? -1 : 0, -1) != channel) {
        Log::Warning("AudioSystem: cannot play " + v.clip->name + ": " + SDL_GetError());
        return;
    }
    v.channel = channel;
    channelOwner_[static_cast<size_t>(channel)] = v.id;
    if (pausedAll_ || v.paused) PauseChannel(channel);
}

// SDL_mixer stores the pause time as the pause flag, so a pause in the first millisecond of the
// process (SDL_GetTicks() == 0) would not hold: wait a tick and pause again.
void AudioSystem::PauseChannel(int channel) const {
    mix_->Pause(channel);
    if (!mix_->Paused(channel) && mix_->Playing(channel)) {
        SDL_Delay(1);
        mix_->Pause(channel);
    }
}

void AudioSystem::Stop(uint32_t id) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    if (it == voices_.end()) return;
    Release(*it);
    voices_.erase(it);
}

void AudioSystem::SetPaused(uint32_t id, bool paused) {
    Voice* v = Find(id);
    if (!v || v->paused == paused || Finished(*v)) return;
    v->paused = paused;
    if (v->channel < 0 || pausedAll_) return;
    if (paused) PauseChannel(v->channel);
    else mix_->Resume(v->channel);
}

bool AudioSystem::IsPlaying(uint32_t id) const {
    const Voice* v = Find(id);
    return v && !v->paused && !Finished(*v);
}

bool AudioSystem::IsPaused(uint32_t id) const {
    const Voice* v = Find(id);
    return v && v->paused && !Finished(*v);
}

double AudioSystem::Position(uint32_t id) const {
    const Voice* v = Find(id);
    if (!v) return 0;
    double t = v->elapsed * v->pitch;
    double length = v->clip->length;
    if (length <= 0) return 0;
    return v->loop ? std::fmod(t, length) : std::min(t, length);
}

AudioSystem::Voice* AudioSystem::Find(uint32_t id) {
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

const AudioSystem::Voice* AudioSystem::Find(uint32_t id) const {
    for (const Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

bool AudioSystem::Finished(const Voice& v) const {
    if (v.channel >= 0) return !mix_->Playing(v.channel);   // the mixer knows (paused counts as playing)
    return !v.loop && v.elapsed >= v.duration - kEpsilon;
}

void AudioSystem::Release(Voice& v) {
    if (v.channel < 0) return;
    if (channelOwner_[static_cast<size_t>(v.channel)] == v.id) {
        mix_->HaltChannel(v.channel);
        channelOwner_[static_cast<size_t>(v.channel)] = 0;
    }
    v.channel = -1;
}

void AudioSystem::RemoveFinished() {
    std::erase_if(voices_, [this](Voice& v) {
        if (!Finished(v)) return false;
        Release(v);
        return true;
    });
}

int AudioSystem::FreeChannel() {
    RemoveFinished();
    for (size_t i = 0; i < channelOwner_.size(); ++i)
        if (channelOwner_[i] == 0) return static_cast<int>(i);
    int first = static_cast<int>(channelOwner_.size());
    int now = mix_->AllocateChannels(std::max(kFirstChannels, first * 2));
    if (now <= first) return -1;
    channelOwner_.resize(static_cast<size_t>(now), 0);
    return first;
}

void AudioSystem::ApplyVolume(const Voice& v) const {
    if (v.channel < 0) return;
    AudioSource* s = v.source.Get();
    float volume = s && !s->mute ? std::clamp(s->volume, 0.f, 1.f) * masterVolume_ : 0.f;
    mix_->Volume(v.channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}
