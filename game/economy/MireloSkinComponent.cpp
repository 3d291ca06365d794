/*
 * Two parallel sets of pages, pagers and dots are kept here, one per item type, and currentType
 * picks the set the bottom button acts on. InitWith builds the pages, hooks the pagers and
 * subscribes to "UpdateDiamonds"; tab, page and balance changes all lead to OnUpdateBottomButton.
 * A random unlock runs from DiamondGetSkinClicked through the page's flashing and
 * OnGetSkinCallback to the reward dialog's callback, where the payment is made. isRandoming spans
 * that chain and blocks tabs, closing and a second draw, so the type stays fixed until it ends.
 */
#include "game/economy/MireloSkinComponent.h"

#include "engine/core/Tweens.h"
#include "engine/render/ScrollRect.h"
#include "engine/resources/Reflection.h"
#include "engine/resources/Resources.h"
#include "game/config/ConfigMan.h"
#include "game/economy/GetItemComponent.h"
#include "game/economy/MireloShopComponent.h"
#include "game/economy/MireloSkinPageComponent.h"
#include "game/economy/StoreMan.h"
#include "game/economy/ViewBits.h"
#include "game/frame/AudioPlayer.h"
#include "game/frame/TTEventDispatcher.h"
#include "game/frame/Utils.h"
#include "game/gameplay/GameMan.h"
#include "game/player/PlayerMan.h"
#include "game/frame/PageView.h"

#include <algorithm>

using namespace ViewBits;

void MireloSkinComponent::Reflect(TypeInfo& t) {
    t.Field("lbGetSkinDiamonds", &MireloSkinComponent::lbGetSkinDiamonds)
        .Field("lbFreeDiamonds", &MireloSkinComponent::lbFreeDiamonds)
        .Field("btnRandomUnlock", &MireloSkinComponent::btnRandomUnlock)
        .Field("ndRandomUnlock", &MireloSkinComponent::ndRandomUnlock)
        .Field("ndFreeDiamonds", &MireloSkinComponent::ndFreeDiamonds)
        .Field("ndRandomUnlockNormal", &MireloSkinComponent::ndRandomUnlockNormal)
        .Field("ndRandomUnlockAllUnlocked", &MireloSkinComponent::ndRandomUnlockAllUnlocked)
        .Field("skinPageContent", &MireloSkinComponent::skinPageContent)
        .Field("pageView", &MireloSkinComponent::pageView)
        .Field("indicators", &MireloSkinComponent::indicators)
        .Field("eggSkinPageContent", &MireloSkinComponent::eggSkinPageContent)
        .Field("eggPageView", &MireloSkinComponent::eggPageView)
        .Field("eggIndicators", &MireloSkinComponent::eggIndicators)
        .Field("btnBirdOn", &MireloSkinComponent::btnBirdOn)
        .Field("btnBirdOff", &MireloSkinComponent::btnBirdOff)
        .Field("btnEggOn", &MireloSkinComponent::btnEggOn)
        .Field("btnEggOff", &MireloSkinComponent::btnEggOff)
        .Field("btnBack", &MireloSkinComponent::btnBack)
        .Field("birdView", &MireloSkinComponent::birdView)
        .Field("eggView", &MireloSkinComponent::eggView)
        .Handler("BirdTabClicked", &MireloSkinComponent::BirdTabClicked)
        .Handler("EggTabClicked", &MireloSkinComponent::EggTabClicked)
        .Handler("DiamondGetSkinClicked", &MireloSkinComponent::DiamondGetSkinClicked)
        .Handler("WatchAdsGetDiamondsClicked", &MireloSkinComponent::WatchAdsGetDiamondsClicked)
        .Handler("CloseClicked", &MireloSkinComponent::CloseClicked);
}

MireloSkinComponent* MireloSkinComponent::CreateAndPop(ItemType type) {
    return Pop([type](MireloSkinComponent& dlg) { dlg.InitWith(type); });
}

