/*
 * Shows server levels as a paged grid of cards. Start builds the cards and an empty page but sends
 * nothing; Load sends Request, and its answer enters through OnAnswer, which replaces `levels`.
 * ReloadPage then refills the same cards at each page turn. A failure or an empty list goes
 * through ShowProblem, whose notice leads back to Load.
 */
#include "game/screens/OnlineLevelList.h"

#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Localization.h"
#include "engine/render/RectTransform.h"
#include "engine/resources/Reflection.h"
#include "engine/resources/Resources.h"
#include "game/frame/AudioPlayer.h"
#include "game/frame/DialogManager.h"
#include "game/frame/Utils.h"
#include "game/screens/NoticeComponent.h"

void OnlineLevelList::ReflectList(TypeInfo& t) {
    t.Field("COL_COUNT", &OnlineLevelList::COL_COUNT)
        .Field("ROW_COUNT", &OnlineLevelList::ROW_COUNT)
        .Field("cardSpacing", &OnlineLevelList::cardSpacing)
        .Field("ndLeftTop", &OnlineLevelList::ndLeftTop)
        .Field("levelPage", &OnlineLevelList::levelPage)
        .Field("cardPrefab", &OnlineLevelList::cardPrefab)
        .Field("leftButton", &OnlineLevelList::leftButton)
        .Field("rightButton", &OnlineLevelList::rightButton)
        .Field("lblStatus", &OnlineLevelList::lblStatus)
        .Field("ndRetry", &OnlineLevelList::ndRetry)
        .Handler("LeftClicked", &OnlineLevelList::LeftClicked)
        .Handler("RightClicked", &OnlineLevelList::RightClicked)
        .Handler("RetryClicked", &OnlineLevelList::RetryClicked);
}

void OnlineLevelList::Start() {
    Utils::MoveBelowNotch(ndLeftTop.Get());
    MakeCards();
    // While `levels` is empty this leaves each card hidden and both arrows disabled.
    ReloadPage(0);
}

void OnlineLevelList::MakeCards() {
    Node* page = levelPage.Get();
    if (!page || !cardPrefab) return;
    for (int i = 0; i < ROW_COUNT; ++i) {
        for (int j = 0; j < COL_COUNT; ++j) {
            Node* card = Resources::Instantiate(cardPrefab, page);
            if (!card) continue;
            // Centres the grid: two columns 344 apart stand at x -172 and 172, and two rows 450
            // apart at y 225 and -225, row 0 first.
            const Vec2 at{cardSpacing.x * (static_cast<float>(j) - static_cast<float>(COL_COUNT - 1) / 2),
                          cardSpacing.y * (static_cast<float>(ROW_COUNT - 1) / 2 - static_cast<float>(i))};
            if (auto* rect = card->GetComponent<RectTransform>()) rect->SetAnchoredPosition(at);
            card->SetActive(false);
            cards.emplace_back(card);
        }
    }
}

// Rounds up: 5 levels on pages of 4 give (5 + 3) / 4 = 2 pages, and no levels give 0.
int OnlineLevelList::PageCount() const {
    return (static_cast<int>(levels.size()) + PageSize() - 1) / PageSize();
}

void OnlineLevelList::Load() {
    // Only OnAnswer clears the flag, so a Request that ends without calling it blocks each later
    // Load.
    if (loading) return;
    if (DeviceInfo::NetworkReachability() == 0) {
        ShowProblem(NoticeComponent::kNoNetwork);
        return;
    }
    // Set before Request, so an answer that arrives inside that call can still clear it.
    loading = true;
    SetStatus(Localization::Translate("loading_title"), false);
    Utils::ShowLoading();
    Request();
}

void OnlineLevelList::OnAnswer(bool ok, const std::optional<LevelList>& list, int page) {
    loading = false;
    Utils::HideLoading();
    // `levels` is untouched on failure, so cards shown before stay on the page.
    if (!ok) {
        ShowProblem(NoticeComponent::kConnectionError);
        return;
    }
    levels = list.value_or(LevelList{});
    if (levels.empty()) {
        // Hides the cards of the previous list before the notice opens.
        ReloadPage(0);
        ShowProblem(EmptyText());
        return;
    }
    SetStatus("", false);
    // The list is not empty here, so the upper bound is at least 0, as std::clamp needs. With 2
    // pages, page 3 becomes 1.
    ReloadPage(std::clamp(page, 0, PageCount() - 1));
}

void OnlineLevelList::ShowProblem(const std::string& text) {
    SetStatus(text, true);
    // The retry captures a Ref instead of `this` and does nothing once Get() gives null.
    Ref<OnlineLevelList> self(this);
    NoticeComponent::CreateAndPopRetry(text, [self] {
        if (OnlineLevelList* list = self.Get()) list->Load();
    });
}

void OnlineLevelList::SetStatus(const std::string& text, bool retry) {
    if (Text* t = lblStatus.Get()) {
        t->text = text;
        t->node()->SetActive(!text.empty());
    }
    if (Node* n = ndRetry.Get()) n->SetActive(retry);
}

void OnlineLevelList::ReloadPage(int page) {
    // Only the lower bound is enforced here; callers keep the page below PageCount().
    currentPageIndex = std::max(0, page);
    const int first = currentPageIndex * PageSize();
    for (size_t slot = 0; slot < cards.size(); ++slot) {
        Node* card = cards[slot].Get();
        if (!card) continue;
        const int index = first + static_cast<int>(slot);
        // With 5 levels and 4 cards, page 1 starts at index 4: slot 0 shows the last level and
        // slots 1 to 3 are hidden.
        const bool shown = static_cast<int>(slot) < PageSize() && index < static_cast<int>(levels.size());
        card->SetActive(shown);
        if (shown) FillCard(card, levels[static_cast<size_t>(index)], index, static_cast<int>(slot));
    }
    if (Button* b = leftButton.Get()) b->SetInteractable(currentPageIndex > 0);
    if (Button* b = rightButton.Get()) b->SetInteractable(currentPageIndex < PageCount() - 1);
}

void OnlineLevelList::LeftClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    if (currentPageIndex > 0) ReloadPage(currentPageIndex - 1);
}

void OnlineLevelList::RightClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    if (currentPageIndex < PageCount() - 1) ReloadPage(currentPageIndex + 1);
}

void OnlineLevelList::RetryClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    Load();
}

void OnlineLevelList::OnDestroy() {
    // A request still in flight answers into nothing; its loading view goes with the scene.
    if (loading) Utils::HideLoading();
    AudioPlayer::Instance()->ClearAll();
    DialogManager::Instance()->CloseAll();
    Utils::DoGC(false);
}
