#pragma once
// Local notifications through the SDK:
//
//   NotificationManager::Instance()->ScheduleNotification(3600, "Daily Bonus is ready, come to claim it!", "Mirelo", 1);
//   NotificationManager::Instance()->UnscheduleNotification();   // cancels them all
#include "engine/core/SceneSingleton.h"

#include <cstdint>
#include <string>

class NotificationManager : public SceneSingleton<NotificationManager> {
public:
    // Nothing to ask for on this platform.
    void RegisterNotification() {}
    // timeFromNow in seconds (a negative delay means now; one beyond the SDK's int range is capped).
    void ScheduleNotification(int64_t timeFromNow, const std::string& alertText, const std::string& alertAction,
                              int badgeNumber);
    void UnscheduleNotification();
};
