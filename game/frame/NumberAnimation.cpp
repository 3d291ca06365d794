/*
 * Writes a moving number into a text, frame by frame, until the time is up, then runs a callback.
 * Init has to come before PlayNumAnim, since it finds the text; without one the count still runs
 * but shows nothing.
 */
#include "game/frame/NumberAnimation.h"

#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/render/Text.h"
#include "engine/resources/Reflection.h"

#include <cmath>
#include <utility>

void NumberAnimation::Reflect(TypeInfo& t) {
    t.Field("time_", &NumberAnimation::time_).Field("prefix", &NumberAnimation::prefix).Field("suffix", &NumberAnimation::suffix);
}

void NumberAnimation::Init(const std::string& prefixText, const std::string& suffixText) {
    label = GetComponent<Text>();
    prefix = prefixText;
    suffix = suffixText;
}

void NumberAnimation::PlayNumAnim(int start, int end, std::function<void()> endAction) {
    elapsedTime = 0;
    startNum = start;
    endNum = end;
    endCallback = std::move(endAction);
    // A zero time ends on the first frame.
    step = time_ > 0 ? static_cast<float>(end - start) / time_ : 0;
    animing = true;
}

void NumberAnimation::Update() {
    if (!animing) return;
    elapsedTime += Time::deltaTime;
    if (elapsedTime < time_) {
        // From 10 to 20 in 0.4 s the step is 25 a second, so 0.1 s in, 12.5 shows as 12.
        Show(static_cast<long long>(std::floor(startNum + elapsedTime * step)));
        return;
    }
    Log::Info("elapsedTime:" + std::to_string(elapsedTime));
    Show(endNum);
    // Cleared before the callback, which may call PlayNumAnim again without its new run being
    // switched off here.
    animing = false;
    // The callback runs last: it may destroy this component.
    if (auto done = std::exchange(endCallback, nullptr)) done();
}

void NumberAnimation::Show(long long value) {
    if (Text* text = label.Get()) text->text = prefix + std::to_string(value) + suffix;
}
