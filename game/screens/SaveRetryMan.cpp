/*
 * Watches the count of pending writes: the first Update that sees one tells the player and starts
 * the timer, later ones write when it is due, and a count of zero resets the cycle.
 */
#include "game/screens/SaveRetryMan.h"

#include "engine/core/Time.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Prefs.h"
#include "game/screens/NoticeComponent.h"

#include <algorithm>

void SaveRetryMan::Update() {
    if (Prefs::PendingWrites() == 0) {
        told_ = false;
        return;
    }
    if (!told_) {
        told_ = true;
        nextTry_ = Time::unscaledTime + kRetrySeconds;
        NoticeComponent::CreateAndPopYes(Localization::Translate("SaveFailed"), nullptr);
        return;
    }
    if (Time::unscaledTime < nextTry_) return;
    nextTry_ = Time::unscaledTime + kRetrySeconds;
    Prefs::WritePending();
}

double SaveRetryMan::SecondsUntilDue() const {
    if (Prefs::PendingWrites() == 0) return kNotDue;
    // Due at once until the player is told.
    return told_ ? std::max(0.0, nextTry_ - Time::unscaledTime) : 0;
}
