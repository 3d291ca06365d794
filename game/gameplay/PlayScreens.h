#pragma once
// What the game flow and the game scene open above them: the notices, the success dialog and the
// rating prompt (the screens implement it), and the one start of the data layer (start-up does).
#include <functional>
#include <string>

class PlayScreens {
public:
    using Action = std::function<void()>;
    virtual ~PlayScreens() = default;
    // The one-button notice with the translation of `textKey`; its button runs `onYes` (at once
    // when no notice can be shown, so the flow goes on).
    virtual void ShowNotice(const std::string& textKey, Action onYes) = 0;
    // The one-button notice with a ready text.
    virtual void ShowNoticeText(const std::string& text) = 0;
    // The success dialog of a won level (MireloSuccessComponent.CreateAndPop).
    virtual void PopSuccess(int levelId, bool challenge, bool hasReward, int diamonds, Action next, Action retry) = 0;
    // The rating prompt (MireloRateComponent.CreateAndPop).
    virtual void PopRate() = 0;
};

class DataStart {
public:
    virtual ~DataStart() = default;
    // Starts the tables, the player record and the store once; false when a table is broken.
    virtual bool StartGame() = 0;
    virtual bool Started() const = 0;
    virtual std::string StartError() const = 0;
};
