// SDL_mixer on SDL's dummy driver (the tests' environment sets SDL_AUDIODRIVER=dummy): a real mixer
// that consumes samples in real time without a sound card.
#include "AudioFixture.h"

#include "engine/audio/MixerLibrary.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <thread>

namespace {

// Runs frames in real time until `done` or `seconds` pass; returns the seconds it took.
template <class F>
double RunUntil(F done, double seconds) {
    auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    while (!done() && elapsed() < seconds) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        App::Frame(0.005);
    }
    return elapsed();
}

class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (had_) setenv(name_.c_str(), old_.c_str(), 1);
        else unsetenv(name_.c_str());
    }

private:
    std::string name_, old_;
    bool had_ = false;
};

}  // namespace

class DeviceAudioTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        AudioSystem::Get().Init({});
        ASSERT_TRUE(AudioSystem::Get().HasDevice()) << "SDL_AUDIODRIVER=dummy should give a device";
    }
    // The mixer the engine loaded (this test does not link it).
    static const MixerLibrary& mix() { return *MixerLibrary::Loaded(); }
};

TEST_F(DeviceAudioTest, TheMixerPlaysAClipToItsEnd) {
    AudioSource* source = MakeSource(AddSound("button", 0.15));
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(mix().Playing(-1), 1);
    double took = RunUntil([&] { return !source->isPlaying(); }, 3.0);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_GE(took, 0.1);   // the dummy driver mixes in real time
    EXPECT_EQ(mix().Playing(-1), 0);
    EXPECT_EQ(AudioSystem::Get().VoiceCount(), 0);
}

TEST_F(DeviceAudioTest, PitchResamplesOncePerPitch) {
    auto clip = Resources::Load<AudioClip>(AddSound("ding", 0.5));
    ASSERT_TRUE(clip);
    Mix_Chunk* normal = clip->Chunk(1);
    Mix_Chunk* high = clip->Chunk(2);
    ASSERT_TRUE(normal && high);
    EXPECT_NEAR(double(high->alen) / normal->alen, 0.5, 0.01);
    EXPECT_EQ(clip->Chunk(2), high);
    EXPECT_EQ(normal->alen, 44100u * 2 * 2 / 2);   // 0.5 s of 16-bit stereo at the device rate
}

TEST_F(DeviceAudioTest, EverySourceGetsItsOwnChannel) {
    std::string clip = AddSound("clean", 1.0);
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 40; ++i) {   // more than the first allocation of channels
        sources.push_back(MakeSource(clip, 1, true));
        sources.back()->Play();
    }
    EXPECT_EQ(mix().Playing(-1), 40);
    for (AudioSource* s : sources) EXPECT_TRUE(s->isPlaying());
    Destroy(sources[0]->node());
    sources[1]->Stop();
    App::RunFrames(1);
    EXPECT_EQ(mix().Playing(-1), 38);
    EXPECT_TRUE(sources[2]->isPlaying());
}

