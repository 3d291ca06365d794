/*
 * Adapters that let code in lower folders open screens, play rewarded videos, read the player's
 * level and start the data layer through abstract interfaces. The adapters hold no state: a call
 * goes straight to a singleton or to a view's static CreateAndPop, and several of them run the
 * caller's callback themselves when the view could not be made, so the caller's flow does not
 * hang. RegisterGameSeams puts one instance of each adapter into its Seam slot, and calls through
 * the interfaces reach the real screens only after it has run.
 */
#include "game/boot/GameSeams.h"

#include "engine/core/Seam.h"
#include "engine/platform/Localization.h"
#include "game/boot/LogicMan.h"
#include "game/economy/BoxComponent.h"
#include "game/economy/MireloDailyBonusComponent.h"
#include "game/economy/MireloFreeSkinComponent.h"
#include "game/economy/MireloPurchaseSkinComponent.h"
#include "game/economy/MireloShopComponent.h"
#include "game/economy/MireloSkinComponent.h"
#include "game/economy/StoreMan.h"
#include "game/gameplay/EconomyScreens.h"
#include "game/gameplay/PlayScreens.h"
#include "game/online/OnlineScreens.h"
#include "game/player/PlayerMan.h"
#include "game/player/RewardedVideo.h"
#include "game/screens/FBLoginComponent.h"
#include "game/screens/MireloRateComponent.h"
#include "game/screens/MireloSuccessComponent.h"
#include "game/screens/NoticeComponent.h"
#include "game/services/PlayerProgress.h"

namespace {
class StoreRewardedVideo final : public RewardedVideo {
public:
    void CheckAndShowRewardVideo(const std::string& rewardName, std::function<void(bool)> done) override {
        StoreMan::Instance()->CheckAndShowRewardVideo(rewardName, std::move(done));
    }
};

class ScreensForPlay final : public PlayScreens {
public:
    // The argument is a localization key, translated here. ShowNoticeText below takes text that is
    // ready to show and has no callback to keep alive.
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

// The economy's screens. A view that cannot be made (logged by the loader) lets the flow go on.
class EconomySkinScreens final : public SkinScreens {
public:
    // The callback is passed as a copy and not moved, because it is still needed here when
    // CreateAndPop returns false. The test of `end` itself lets a caller pass an empty function.
    void PopFreeSkin(const SkinConfig& skin, Action end) override {
        if (!MireloFreeSkinComponent::CreateAndPop(skin, end) && end) end();
    }
    void PopSkinDialog() override { MireloSkinComponent::CreateAndPop(ItemType_SKIN); }
    // A view that cannot be made answers false, the same as a player who does not keep the skin,
    // so the caller always has an answer to continue with.
    void PopKeepSkin(int skinId, ItemType type, std::function<void(bool kept)> done) override {
        if (!MireloPurchaseSkinComponent::CreateAndPop(skinId, type, done) && done) done(false);
    }
};

class EconomyShopScreens final : public ShopScreens {
public:
    void OpenItemShop() override { MireloShopComponent::CreateAndPop(ShopType_Item); }
};

class EconomyDailyBonus final : public DailyBonusScreen {
public:
    void PopDailyBonus(std::function<void()> end) override {
        if (!MireloDailyBonusComponent::CreateAndPop(end) && end) end();
    }
};

class EconomyChestRoom final : public ChestRoomScreen {
public:
    void PopChestRoom(std::function<void()> closed) override {
        if (!BoxComponent::CreateAndPop(closed) && closed) closed();
    }
};

// The text arrives ready to show, so unlike ScreensForPlay::ShowNotice nothing is translated here.
class ScreensForOnline final : public OnlineNotices {
public:
    void ShowNotice(const std::string& text, std::function<void()> onYes) override {
        NoticeComponent::CreateAndPopYes(text, std::move(onYes));
    }
};

class PlayerRecordProgress final : public PlayerProgress {
public:
    int GetLevel() const override { return PlayerMan::Instance()->GetLevel(); }
};

class ScreensFbLogin final : public FbLoginPopup {
public:
    void Pop(FacebookManager::LoginCallback closed) override {
        // Without the view the log-in still ends: as if the player closed it.
        if (!FBLoginComponent::CreateAndPop(closed) && closed) closed(std::nullopt);
    }
};

// Lets lower folders start the data layer without knowing LogicMan. Calling StartGame again is
// harmless, since LogicMan does the work once and then repeats its first result.
class LogicStart final : public DataStart {
public:
    bool StartGame() override { return LogicMan::Instance()->StartGame(); }
    bool Started() const override { return LogicMan::Instance()->started; }
    std::string StartError() const override { return LogicMan::Instance()->StartError(); }
};
}  // namespace

// The adapters are function-local statics because the seams are given their addresses: the objects
// must outlive every call made through a seam. A second call registers the same objects again.
void RegisterGameSeams() {
    static StoreRewardedVideo rewardedVideo;
    static ScreensForPlay screens;
    static LogicStart start;
    static EconomySkinScreens skins;
    static EconomyShopScreens shops;
    static EconomyDailyBonus dailyBonus;
    static EconomyChestRoom chestRoom;
    static ScreensForOnline onlineNotices;
    static PlayerRecordProgress progress;
    static ScreensFbLogin fbLogin;
    Seam<RewardedVideo>::Set(&rewardedVideo);
    Seam<PlayScreens>::Set(&screens);
    Seam<DataStart>::Set(&start);
    Seam<SkinScreens>::Set(&skins);
    Seam<ShopScreens>::Set(&shops);
    Seam<DailyBonusScreen>::Set(&dailyBonus);
    Seam<ChestRoomScreen>::Set(&chestRoom);
    Seam<OnlineNotices>::Set(&onlineNotices);
    Seam<PlayerProgress>::Set(&progress);
    Seam<FbLoginPopup>::Set(&fbLogin);
}
