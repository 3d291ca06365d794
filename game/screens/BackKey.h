#pragma once
// The phone's back button and the desktop's Escape key, as a phone player expects them: the top
// dialog closes the way its own close control would; with no dialog open, the screen goes back
// one step (the game to the start or level screen, the level screen to the start screen, the
// start screen asks whether to quit). Nothing happens while an advert covers the game or while a
// text field has the keyboard (there Escape only ends the edit).
#include "engine/core/SceneSingleton.h"

class BackKey : public SceneSingleton<BackKey> {
public:
    void Update() override;
    // A key press is an event that wakes the loop itself: no frames of its own.
    double SecondsUntilDue() const override { return kNotDue; }
    // One press of the back button; false when nothing took it.
    static bool Press();
};