TEST_F(DeviceAudioTest, PauseHoldsTheChannel) {
    AudioSource* source = MakeSource(AddSound("button", 0.1));
    source->Play();
    source->Pause();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    App::Frame(0.3);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(AudioSystem::Get().VoiceCount(), 1);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    RunUntil([&] { return !source->isPlaying(); }, 3.0);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(DeviceAudioTest, VolumeMuteAndMasterVolumeReachTheChannel) {
    AudioSource* source = MakeSource(AddSound("bg", 1.0), 1, true);
    source->volume = 0.5f;
    source->Play();
    int channel = -1;
    for (int i = 0; i < mix().AllocateChannels(-1); ++i)
        if (mix().Playing(i)) channel = i;
    ASSERT_GE(channel, 0);
    EXPECT_EQ(mix().Volume(channel, -1), 64);
    AudioSystem::Get().SetMasterVolume(0.5f);
    EXPECT_EQ(mix().Volume(channel, -1), 32);
    source->mute = true;
    App::RunFrames(1);
    EXPECT_EQ(mix().Volume(channel, -1), 0);
}

// No sound device, no mixer library, or a library that is not the mixer: the game plays silently,
// each sound still lasting its length, and the log says why.
TEST_F(AudioTest, WithoutAMixerOrADeviceTheGameCarriesOnSilently) {
    struct Case {
        const char* driver;
        const char* library;
        const char* logged;
    } cases[] = {
        {"no-such-driver", "", "no sound device"},
        {"dummy", "libmirelo-no-such-mixer.so.0", "libmirelo-no-such-mixer.so.0"},
        {"dummy", "libc.so.6", "no Mix_Init"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        logLines.clear();
        {
            ScopedEnv driver("SDL_AUDIODRIVER", c.driver);
            AudioSystem::Get().Init({.mixerLibrary = c.library});
        }
        EXPECT_TRUE(AudioSystem::Get().IsInitialized());
        EXPECT_FALSE(AudioSystem::Get().HasDevice());
        EXPECT_TRUE(Logged(c.logged));
        AudioSource* source = MakeSource(AddSound("tone", 0.5));
        source->Play();
        App::RunFrames(29);
        EXPECT_TRUE(source->isPlaying());
        App::RunFrames(1);
        EXPECT_FALSE(source->isPlaying());
        Destroy(source->node());
        AudioSystem::Get().Shutdown();
    }
}

// The start-up opens the device after its first frame: what that frame started (playing or
// paused) goes to the mixer as the second frame begins, and the loop does not sleep before it.
TEST_F(AudioTest, ALateDeviceOpensAsTheSecondFrameBeginsWithTheSoundsOfTheFirst) {
    AudioSystem::Get().Init({.openAfterFirstFrame = true});
    EXPECT_FALSE(AudioSystem::Get().HasDevice());
    EXPECT_EQ(AudioSystem::Get().SecondsUntilDue(), 0);
    App::Frame(1.0 / 60);
    AudioSource* playing = MakeSource(AddSound("tone", 0.2));
    AudioSource* held = MakeSource(AddSound("bg", 1.0), 1, true);
    playing->Play();
    held->Play();
    held->Pause();
    EXPECT_FALSE(AudioSystem::Get().HasDevice());
    EXPECT_EQ(AudioSystem::Get().SecondsUntilDue(), 0);

    App::Frame(1.0 / 60);
    ASSERT_TRUE(AudioSystem::Get().HasDevice());
    const MixerLibrary& mix = *MixerLibrary::Loaded();
    EXPECT_EQ(mix.Playing(-1), 2);   // a paused channel counts as playing
    EXPECT_EQ(mix.Paused(-1), 1);
    EXPECT_TRUE(playing->isPlaying());
    EXPECT_FALSE(held->isPlaying());
    RunUntil([&] { return !playing->isPlaying(); }, 3.0);
    EXPECT_FALSE(playing->isPlaying());
    EXPECT_EQ(mix.Playing(-1), 1);
    held->UnPause();
    EXPECT_TRUE(held->isPlaying());
    EXPECT_EQ(mix.Paused(-1), 0);
}

TEST_F(DeviceAudioTest, EveryShippedSoundLoadsAndDecodes) {
    Resources::SetRoot(MIRELO_RESOURCE_DIR);
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(MIRELO_RESOURCE_DIR) + "/Mirelo/Sounds")) {
        std::string key = entry.path().stem().string();
        SCOPED_TRACE(key);
        auto clip = Resources::Load<AudioClip>("Mirelo/Sounds/" + key);
        ASSERT_TRUE(clip);
        EXPECT_GT(clip->length, 0.f);
        Mix_Chunk* chunk = clip->Chunk(1);
        ASSERT_TRUE(chunk);
        EXPECT_NEAR(chunk->alen / (44100.0 * 4), clip->length, 0.01);   // decoded to 16-bit stereo
        ++count;
    }
    EXPECT_GT(count, 0);
}
