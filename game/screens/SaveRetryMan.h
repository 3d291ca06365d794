#pragma once
// Saves the preference store could not take (a full disk, a read-only medium) wait in memory: the
// player is told once, in a notice, and they are tried again every few seconds until they are written
// (the next change that writes and the end of the run try too). A later failure tells again.
#include "engine/core/SceneSingleton.h"

class SaveRetryMan : public SceneSingleton<SaveRetryMan> {
public:
    static constexpr double kRetrySeconds = 5;

    void Update() override;
    // Idle while every save is written; otherwise due at the next try.
    double SecondsUntilDue() const override;

private:
    bool told_ = false;     // the player knows saves are failing
    double nextTry_ = 0;    // unscaled time of the next try
};
