#include "game/services/NotificationManager.h"

#include "game/bridge/AndroidUtils.h"

#include <algorithm>
#include <limits>

void NotificationManager::ScheduleNotification(int64_t timeFromNow, const std::string& alertText,
                                               const std::string& alertAction, int badgeNumber) {
    // The SDK takes an int; a wrapped-around delay would fire at once or never.
    const int64_t seconds = std::clamp<int64_t>(timeFromNow, 0, std::numeric_limits<int>::max());
    AndroidUtils::Instance()->CallStatic("scheduleNotification",
                                         {static_cast<int>(seconds), alertText, alertAction, badgeNumber});
}

void NotificationManager::UnscheduleNotification() { AndroidUtils::Instance()->CallStatic("unscheduleNotification"); }
