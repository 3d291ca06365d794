#pragma once
// The skin dialog ("Prefabs/SkinView"): the animals (SKIN) and the bathrooms (EGG_SKIN), nine to a
// swipeable page. An owned skin is worn with a press; "random unlock" flashes over the locked skins
// of the page for three seconds and gives one for 300 diamonds, taken only when its reward dialog
// is dismissed; "free diamonds" gives 50 for a rewarded advert. A short balance opens the shop.
// With every skin of the page owned the unlock shows its all-unlocked face and does nothing.
//
//   MireloSkinComponent::CreateAndPop(ItemType_SKIN);
#include "engine/core/Tween.h"
#include "engine/render/Button.h"
#include "engine/render/Text.h"
#include "game/config/ItemType.h"
#include "game/config/SkinConfig.h"
#include "game/frame/PopupDialog.h"
#include "game/frame/TTEvent.h"

#include <vector>

class PageView;
class MireloSkinPageComponent;
class TypeInfo;

class MireloSkinComponent : public PopupDialog<MireloSkinComponent> {
public:
    static constexpr const char* kViewPath = "Prefabs/SkinView";
    static constexpr const char* kPagePath = "Prefabs/SkinPageView";
    static constexpr float PageWidth = 600;
    static constexpr float RewardDelay = 0.2f;
    static void Reflect(TypeInfo& t);

    int PageSkinCount = 9;
    Ref<Text> lbGetSkinDiamonds;
    Ref<Text> lbFreeDiamonds;
    Ref<Button> btnRandomUnlock;
    Ref<Node> ndRandomUnlock, ndFreeDiamonds;
    Ref<Node> ndRandomUnlockNormal, ndRandomUnlockAllUnlocked;
    Ref<Node> skinPageContent;
    Ref<PageView> pageView;
    std::vector<Ref<Node>> indicators;
    Ref<Node> eggSkinPageContent;
    Ref<PageView> eggPageView;
    std::vector<Ref<Node>> eggIndicators;
    Ref<Node> btnBirdOn, btnBirdOff, btnEggOn, btnEggOff;
    Ref<Node> btnBack;
    Ref<Node> birdView, eggView;

    std::vector<Ref<Node>> skinPageViews, eggSkinPageViews;
    Ref<Node> currentSkinPageView, currentEggSkinPageView;
    int currentPageIndex = 0, currentEggPageIndex = 0;
    ItemType currentType = ItemType_NONE;
    Tween freeDiamondSequence, randomSequence;
    bool isRandoming = false;

    static MireloSkinComponent* CreateAndPop(ItemType type);
    void InitWith(ItemType type);
    void SetCurrentTab(ItemType type);
    void OnPageChanged(int index);
    void OnEggPageChanged(int index);
    void OnUpdateBottomButton();
    // The page shown in the current tab.
    MireloSkinPageComponent* CurrentPage() const;
    bool CurrentPageAllUnlocked() const;

    void BirdTabClicked();
    void EggTabClicked();
    void DiamondGetSkinClicked();
    void WatchAdsGetDiamondsClicked();
    void CloseClicked();

protected:
    void OnDestroy() override;

private:
    void BuildPages(ItemType type, const Ref<Node>& content, std::vector<Ref<Node>>& pages);
    static void ShowDots(const std::vector<Ref<Node>>& dots, int current, int pageCount);
    void OnGetSkinCallback(const SkinConfig& skinCfg);
    // The buttons a random unlock locks while it runs.
    void SetControlsEnabled(bool on);
    static Tween Pulse(Node* node);
    void OnUpdateDiamonds(const TTEvent&) { OnUpdateBottomButton(); }
};
