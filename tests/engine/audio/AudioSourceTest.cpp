// The silent backend: the timing every headless run of the game relies on.
#include "AudioFixture.h"

// Starts the audio system without a device once the base fixture is ready. Tests that need it not
// yet started use AudioTest directly.
class SilentAudioTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        AudioSystem::Get().Init({.device = false});
    }
};

// The frame count is 0.5 s * 60 / pitch: 30 at pitch 1, 15 at pitch 2.
struct TimingCase {
    float pitch;
    int framesPlaying;   // a 0.5 s clip at 60 frames a second
};

class SilentTiming : public SilentAudioTest, public ::testing::WithParamInterface<TimingCase> {};

// Checks both sides of the end: still playing one frame before it, finished and its voice released
// on the frame itself.
TEST_P(SilentTiming, PlaysForLengthOverPitch) {
    AudioSource* source = MakeSource(AddSound("tone", 0.5), GetParam().pitch);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    App::RunFrames(GetParam().framesPlaying - 1);
    EXPECT_TRUE(source->isPlaying());
    // time() is the position in the clip, not the time elapsed, so it grows with pitch: 29 frames
    // at pitch 1 give 0.483 s, 14 frames at pitch 2 give 0.467 s.
    EXPECT_NEAR(source->time(), (GetParam().framesPlaying - 1) / 60.0 * GetParam().pitch, 1e-3);
    App::RunFrames(1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(AudioSystem::Get().VoiceCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Pitch, SilentTiming, ::testing::Values(TimingCase{1, 30}, TimingCase{2, 15}));

TEST_F(SilentAudioTest, PausedTimeDoesNotCount) {
    AudioSource* source = MakeSource(AddSound("tone", 0.5));
    source->Play();
    App::RunFrames(20);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // Two seconds, four times the clip's length: if paused frames counted, the sound would be
    // over.
    App::RunFrames(120);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_NEAR(source->time(), 20 / 60.0, 1e-3);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    // 20 frames before the pause and 9 after make 29 of the clip's 30, so the next frame ends it.
    App::RunFrames(9);
    EXPECT_TRUE(source->isPlaying());
    App::RunFrames(1);
    EXPECT_FALSE(source->isPlaying());
}

// Unlike Pause() on one source, PauseAll() freezes the position but leaves isPlaying() true. The
// 10 frames before and 20 after add up to the clip's 30; the 300 in between do not count.
TEST_F(SilentAudioTest, PauseAllHoldsSoundsThatStillCountAsPlaying) {
    AudioSource* source = MakeSource(AddSound("tone", 0.5));
    source->Play();
    App::RunFrames(10);
    AudioSystem::Get().PauseAll();
    App::RunFrames(300);
    // The game sweeps effects that stopped playing; an advert must not make it sweep them.
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 10 / 60.0, 1e-3);
    AudioSystem::Get().ResumeAll();
    App::RunFrames(19);
    EXPECT_TRUE(source->isPlaying());
    App::RunFrames(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(SilentAudioTest, ALoopingClipPlaysUntilStopped) {
    AudioSource* source = MakeSource(AddSound("tone", 0.5), 1, true);
    source->Play();
    App::RunFrames(75);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.25, 1e-3);   // 1.25 s into a 0.5 s loop
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    // No frame runs after Stop(), so the voice has to be released inside the call.
    EXPECT_EQ(AudioSystem::Get().VoiceCount(), 0);
}

TEST_F(SilentAudioTest, SourcesOfOneClipPlayAtOnce) {
    std::string clip = AddSound("button", 0.5);
    AudioSource* first = MakeSource(clip);
    AudioSource* second = MakeSource(clip);
    EXPECT_EQ(first->clip, second->clip);   // one cached clip
    first->Play();
    App::RunFrames(15);
    second->Play();
    EXPECT_TRUE(first->isPlaying());
    EXPECT_TRUE(second->isPlaying());
    EXPECT_EQ(AudioSystem::Get().VoiceCount(), 2);
    // The first source has now had its 30 frames and ends, while the second, started 15 frames
    // later, is only halfway. Voices of a shared clip keep separate positions.
    App::RunFrames(15);
    EXPECT_FALSE(first->isPlaying());
    EXPECT_TRUE(second->isPlaying());
    first->Play();   // a finished source plays again from the start
    second->Stop();
    EXPECT_TRUE(first->isPlaying());
    EXPECT_FALSE(second->isPlaying());
}

TEST_F(SilentAudioTest, PlayingAgainRestartsTheClip) {
    AudioSource* source = MakeSource(AddSound("tone", 0.5));
    source->Play();
    App::RunFrames(20);
    source->Play();
    // The second Play() replaces the source's voice instead of adding another.
    EXPECT_EQ(AudioSystem::Get().VoiceCount(), 1);
    // 49 frames after the first Play(), well past the clip's 30, but only 29 after the restart.
    App::RunFrames(29);
    EXPECT_TRUE(source->isPlaying());
}

// The clips loop, so a voice can't end by itself, and the third source shows that the others are
// left alone.
TEST_F(SilentAudioTest, DestroyingOrDisablingASourceStopsItsSound) {
    std::string clip = AddSound("pour_water", 0.5);
    AudioSource* destroyed = MakeSource(clip, 1, true);
    AudioSource* disabled = MakeSource(clip, 1, true);
    AudioSource* kept = MakeSource(clip, 1, true);
    destroyed->Play();
    disabled->Play();
    kept->Play();
    Destroy(destroyed->node());
    disabled->node()->SetActive(false);
    // Destroy() takes effect at the end of a frame, so one must run before the voices are counted.
    App::RunFrames(1);
    EXPECT_EQ(AudioSystem::Get().VoiceCount(), 1);
    EXPECT_FALSE(disabled->isPlaying());
    EXPECT_TRUE(kept->isPlaying());
}

TEST_F(SilentAudioTest, PlayOnAwakeStartsWhenTheNodeBecomesActive) {
    Node* node = Node::Create("Sounds/bg");
    // Inactive before the component is added, so the source does not wake until it has its clip.
    node->SetActive(false);
    auto* source = node->AddComponent<AudioSource>();
    source->SetClip(AddSound("bg", 0.5));
    EXPECT_FALSE(source->isPlaying());
    node->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(SilentAudioTest, MusicOnASurvivingNodeOutlivesTheScene) {
    std::string clip = AddSound("bg", 0.5);
    AudioSource* music = MakeSource(clip, 1, true);
    AudioSource* effect = MakeSource(clip, 1, true);
    Node::DontDestroyOnLoad(music->node());
    // A raw pointer would dangle if the scene change destroyed the music; the Ref reads empty
    // instead, and the ASSERT below stops the test before it is used.
    Ref<AudioSource> musicRef = music;
    music->Play();
    effect->Play();
    SceneManager::CreateEmptyScene("Next");
    ASSERT_TRUE(musicRef);
    // One second is two rounds of the loop, so the music is really running on; the effect went
    // with the old scene.
    App::RunFrames(60);
    EXPECT_TRUE(musicRef->isPlaying());
    EXPECT_EQ(AudioSystem::Get().VoiceCount(), 1);
}

TEST_F(SilentAudioTest, ShutdownStopsEverySound) {
    AudioSource* source = MakeSource(AddSound("tone", 0.5), 1, true);
    source->Play();
    AudioSystem::Get().Shutdown();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(AudioSystem::Get().IsInitialized());
}

// Built on AudioTest, so nothing has called Init(): the first Play() has to start the system
// itself, without a device, and the clip still ends after 30 frames.
TEST_F(AudioTest, PlayingBeforeInitUsesTheSilentBackend) {
    AudioSource* source = MakeSource(AddSound("tone", 0.5));
    source->Play();
    EXPECT_TRUE(AudioSystem::Get().IsInitialized());
    EXPECT_FALSE(AudioSystem::Get().HasDevice());
    App::RunFrames(30);
    EXPECT_FALSE(source->isPlaying());
}
