#pragma once
// The platform's in-app review. There is none to call here: it reports success and does nothing;
// the game's own rating dialog opens the store page instead.
#include "engine/core/SceneSingleton.h"

class RateManager : public SceneSingleton<RateManager> {
public:
    bool LaunchAppReview() { return true; }
};