// Builds both tabs up front, whichever one is asked for, so switching later just toggles
// visibility. The pages must exist before the pagers start and before the first button update,
// which reads the current page.
void MireloSkinComponent::InitWith(ItemType type) {
    BuildPages(ItemType_SKIN, skinPageContent, skinPageViews);
    BuildPages(ItemType_EGG_SKIN, eggSkinPageContent, eggSkinPageViews);
    currentSkinPageView = skinPageViews.empty() ? Ref<Node>() : skinPageViews.front();
    currentEggSkinPageView = eggSkinPageViews.empty() ? Ref<Node>() : eggSkinPageViews.front();
    ShowDots(indicators, 0, static_cast<int>(skinPageViews.size()));
    ShowDots(eggIndicators, 0, static_cast<int>(eggSkinPageViews.size()));
    // The pager callbacks hold a Ref and check it on each call rather than capturing the raw
    // pointer, since a pager may outlive the dialog.
    Ref<MireloSkinComponent> self(this);
    if (PageView* pager = pageView.Get()) {
        pager->OnStart();
        pager->OnPageChanged = [self](int index) {
            if (MireloSkinComponent* dlg = self.Get()) dlg->OnPageChanged(index);
        };
    }
    if (PageView* pager = eggPageView.Get()) {
        pager->OnStart();
        pager->OnPageChanged = [self](int index) {
            if (MireloSkinComponent* dlg = self.Get()) dlg->OnEggPageChanged(index);
        };
    }
    // Both pagers open on their first page.
    for (const Ref<PageView>& pager : {pageView, eggPageView})
        if (PageView* p = pager.Get()) p->pageTo(0);
    SetText(lbFreeDiamonds, "+" + std::to_string(StoreMan::FreeRewardDiamonds));
    SetCurrentTab(type);
    OnUpdateBottomButton();
    TTEventDispatcher::Instance()->AddEventListener("UpdateDiamonds", this, &MireloSkinComponent::OnUpdateDiamonds);
}

// Splits the skins of one type into page nodes under the content and appends them to the given
// list. The list's order is the index the pager callbacks use to find a page.
void MireloSkinComponent::BuildPages(ItemType type, const Ref<Node>& content, std::vector<Ref<Node>>& pages) {
    Node* parent = content.Get();
    if (!parent) return;
    const std::vector<SkinConfig>& skins = ConfigMan::Instance()->GetSkinConfigs(type);
    // Keeps the division below valid if PageSkinCount is set to zero or less.
    const int perPage = std::max(1, PageSkinCount);
    // Rounds up: 20 skins at 9 a page give (20 + 8) / 9 = 3 pages, and no skins give 8 / 9 = 0.
    const int pageCount = (static_cast<int>(skins.size()) + perPage - 1) / perPage;
    for (int i = 0; i < pageCount; ++i) {
        Node* page = Resources::Instantiate(AppConstant::GamePrefix + kPagePath, parent);
        if (!page) continue;
        const auto from = skins.begin() + i * perPage;
        // The last page may be short: with 20 skins, page 2 covers 18 up to min(20, 27) = 20,
        // which is two skins.
        const auto to = skins.begin() + std::min(static_cast<int>(skins.size()), (i + 1) * perPage);
        if (auto* p = page->GetComponent<MireloSkinPageComponent>()) p->InitWith({from, to}, type);
        // Pages side by side, centred in the content.
        SetAnchored(page, {(static_cast<float>(i) - static_cast<float>(pageCount - 1) / 2.f) * PageWidth, 0});
        pages.emplace_back(page);
    }
}

// A dot is the lit mark inside a frame, its parent node. The mark is on for the current page,
// while the frame depends on the page count, so the two are switched separately.
void MireloSkinComponent::ShowDots(const std::vector<Ref<Node>>& dots, int current, int pageCount) {
    for (size_t i = 0; i < dots.size(); ++i) {
        Node* dot = dots[i].Get();
        if (!dot) continue;
        dot->SetActive(static_cast<int>(i) == current);
        // A single page needs no dots; a dot past the last page shows nothing.
        if (Node* frame = dot->Parent()) frame->SetActive(pageCount > 1 && static_cast<int>(i) < pageCount);
    }
}

// Hides both sides first, then turns on the chosen tab's "on" button, the other tab's "off" button
// and the chosen view. Any type other than ItemType_EGG_SKIN shows the bird side. Choosing the tab
// already shown changes nothing.
void MireloSkinComponent::SetCurrentTab(ItemType type) {
    if (type == currentType) return;
    currentType = type;
    for (const Ref<Node>* n : {&btnBirdOn, &btnBirdOff, &btnEggOn, &btnEggOff, &birdView, &eggView}) SetActive(*n, false);
    const bool egg = type == ItemType_EGG_SKIN;
    SetActive(egg ? btnEggOn : btnBirdOn, true);
    SetActive(egg ? btnBirdOff : btnEggOff, true);
    SetActive(egg ? eggView : birdView, true);
    OnUpdateBottomButton();
}

