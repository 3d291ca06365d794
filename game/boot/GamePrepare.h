#pragma once
// The application's lifecycle object, in the first scene: runs once per process, creates the
// receiver of the native SDK's answers, and turns pauses into notification schedules and the
// "GameHide"/"GameShow" events.
#include "engine/core/Component.h"

class GamePrepare : public Component {
public:
    static inline bool _inited = false;
    bool mPaused = false;

    void OnApplicationPause(bool paused);
    void OnGameHide();
    void OnGameShow();
    void ScheduleNotifications();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int pauseListener_ = 0;
};
