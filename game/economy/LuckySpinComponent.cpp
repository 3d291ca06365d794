/*
 * A chain of delayed calls drives the roll: StartSpinAnim resets the counter and runs the first
 * step at once, and each ShowRandomMulti schedules either itself or Close. step_ holds the one
 * pending call, and Close hands the callback on to the dialog's closing.
 */
#include "game/economy/LuckySpinComponent.h"

#include "engine/core/Tween.h"
#include "engine/resources/Reflection.h"
#include "game/frame/AudioPlayer.h"

#include <algorithm>
#include <string>
#include <utility>

void LuckySpinComponent::Reflect(TypeInfo& t) { t.Field("lblMulti", &LuckySpinComponent::lblMulti); }

LuckySpinComponent* LuckySpinComponent::CreateAndPop(int multi, std::array<int, 2> range,
                                                     std::function<void()> endCallback) {
    return Pop([&](LuckySpinComponent& dlg) { dlg.InitWith(multi, range, std::move(endCallback)); });
}

void LuckySpinComponent::InitWith(int multi, std::array<int, 2> spinRange, std::function<void()> endCallback) {
    randomEndCallback = std::move(endCallback);
    multiNum = multi;
    range = spinRange;
    StartSpinAnim();
}

void LuckySpinComponent::StartSpinAnim() {
    step_.Kill();   // a restart replaces the running roll
    spinCount = SpinSteps;
    ShowRandomMulti();
}

void LuckySpinComponent::ShowRandomMulti() {
    // Counts down before the test: starting from 10, nine calls see 9 down to 1 and roll, and the
    // tenth sees 0 and shows multiNum.
    --spinCount;
    AudioPlayer::Instance()->PlayEffectByKey("scatter_1");
    if (spinCount > 0) {
        // Sorting the two ends lets range come in either order, so {10, 2} draws like {2, 10}.
        const auto [lowest, highest] = std::minmax(range[0], range[1]);
        const Constant::RandomRange draw = random ? random : Constant::DefaultRandom();
        Show(draw(lowest, highest));
        step_ = Tweens::DelayedCall(StepInterval, [this] { ShowRandomMulti(); }).SetTarget(this);
    } else {
        Show(multiNum);
        step_ = Tweens::DelayedCall(FinalShowTime, [this] { Close(); }).SetTarget(this);
    }
}

void LuckySpinComponent::Close() {
    std::function<void()> end = std::move(randomEndCallback);
    // Cleared so that a second Close has no callback left to run.
    randomEndCallback = nullptr;
    PopupDialog::Close(std::move(end));
}

void LuckySpinComponent::Show(int value) {
    if (Text* label = lblMulti.Get()) label->text = "X" + std::to_string(value);
}
