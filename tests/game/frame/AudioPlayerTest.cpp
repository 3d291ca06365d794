/*
 * Checks how sounds live and die: playing a key makes a node with an audio source, listed under
 * effects or musics, and running frames sweeps out the sources that have ended. The tests compare
 * those lists with the nodes found in the loaded scenes, so a sound that left its list but kept
 * its node still shows up. The stored switches decide whether effects, music and vibration happen,
 * and vibration is read back from the recorded bridge calls. The last test covers the helper that
 * limits how often one key may start.
 */
#include "game/frame/AudioPlayer.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Prefs.h"
#include "game/frame/AudioData.h"
#include "game/frame/AudioHelper.h"
#include "tests/game/frame/FrameFixture.h"

#include <string>
#include <vector>

namespace {

// Shipped clips: "button" 0.09 s, "clean" 0.7 s, "pour_water" 2 s, "bg" 24 s.
class AudioPlayerTest : public FrameTest {
protected:
    static AudioPlayer* Player() { return AudioPlayer::Instance(); }
    // Live sound nodes of this key, wherever they are.
    static int SoundNodes(const std::string& key) {
        int n = 0;
        // Searches the loaded scenes rather than the player's lists, because a forgotten effect is
        // in no list while its node still plays.
        for (Scene* scene : SceneManager::LoadedScenes())
            for (Node* root : scene->RootNodes())
                root->Walk([&](Node* node) {
                    // A node already marked for destruction may still hang in the tree until the
                    // frame ends, so it is not counted.
                    if (node->name == "Sounds/" + key && !node->IsDestroyPending()) ++n;
                    return true;
                });
        return n;
    }
    static std::vector<Ref<AudioSource>> Live(const std::vector<Ref<AudioSource>>& list) {
        std::vector<Ref<AudioSource>> live;
        // A Ref turns false once its object is destroyed, so this drops entries the list may still
        // hold for dead sources.
        for (auto& r : list)
            if (r) live.push_back(r);
        return live;
    }
};

TEST_F(AudioPlayerTest, SwitchesAreStoredAndAnAbsentSwitchIsOn) {
    EXPECT_TRUE(AudioPlayer::IsMusicOn());
    EXPECT_TRUE(AudioPlayer::IsEffectOn());
    EXPECT_TRUE(AudioPlayer::IsVibrateOn());
    AudioPlayer::SetMusicOn(false);
    AudioPlayer::SetEffectOn(false);
    AudioPlayer::SetVibrateOn(true);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(Prefs::GetInt("music_on", -1), 0);
    EXPECT_EQ(Prefs::GetInt("effect_on", -1), 0);
    EXPECT_EQ(Prefs::GetInt("vibrate_on", -1), 1);

    // Still so after the store is reopened (a new run of the game).
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(DataFolder::Path("prefs.db")));
    EXPECT_FALSE(AudioPlayer::IsMusicOn());
    EXPECT_FALSE(AudioPlayer::IsEffectOn());
    EXPECT_TRUE(AudioPlayer::IsVibrateOn());
    Prefs::SetInt("vibrate_on", 2);   // only 1 is on
    EXPECT_FALSE(AudioPlayer::IsVibrateOn());
}

TEST_F(AudioPlayerTest, WithEffectsOffNoSoundNodeIsMade) {
    AudioPlayer::SetEffectOn(false);
    Player()->PlayEffectByKey("button");
    EXPECT_TRUE(Player()->effects.empty());
    EXPECT_EQ(SoundNodes("button"), 0);
    EXPECT_FALSE(Player()->IsPlayingEffect("button"));
}

TEST_F(AudioPlayerTest, TwoQuickTapsPlayTwoCopiesAndBothAreSweptWhenTheyEnd) {
    Player()->PlayEffectByKey("button");
    Player()->PlayEffectByKey("button");
    ASSERT_EQ(Player()->effects.size(), 2u);
    EXPECT_EQ(SoundNodes("button"), 2);
    // The raw pointer is used only before the next frame runs, as the sweep destroys the source.
    AudioSource* first = Player()->effects[0].Get();
    EXPECT_TRUE(first->isPlaying());
    EXPECT_EQ(first->clip->name, "Mirelo/Sounds/button");
    EXPECT_EQ(first->GetComponent<AudioData>()->name, "Sounds/button");
    EXPECT_TRUE(Player()->IsPlayingEffect("button"));

    // The clip lasts 0.09 s: after 0.05 s both copies still sound, and after 0.15 s in total both
    // have ended and been swept.
    Run(0.05);
    EXPECT_EQ(Player()->effects.size(), 2u) << "still playing";
    Run(0.1);
    EXPECT_TRUE(Player()->effects.empty());
    EXPECT_EQ(SoundNodes("button"), 0);
    EXPECT_FALSE(Player()->IsPlayingEffect("button"));
}

