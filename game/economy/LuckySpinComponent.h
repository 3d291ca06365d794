#pragma once
// The lucky spin ("Prefabs/SlotView", at the root of the resources): rolls random numbers in
// `range` for a few seconds and stops on the value the caller drew beforehand. It only shows the
// value; the caller grants after the dialog has closed by itself.
//
//   LuckySpinComponent::CreateAndPop(7, Constant::MultiClaimRange, [] { ... });
//
// Ten steps: nine random numbers 0.3 s apart, then the final value for 1 s (about 3.7 s in all),
// each step with a "scatter_1" click.
#include "engine/core/Tween.h"
#include "engine/render/Text.h"
#include "game/config/Constant.h"
#include "game/frame/PopupDialog.h"

#include <array>
#include <functional>

class TypeInfo;

class LuckySpinComponent : public PopupDialog<LuckySpinComponent> {
public:
    static constexpr const char* kViewPath = "Prefabs/SlotView";
    static constexpr bool kIgnoreProject = true;
    static constexpr int SpinSteps = 10;
    static constexpr float StepInterval = 0.3f;
    static constexpr float FinalShowTime = 1.0f;
    static void Reflect(TypeInfo& t);

    Ref<Text> lblMulti;
    std::function<void()> randomEndCallback;
    int multiNum = 1;
    int spinCount = SpinSteps;
    std::array<int, 2> range{};

    // The rolling numbers' source; empty: the game's own generator (tests fix it).
    static inline Constant::RandomRange random;

    // Null (logged) when the view cannot be made.
    static LuckySpinComponent* CreateAndPop(int multi, std::array<int, 2> range, std::function<void()> endCallback);
    void InitWith(int multi, std::array<int, 2> range, std::function<void()> endCallback);
    void StartSpinAnim();
    // One step: a random number and the next step in 0.3 s, or the final value and closing in 1 s.
    void ShowRandomMulti();
    // Closes the dialog, then runs randomEndCallback.
    void Close();

private:
    void Show(int value);
    Tween step_;   // the pending step, replaced when the spin starts again
};
