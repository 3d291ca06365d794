/*
 * Adds up frame time until `seconds` is reached, then invokes onDone a single time.
 */
#include "game/boot/IntroTimer.h"

#include "engine/core/Time.h"
#include "engine/render/Image.h"
#include "engine/resources/Reflection.h"

#include <algorithm>

void IntroTimer::Reflect(TypeInfo& t) {
    t.Field("seconds", &IntroTimer::seconds).Field("bar", &IntroTimer::bar).Field("onDone", &IntroTimer::onDone);
}

void IntroTimer::Start() {
    if (bar) bar->fillAmount = 0;
}

void IntroTimer::Update() {
    if (done_) return;
    elapsed_ += Time::deltaTime;
    // The lower bound of 0.001 avoids a division by zero when `seconds` is 0.
    if (bar) bar->fillAmount = std::clamp(elapsed_ / std::max(seconds, 0.001f), 0.f, 1.f);
    if (elapsed_ + 1e-6f < seconds) return;
    // Set before the event, so a handler that leads back here cannot fire it twice.
    done_ = true;
    onDone.Invoke();
}
