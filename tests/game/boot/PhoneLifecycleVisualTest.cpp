// The phone's lifecycle through the real event pump of a window: the app going to the background
// pauses the game (notifications scheduled, "GameHide") and coming back resumes it.
#include "game/frame/TTEventDispatcher.h"
#include "tests/game/VisualGame.h"

#include <algorithm>

namespace {

class PhoneLifecycleVisual : public VisualGame {
protected:
    static void Send(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        App::RunFrames(1);
    }
    static int Dispatched(const std::string& name) {
        auto events = TTEventDispatcher::Instance()->TakeDispatchedSinceLastDump();
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }
    size_t Calls(const std::string& method) { return Bridge()->CallsOf(method).size(); }
};

TEST_F(PhoneLifecycleVisual, TheAppGoingToTheBackgroundPausesTheGameAndItsReturnResumesIt) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Launch"));
    App::RunFrames(2);
    TTEventDispatcher::Instance()->TakeDispatchedSinceLastDump();
    const size_t cancels = Calls("unscheduleNotification");

    Send(SDL_APP_WILLENTERBACKGROUND);
    EXPECT_TRUE(App::IsPaused());
    EXPECT_EQ(Dispatched("GameHide"), 1);
    EXPECT_EQ(Calls("scheduleNotification"), 14u) << "the daily bonus and thirteen reminders";
    Send(SDL_APP_DIDENTERBACKGROUND);   // the second half of the same move changes nothing
    EXPECT_EQ(Dispatched("GameHide"), 0);
    EXPECT_EQ(Calls("scheduleNotification"), 14u);

    Send(SDL_APP_WILLENTERFOREGROUND);
    EXPECT_TRUE(App::IsPaused()) << "still paused until the app is in front";
    Send(SDL_APP_DIDENTERFOREGROUND);
    EXPECT_FALSE(App::IsPaused());
    EXPECT_EQ(Dispatched("GameShow"), 1);
    EXPECT_EQ(Calls("unscheduleNotification"), cancels + 1);
}

}  // namespace
