/*
 * Swaps test doubles into seams through one base template, which installs itself on construction
 * and puts the earlier implementation back on destruction. The derived fakes log calls in public
 * fields; some callbacks are answered at once, others kept for the test to run. Fakes of one seam
 * must be destroyed in reverse order of creation, or a stale pointer is put back.
 */
#pragma once
// A test's own implementation behind a seam, in place for the fake's life: each fake records what
// reached it and answers as the test says.
#include "engine/core/Seam.h"
#include "game/gameplay/EconomyScreens.h"
#include "game/gameplay/PlayScreens.h"
#include "game/player/RewardedVideo.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

template <class Interface>
class SeamFake : public Interface {
public:
    // Set hands back what was installed before. The derived members do not exist yet, so nothing
    // may call the seam until construction ends.
    SeamFake() : before_(Seam<Interface>::Set(this)) {}
    ~SeamFake() override { Seam<Interface>::Set(before_); }
    // A copy would never be installed, yet its destructor would still reset the seam.
    SeamFake(const SeamFake&) = delete;
    SeamFake& operator=(const SeamFake&) = delete;

private:
    Interface* before_;
};

using Action = std::function<void()>;

struct FakeRewardedVideo : SeamFake<RewardedVideo> {
    std::vector<std::string> asked;
    bool watched = true;
    void CheckAndShowRewardVideo(const std::string& rewardName, std::function<void(bool)> done) override {
        asked.push_back(rewardName);
        // Answers before the call returns, so the test sets watched beforehand.
        if (done) done(watched);
    }
};

// Notices only; the success dialog and the rating prompt are not the flow's to fake.
struct FakeNotices : SeamFake<PlayScreens> {
    std::vector<std::pair<std::string, Action>> notices;   // text key, its button
    std::vector<std::string> texts;
    void ShowNotice(const std::string& textKey, Action onYes) override { notices.emplace_back(textKey, std::move(onYes)); }
    void ShowNoticeText(const std::string& text) override { texts.push_back(text); }
    void PopSuccess(int, bool, bool, int, Action, Action) override {}
    void PopRate() override {}
};

struct FakeSkinScreens : SeamFake<SkinScreens> {
    std::vector<int> freeSkins;                            // skin ids offered
    // Held, not run: the test calls it to end the offer, and a second offer overwrites it.
    Action freeSkinEnd;
    std::vector<std::pair<int, ItemType>> keepOffers;
    bool kept = false;
    int skinDialogs = 0;
    void PopFreeSkin(const SkinConfig& skin, Action end) override {
        freeSkins.push_back(skin.id);
        freeSkinEnd = std::move(end);
    }
    void PopSkinDialog() override { ++skinDialogs; }
    void PopKeepSkin(int skinId, ItemType type, std::function<void(bool)> done) override {
        keepOffers.emplace_back(skinId, type);
        done(kept);
    }
};

struct FakeShopScreens : SeamFake<ShopScreens> {
    int itemShops = 0;
    void OpenItemShop() override { ++itemShops; }
};

struct FakeDailyBonusScreen : SeamFake<DailyBonusScreen> {
    int popped = 0;
    void PopDailyBonus(Action end) override {
        ++popped;
        if (end) end();
    }
};

struct FakeChestRoomScreen : SeamFake<ChestRoomScreen> {
    int popped = 0;
    // Stays empty until the first PopChestRoom, so call it only after popped has risen.
    Action closed;
    void PopChestRoom(Action whenClosed) override {
        ++popped;
        closed = std::move(whenClosed);
    }
};