// An index outside the built pages is ignored, which also covers a tab without pages. The current
// page must be stored before the button update, because that update judges the page in view.
void MireloSkinComponent::OnPageChanged(int index) {
    if (index < 0 || index >= static_cast<int>(skinPageViews.size())) return;
    currentPageIndex = index;
    currentSkinPageView = skinPageViews[static_cast<size_t>(index)];
    ShowDots(indicators, index, static_cast<int>(skinPageViews.size()));
    OnUpdateBottomButton();
}

void MireloSkinComponent::OnEggPageChanged(int index) {
    if (index < 0 || index >= static_cast<int>(eggSkinPageViews.size())) return;
    currentEggPageIndex = index;
    currentEggSkinPageView = eggSkinPageViews[static_cast<size_t>(index)];
    ShowDots(eggIndicators, index, static_cast<int>(eggSkinPageViews.size()));
    OnUpdateBottomButton();
}

// Gives null when the current tab has no pages, so callers must check.
MireloSkinPageComponent* MireloSkinComponent::CurrentPage() const {
    const Ref<Node>& page = currentType == ItemType_EGG_SKIN ? currentEggSkinPageView : currentSkinPageView;
    return page ? page->GetComponent<MireloSkinPageComponent>() : nullptr;
}

// A missing page counts as fully unlocked, so the button offers nothing to buy there.
bool MireloSkinComponent::CurrentPageAllUnlocked() const {
    MireloSkinPageComponent* page = CurrentPage();
    return !page || GameMan::Instance()->IsSkinAllUnlocked(page->skinConfigs, currentType);
}

// One beat is four steps of 0.2 s, 0.8 s in all, swelling to 1.05 and shrinking to 0.95 around the
// normal size. It repeats until killed, so the caller keeps the returned tween. A null node gives
// an empty tween.
Tween MireloSkinComponent::Pulse(Node* node) {
    if (!node) return {};
    Sequence pulse = Tweens::Sequence();
    for (float to : {1.05f, 1.f, 0.95f, 1.f}) pulse.Append(Tweens::Scale(node, Vec3{to, to, to}, 0.2f));
    pulse.SetLoops(-1);
    pulse.SetTarget(node);
    return pulse;
}

// Redraws the price, the faces and the pulse from the page and balance of the moment. It does
// nothing during a random unlock, since it would make the unlock button pressable again and
// restart its pulse while the draw runs.
void MireloSkinComponent::OnUpdateBottomButton() {
    if (isRandoming || currentType == ItemType_NONE) return;
    const int price = GameMan::Instance()->GetRandomUnlockDiamonds(currentType);
    SetText(lbGetSkinDiamonds, std::to_string(price));
    const bool allUnlocked = CurrentPageAllUnlocked();
    if (Button* b = btnRandomUnlock.Get()) b->SetInteractable(true);
    // Both pulses are stopped before one is started; otherwise each update would leave another
    // endless loop running on the same node.
    freeDiamondSequence.Kill();
    randomSequence.Kill();
    // With a price of 300, a balance of 299 pulses the free diamonds and a balance of 300 pulses
    // the unlock button.
    if (allUnlocked || PlayerMan::Instance()->GetDiamonds() < price) {
        // Nothing to buy, or not enough to buy it: the free diamonds call for attention.
        freeDiamondSequence = Pulse(ndFreeDiamonds.Get());
        // A killed pulse can stop between sizes, so the node that no longer pulses is set back to
        // its normal scale.
        if (Node* n = ndRandomUnlock.Get()) n->SetLocalScale({1, 1, 1});
        SetActive(ndRandomUnlockAllUnlocked, allUnlocked);
        SetActive(ndRandomUnlockNormal, !allUnlocked);
    } else {
        randomSequence = Pulse(ndRandomUnlock.Get());
        if (Node* n = ndFreeDiamonds.Get()) {
            n->SetLocalScale({1, 1, 1});
            n->SetActive(true);
        }
        SetActive(ndRandomUnlockNormal, true);
        SetActive(ndRandomUnlockAllUnlocked, false);
    }
}

void MireloSkinComponent::SetControlsEnabled(bool on) {
    if (Button* b = btnRandomUnlock.Get()) b->SetInteractable(on);
    for (const Ref<Node>* n : {&btnBirdOff, &btnBirdOn, &btnEggOff, &btnEggOn, &btnBack}) SetInteractable(*n, on);
    // Turning off horizontal scrolling keeps the page from being swiped away while its cells
    // flash.
    for (const Ref<PageView>& pager : {pageView, eggPageView})
        if (PageView* p = pager.Get())
            if (ScrollRect* scroll = p->node()->GetComponent<ScrollRect>()) scroll->horizontal = on;
}

