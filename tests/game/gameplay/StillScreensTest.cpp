// Screens left alone ask for few frames: what a windowed run would draw while nobody touches it,
// counted by waking only when the game says something is due (as the window's loop does). An
// animal plays its loop now and then and rests between; the level miniatures keep still.
#include "engine/core/App.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gameplay/SheepAnim.h"
#include "tests/game/gameplay/SceneFixture.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <functional>

namespace {

class StillScreens : public SceneTest {
public:
    using SceneTest::Open;

protected:
    // Frames a window would draw over `seconds` of no input: it sleeps until the next thing is due,
    // and that sleep is the next frame's time (as Engine::Run does).
    static int FramesOver(double seconds) {
        int frames = 0;
        for (double t = 0;;) {
            double due = App::SecondsUntilDue();
            if (due == HUGE_VAL) break;
            double step = std::max(due, static_cast<double>(Time::fixedDeltaTime));
            if (t + step > seconds) break;
            App::Frame(step, due);
            t += step;
            ++frames;
        }
        return frames;
    }
};

}  // namespace

TEST_F(StillScreens, AScreenLeftAloneDrawsAFewFramesEverySeveralSecondsAtMost) {
    // An animal's loop is 6 pictures; with its rest a loop comes every ~8.7 s: over 20 s a screen
    // draws about 20 frames, where an animal looping without rest drew about 160.
    struct Case {
        const char* screen;
        std::function<void(StillScreens&)> open;
        int most;
    };
    const Case cases[] = {
        {"level 2, a dirty animal waiting", [](StillScreens& t) { t.Open(2); }, 30},
        {"level 1 after a first touch let go on its port",
         [](StillScreens& t) {
             t.Open(1);
             const PointPos start = Scene()->config.lineHints.at(0).points.front();
             Touch(TouchPhase::Began, start);
             Touch(TouchPhase::Ended, start);
         },
         30},
        {"the success dialog over level 1, won", [](StillScreens& t) {
             t.Open(1);
             Solve();
             App::RunSeconds(10);   // water, washing, the wait, the dialog's pop-in and its coins
             ASSERT_TRUE(Node::FindByName("SuccessView") || Node::FindByName("SuccessView(Clone)"));
         },
         30},
        {"the level selection",
         [](StillScreens&) { ASSERT_TRUE(SceneManager::LoadSceneNow("LevelScene")); }, 2},
        {"the start screen", [](StillScreens&) { ASSERT_TRUE(SceneManager::LoadSceneNow("StartScene")); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        c.open(*this);
        App::RunSeconds(3);   // pop-ins and first loops
        const int frames = FramesOver(20);
        EXPECT_LE(frames, c.most);
        std::printf("%s: %d frames in 20 s\n", c.screen, frames);
    }
}

TEST_F(StillScreens, AnAnimalRestsOnItsFirstPictureBetweenLoops) {
    Node* n = Node::Create("Animal");
    auto* renderer = n->AddComponent<SpriteRenderer>();
    auto* animal = n->AddComponent<SheepAnim>();
    App::RunFrames(1);
    ASSERT_EQ(animal->currentAnimList.size(), 6u);
    std::vector<std::pair<double, Sprite*>> changes;   // game time of each new picture
    Sprite* shown = renderer->sprite.get();
    for (int frame = 0; frame < 60 * 12; ++frame) {
        App::RunFrames(1);
        if (renderer->sprite.get() != shown) changes.emplace_back(Time::time, shown = renderer->sprite.get());
    }
    // Pictures 2..6, back to 1, a rest of kLoopRest, then 2..6 again.
    ASSERT_GE(changes.size(), 7u);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(changes[i].second, animal->currentAnimList[i + 1].get()) << i;
    EXPECT_EQ(changes[5].second, animal->currentAnimList[0].get());
    const double rest = changes[6].first - changes[5].first;
    EXPECT_GT(rest, 3.0) << "an animal that rests a moment only still keeps the screen drawing";
    EXPECT_NEAR(rest, 0.12 + SheepAnim::kLoopRest, 0.05);
    EXPECT_EQ(changes[6].second, animal->currentAnimList[1].get());
    EXPECT_NEAR(changes[1].first - changes[0].first, 0.12, 0.02);
}