TEST_F(AudioPlayerTest, AKeyWithoutAClipIsSweptOnTheNextFrame) {
    Player()->PlayEffectByKey("no_such_sound");
    // The source is listed even though it has no clip to play; as it is not playing, the next
    // frame's sweep takes it out.
    EXPECT_EQ(Player()->effects.size(), 1u);
    App::RunFrames(1);
    EXPECT_TRUE(Player()->effects.empty());
    App::RunFrames(1);
    EXPECT_EQ(SoundNodes("no_such_sound"), 0);
}

TEST_F(AudioPlayerTest, StoppingAKeyStopsItsOldestCopyOrEveryCopy) {
    Player()->PlayEffectByKey("pour_water", true, 1, 1);
    Player()->PlayEffectByKey("pour_water", true, 1, 1);
    Player()->PlayEffectByKey("button");
    // Held as Refs because the test looks at them after the sweep, when a plain pointer would
    // dangle.
    Ref<AudioSource> oldest = Player()->effects[0], newest = Player()->effects[1];
    // Three seconds outlast the 2 s clip, so the two entries left are there because they loop,
    // while the button sound has been swept.
    Run(3);   // looped effects stay until stopped
    EXPECT_EQ(Player()->effects.size(), 2u);

    // With false only the first matching entry stops, and the newer copy keeps the key playing;
    // with true, below, no copy is left.
    Player()->StopEffectByKey("pour_water", false);
    EXPECT_FALSE(oldest->isPlaying());
    EXPECT_TRUE(newest->isPlaying());
    EXPECT_TRUE(Player()->IsPlayingEffect("pour_water"));
    App::RunFrames(2);
    EXPECT_FALSE(oldest);
    ASSERT_EQ(Live(Player()->effects).size(), 1u);

    Player()->StopEffectByKey("pour_water", true);
    EXPECT_FALSE(Player()->IsPlayingEffect("pour_water"));
    App::RunFrames(2);
    EXPECT_EQ(SoundNodes("pour_water"), 0);
}

TEST_F(AudioPlayerTest, IsPlayingEffectLooksAtTheNewestCopy) {
    Player()->PlayEffectByKey("clean");
    // The first copy has 0.2 s of its 0.7 s left when the second one starts.
    Run(0.5);
    Player()->PlayEffectByKey("clean");
    // Stopped directly on the source with no frame run afterwards, so the silent copy is still the
    // last entry in the list.
    Player()->effects.back()->Stop();
    EXPECT_FALSE(Player()->IsPlayingEffect("clean")) << "the older copy still plays, the newest does not";
}

TEST_F(AudioPlayerTest, StopAllEffectsStopsEveryEffectButNoMusic) {
    Player()->PlayMusicByKey("bg", true);
    Player()->PlayEffectByKey("pour_water", true, 1, 1);
    Player()->PlayEffectByKey("clean");
    Player()->StopAllEffects();
    // Two frames are far shorter than the 0.7 s clip, so an empty list means the effects were
    // stopped, not that they ran out.
    App::RunFrames(2);
    EXPECT_TRUE(Player()->effects.empty());
    EXPECT_TRUE(Player()->IsMusicPlaying());
}

TEST_F(AudioPlayerTest, MusicPlaysOnAcrossASceneLoad) {
    Player()->PlayMusicByKey("bg", true);
    ASSERT_EQ(Player()->musics.size(), 1u);
    Ref<AudioSource> music = Player()->musics[0];
    // The music hangs under the player's own node, which outlives the scene; a node in the old
    // scene would go with it.
    EXPECT_EQ(music->node()->Parent(), Player()->node());
    EXPECT_FLOAT_EQ(music->volume, 0.6f);
    EXPECT_TRUE(music->loop);
    Run(0.5);

    NewScene("Next");
    Run(0.5);
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(Player()->IsMusicPlaying());
    // Half a second before the load and half a second after it make 1.0; a track restarted by the
    // load would read about 0.5.
    EXPECT_NEAR(music->time(), 1.0, 0.05);

    Player()->PauseMusics();
    EXPECT_FALSE(Player()->IsMusicPlaying());
    Player()->ResumeMusics();
    EXPECT_TRUE(Player()->IsMusicPlaying());
    Player()->StopMusic("bg");
    // The entry leaves the list at once, but the node is destroyed only by the time the next frame
    // has run.
    EXPECT_TRUE(Player()->musics.empty());
    App::RunFrames(1);
    EXPECT_FALSE(music);
}

