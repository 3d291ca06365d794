/*
 * Plays the lucky spin dialog frame by frame and checks what its label shows, when it closes and
 * when its callback runs. Numbers come from a scripted random source in the first test, so the
 * rolled steps are known in advance. The Ref to the component turns null once the dialog is gone,
 * and the tests use that as their sign of closing.
 */
#include "tests/game/economy/EconomyFixture.h"

#include "game/frame/AudioPlayer.h"

namespace {

// What the spin's label showed, frame by frame, each change with the frame it appeared in.
struct Shown {
    std::vector<std::pair<int, std::string>> changes;
    // Only a text that differs from the last one is stored, so 241 samples shrink to the 11 the
    // test expects. Two equal rolls in a row would merge into one entry.
    void Sample(int frame, const LuckySpinComponent* spin) {
        const std::string text = spin && spin->lblMulti ? spin->lblMulti->text : "<closed>";
        if (changes.empty() || changes.back().second != text) changes.emplace_back(frame, text);
    }
};

}  // namespace

TEST_F(EconomyTest, TheLuckySpinRollsNineNumbersThenStopsOnTheDrawnValue) {
    ScriptedRandom rolls;
    // Nine different values, none of them the drawn 7, so each step shows up as a change.
    rolls.answers = {11, 12, 13, 14, 15, 16, 17, 18, 19};
    LuckySpinComponent::random = rolls.Source();
    bool dialogGoneAtCallback = false;
    int callbacks = 0;
    Ref<LuckySpinComponent> spin = LuckySpinComponent::CreateAndPop(7, Constant::MultiClaimRange, [&] {
        ++callbacks;
        dialogGoneAtCallback = !DialogManager::Instance()->HasDialog();
    });
    ASSERT_TRUE(spin);
    EXPECT_EQ(DialogManager::Instance()->TopDialog(), spin->node());
    EXPECT_TRUE(AudioPlayer::Instance()->IsPlayingEffect("scatter_1")) << "each step clicks";

    Shown shown;
    shown.Sample(0, spin.Get());
    for (int frame = 1; frame <= 240; ++frame) {
        App::RunFrames(1);
        shown.Sample(frame, spin.Get());
    }

    // X11 … X19 every 0.3 s (18 frames), X7 at 2.7 s, closed 1 s later.
    ASSERT_EQ(shown.changes.size(), 11u);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(shown.changes[i].second, "X" + std::to_string(11 + i));
        EXPECT_NEAR(shown.changes[i].first, 18 * i, 1) << "step " << i;
    }
    EXPECT_EQ(shown.changes[9].second, "X7");
    EXPECT_NEAR(shown.changes[9].first, 162, 1);
    EXPECT_EQ(shown.changes[10].second, "<closed>");
    EXPECT_NEAR(shown.changes[10].first, 222, 1);

    const std::vector<std::pair<int, int>> everyRoll(9, {5, 20});
    // Exactly nine requests: the final 7 is not asked of the random source.
    EXPECT_EQ(rolls.asked, everyRoll);
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(dialogGoneAtCallback) << "the callback runs after the dialog closed";
}

TEST_F(EconomyTest, TheLuckySpinEndsOnTheDrawnValueEvenOutsideItsRange) {
    std::string last;
    Ref<LuckySpinComponent> spin = LuckySpinComponent::CreateAndPop(150, Constant::MultiDiamondsRange, nullptr);
    ASSERT_TRUE(spin);
    // Ends only when the dialog closes and the Ref turns null; last then holds the final text
    // seen.
    while (spin) {
        last = spin->lblMulti->text;
        const int shown = std::stoi(last.substr(1));
        if (last != "X150") {
            EXPECT_GE(shown, 20);
            EXPECT_LE(shown, 100);
        }
        App::RunFrames(1);
    }
    EXPECT_EQ(last, "X150");
}

TEST_F(EconomyTest, RestartingTheLuckySpinReplacesTheRunningRoll) {
    Ref<LuckySpinComponent> spin = LuckySpinComponent::CreateAndPop(9, Constant::MultiClaimRange, nullptr);
    ASSERT_TRUE(spin);
    Wait(1.0);
    spin->StartSpinAnim();
    // Now 4.5 s after the first start and 3.5 s after the restart. The first roll would have
    // closed at 3.7 s, so an open dialog proves it was replaced; 0.3 s more passes the new end.
    Wait(3.5);
    ASSERT_TRUE(spin) << "a fresh roll of 3.7 s runs from the restart";
    EXPECT_EQ(spin->lblMulti->text, "X9");
    Wait(0.3);
    EXPECT_FALSE(spin);
}