// The skin is drawn before the flashing starts, so the animation merely plays up to a result
// already fixed. The balance is checked here, but nothing is deducted until the reward is claimed.
void MireloSkinComponent::DiamondGetSkinClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    if (isRandoming) return;
    MireloSkinPageComponent* page = CurrentPage();
    // Every skin of the page owned: the button shows so, and nothing is drawn or taken.
    if (!page || CurrentPageAllUnlocked()) return;
    GameMan* game = GameMan::Instance();
    if (PlayerMan::Instance()->GetDiamonds() < game->GetRandomUnlockDiamonds(currentType)) {
        MireloShopComponent::CreateAndPop(ShopType_Diamonds);
        return;
    }
    const SkinConfig* chosen = game->GetRandomSkinCfg(page->skinConfigs, currentType);
    if (!chosen) return;
    // Set once every early return is behind, because from here on it is the reward callback that
    // clears it and unlocks the controls.
    isRandoming = true;
    SetControlsEnabled(false);
    randomSequence.Kill();
    if (Node* n = ndRandomUnlock.Get()) n->SetLocalScale({1, 1, 1});
    Ref<MireloSkinComponent> self(this);
    page->ShowRandomSkinAnim(*chosen, [self](const SkinConfig& skin) {
        if (MireloSkinComponent* dlg = self.Get()) dlg->OnGetSkinCallback(skin);
    });
}

// Runs when the flashing ends. The type and price are read now and carried along by value, so the
// claim charges the price noted here and does not need the dialog to still exist. The skin is
// copied too, as the reference belongs to the page.
void MireloSkinComponent::OnGetSkinCallback(const SkinConfig& skinCfg) {
    const ItemType type = currentType;
    const int price = GameMan::Instance()->GetRandomUnlockDiamonds(type);
    Ref<MireloSkinComponent> self(this);
    Tweens::DelayedCall(RewardDelay, [self, skinCfg, type, price] {
        if (!self.Get()) return;   // closed with the scene before the reward showed: nothing taken
        auto claimed = [self, skinCfg, type, price](bool) {
            // Paid only now, in one write with the skin; the skin arrives even if this dialog is gone.
            StoreMan::Instance()->OnRandomSkinOwned(skinCfg, price, type);
            if (MireloSkinComponent* dlg = self.Get()) {
                // The flag must fall before the button update, which returns at once while it is
                // set.
                dlg->isRandoming = false;
                dlg->SetControlsEnabled(true);
                dlg->OnUpdateBottomButton();
            }
        };
        // If the reward dialog cannot be opened, nobody would dismiss it, so the claim is run
        // directly; otherwise the skin would not be granted and the controls would stay locked.
        if (!GetItemComponent::CreateAndPop(Utils::GetSpriteFrame("SkinsUI", skinCfg.image), "+1", claimed))
            claimed(false);
    }).SetTarget(this);
}

void MireloSkinComponent::WatchAdsGetDiamondsClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    // No callback is passed: a changed balance reaches this dialog through the "UpdateDiamonds"
    // event.
    StoreMan::Instance()->CheckAndShowRewardVideo("skin_store", nullptr);
}

void MireloSkinComponent::BirdTabClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    // A tab change during a draw would alter currentType, which OnGetSkinCallback reads to decide
    // the type and price.
    if (!isRandoming) SetCurrentTab(ItemType_SKIN);
}

void MireloSkinComponent::EggTabClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    if (!isRandoming) SetCurrentTab(ItemType_EGG_SKIN);
}

void MireloSkinComponent::CloseClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    if (!isRandoming) Close();
}

// Undoes what InitWith and the button updates set up: the endless pulses, the pager callbacks and
// the event listener. The dispatcher is asked for only if it still exists, as it may be gone first
// at shutdown.
void MireloSkinComponent::OnDestroy() {
    freeDiamondSequence.Kill();
    randomSequence.Kill();
    for (const Ref<PageView>& pager : {pageView, eggPageView})
        if (PageView* p = pager.Get()) p->OnPageChanged = nullptr;
    if (TTEventDispatcher::HasInstance())
        TTEventDispatcher::Instance()->RemoveEventListener("UpdateDiamonds", this, &MireloSkinComponent::OnUpdateDiamonds);
}