TEST_F(AudioPlayerTest, MusicSwitchedOffStartsNoNewTrack) {
    Player()->PlayMusicByKey("bg", true);
    AudioPlayer::SetMusicOn(false);
    EXPECT_FALSE(Player()->IsMusicPlaying()) << "reads as silent while switched off";
    Player()->PauseMusics();   // what the settings dialog does
    NewScene("StartScene");
    // the start screen starts "bg" only when no music plays
    if (!Player()->IsMusicPlaying()) Player()->PlayMusicByKey("bg", true);
    // The player reads as silent, so the line above does ask for "bg" again; the one entry is the
    // paused first track, and no second node was made.
    EXPECT_EQ(Player()->musics.size(), 1u);
    EXPECT_EQ(SoundNodes("bg"), 1);
    Player()->StopMusics();
    App::RunFrames(1);
    EXPECT_EQ(SoundNodes("bg"), 0);
}

TEST_F(AudioPlayerTest, ForgottenEffectsPlayOnAndLeaveNoNodesAcrossSceneLoads) {
    for (int load = 0; load < 5; ++load) {
        Player()->PlayEffectByKey("clean");   // a sound that starts the scene change
        // ClearAll empties the list without cutting off a one-shot sound, and the forgotten source
        // must still be swept when it ends.
        Player()->ClearAll();
        EXPECT_TRUE(Player()->effects.empty());
        NewScene("Scene" + std::to_string(load));
        App::RunFrames(1);
        // Sounds from earlier rounds may still be playing, as each lasts 0.7 s and a round is
        // short, so the count is a lower bound.
        EXPECT_GE(SoundNodes("clean"), 1) << "the sound plays on after the load";
    }
    Run(1.0);
    EXPECT_EQ(SoundNodes("clean"), 0);
    EXPECT_EQ(Player()->ForgottenCount(), 0);
}

TEST_F(AudioPlayerTest, ALoopedEffectForgottenByClearAllIsStopped) {
    Player()->PlayEffectByKey("pour_water", true, 1, 1);
    Ref<AudioSource> water = Player()->effects[0];
    Player()->ClearAll();
    // A looped sound would never end by itself, so once it is off the list nothing would sweep it;
    // ClearAll therefore stops it at once.
    EXPECT_FALSE(water->isPlaying());
    NewScene("Next");
    App::RunFrames(1);
    EXPECT_EQ(SoundNodes("pour_water"), 0);
}

TEST_F(AudioPlayerTest, VibrationGoesToTheBridgeOnlyWhenSwitchedOn) {
    Player()->VibrateShort();
    Player()->VibrateLong();
    Player()->Vibrate("light");
    AudioPlayer::SetVibrateOn(false);
    Player()->VibrateShort();
    Player()->VibrateLong();
    Player()->Vibrate("light");
    std::vector<std::string> methods;
    // Keeps the calls whose name starts with "vibrate", in order. Six requests were made and three
    // are expected, those from before the switch went off.
    for (auto& call : Bridge()->Calls())
        if (call.method.rfind("vibrate", 0) == 0) methods.push_back(call.method);
    EXPECT_EQ(methods, (std::vector<std::string>{"vibrateShort", "vibrateLong", "vibrate"}));
    auto vibrate = Bridge()->CallsOf("vibrate");
    ASSERT_EQ(vibrate.size(), 1u);
    EXPECT_EQ(vibrate[0].args, (BridgeArgs{std::string("light")}));
    EXPECT_TRUE(Bridge()->CallsOf("vibrateShort")[0].args.empty());
}

TEST_F(AudioPlayerTest, AThrottledSoundStartsAtMostOncePerInterval) {
    AudioHelper* helper = AudioHelper::Instance();
    std::vector<float> starts;
    for (int frame = 0; frame < 72; ++frame) {   // 1.2 s
        // The list is measured right around the call, before a frame can sweep it, so growth means
        // this call started a sound.
        size_t before = Player()->effects.size();
        helper->PlayAudio("clean", 0.3f);
        if (Player()->effects.size() > before) starts.push_back(helper->elpasedTime);
        helper->PlayAudio("clean", 5.f);   // a later interval does not replace the first
        App::RunFrames(1);
    }
    // At 60 frames a second 0.3 s is 18 frames, so starts at frames 0, 18, 36 and 54 fit into the
    // 72; even one frame late each time, 0, 19, 38 and 57 still make four.
    ASSERT_GE(starts.size(), 4u);
    ASSERT_LE(starts.size(), 5u);
    for (size_t i = 1; i < starts.size(); ++i) {
        EXPECT_GE(starts[i] - starts[i - 1], 0.3f - 1e-4f);
        // A start can only fall on a frame, so a gap may run up to one frame over the interval;
        // the small extra term absorbs float rounding.
        EXPECT_LE(starts[i] - starts[i - 1], 0.3f + 1.f / 60 + 1e-4f);
    }
    EXPECT_FLOAT_EQ(helper->maxIntervalMap["clean"], 0.3f);
}

}  // namespace
