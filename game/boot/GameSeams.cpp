#include "game/boot/GameSeams.h"

#include "engine/core/Seam.h"
#include "engine/platform/Localization.h"
#include "game/boot/LogicMan.h"
#include "game/economy/StoreMan.h"
#include "game/gameplay/PlayScreens.h"
#include "game/player/RewardedVideo.h"
#include "game/screens/MireloRateComponent.h"
#include "game/screens/MireloSuccessComponent.h"
#include "game/screens/NoticeComponent.h"

namespace {
class StoreRewardedVideo final : public RewardedVideo {
public:
    void CheckAndShowRewardVideo(const std::string& rewardName, std::function<void(bool)> done) override {
        StoreMan::Instance()->CheckAndShowRewardVideo(rewardName, std::move(done));
    }
};

class ScreensForPlay final : public PlayScreens {
public:
    void ShowNotice(const std::string& textKey, Action onYes) override {
        // Without the view the flow must still go on.
        if (!NoticeComponent::CreateAndPopYes(Localization::Translate(textKey), onYes) && onYes) onYes();
    }
    void ShowNoticeText(const std::string& text) override { NoticeComponent::CreateAndPopYes(text, nullptr); }
    void PopSuccess(int levelId, bool challenge, bool hasReward, int diamonds, Action next, Action retry) override {
        MireloSuccessComponent::CreateAndPop(levelId, challenge, hasReward, diamonds, std::move(next), std::move(retry));
    }
    void PopRate() override { MireloRateComponent::CreateAndPop(); }
};

class LogicStart final : public DataStart {
public:
    bool StartGame() override { return LogicMan::Instance()->StartGame(); }
    bool Started() const override { return LogicMan::Instance()->started; }
    std::string StartError() const override { return LogicMan::Instance()->StartError(); }
};
}  // namespace

void RegisterGameSeams() {
    static StoreRewardedVideo rewardedVideo;
    static ScreensForPlay screens;
    static LogicStart start;
    Seam<RewardedVideo>::Set(&rewardedVideo);
    Seam<PlayScreens>::Set(&screens);
    Seam<DataStart>::Set(&start);
}
