/*
 * Shows one leaderboard at a time and drops replies that come too late. ShowBoard starts each
 * round: it takes a new request number, clears the screen and asks for the list and the player's
 * own row separately. OnRows and OnMine may answer in either order and ignore a number that is no
 * longer request_. Rows are pooled in items, while rows_ keeps the data so that MarkMine can run
 * again when the player becomes known. The own row needs a log-in first, which FetchMine takes
 * care of.
 */
#include "game/screens/MireloLeaderboardScene.h"

#include "engine/core/SceneManager.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/resources/Reflection.h"
#include "engine/resources/Resources.h"
#include "game/frame/AudioPlayer.h"
#include "game/frame/DialogManager.h"
#include "game/frame/Utils.h"
#include "game/player/PlayerMan.h"
#include "game/screens/MireloLeaderboardItemComponent.h"
#include "game/screens/NoticeComponent.h"

namespace {
// Must keep the order of ndTabs, because RefreshTabs pairs the two by index.
constexpr LeaderboardType kTabTypes[] = {LeaderboardType_World, LeaderboardType_Country, LeaderboardType_InnerCountry};

void SetActive(const Ref<Node>& node, bool active) {
    if (Node* n = node.Get()) n->SetActive(active);
}
}  // namespace

void MireloLeaderboardScene::Reflect(TypeInfo& t) {
    t.Field("ndLeftTop", &MireloLeaderboardScene::ndLeftTop)
        .Field("ndTabs", &MireloLeaderboardScene::ndTabs)
        .Field("content", &MireloLeaderboardScene::content)
        .Field("itemPrefab", &MireloLeaderboardScene::itemPrefab)
        .Field("myItem", &MireloLeaderboardScene::myItem)
        .Field("ndLoading", &MireloLeaderboardScene::ndLoading)
        .Field("ndStatus", &MireloLeaderboardScene::ndStatus)
        .Field("lblStatus", &MireloLeaderboardScene::lblStatus)
        .Handler("WorldClicked", &MireloLeaderboardScene::WorldClicked)
        .Handler("CountryClicked", &MireloLeaderboardScene::CountryClicked)
        .Handler("InnerCountryClicked", &MireloLeaderboardScene::InnerCountryClicked)
        .Handler("RetryClicked", &MireloLeaderboardScene::RetryClicked)
        .Handler("BackClicked", &MireloLeaderboardScene::BackClicked);
}

void MireloLeaderboardScene::Start() {
    Utils::MoveBelowNotch(ndLeftTop.Get());
    ShowBoard(currentType);
}

void MireloLeaderboardScene::OnDestroy() {
    if (IsLoading()) Utils::HideLoading();   // an answer still on its way comes into nothing
    AudioPlayer::Instance()->ClearAll();
    DialogManager::Instance()->CloseAll();
    Utils::DoGC(false);
}

void MireloLeaderboardScene::TabClicked(LeaderboardType type) {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    // Tapping the current tab again after its load has ended does fetch the board anew.
    if (type == currentType && IsLoading()) return;   // already on its way
    ShowBoard(type);
}

void MireloLeaderboardScene::RetryClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    ShowBoard(currentType);
}

void MireloLeaderboardScene::BackClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    SceneManager::LoadScene("EditorLevelScene");
}

// The loading node is itself the state, so there is no separate flag to keep in step. Without that
// node the answer is false.
bool MireloLeaderboardScene::IsLoading() const { return ndLoading && ndLoading->ActiveSelf(); }

void MireloLeaderboardScene::ShowBoard(LeaderboardType type) {
    currentType = type;
    // The number is taken before the network check, so a reply to the previous board cannot
    // overwrite the no-network message. Example: the first board gets 1, a tap on another tab
    // makes it 2, and the reply carrying 1 is then ignored.
    const int request = ++request_;
    RefreshTabs();
    SetActive(ndStatus, false);
    // Empty rows hide the pooled items and scroll back to the top, so the last board is not seen
    // under the new tab.
    ShowRows({});
    if (myItem) myItem->node()->SetActive(false);
    if (DeviceInfo::NetworkReachability() == 0) {   // nothing could come back
        SetActive(ndLoading, false);
        ShowProblem(NoticeComponent::kNoNetwork);
        return;
    }
    SetActive(ndLoading, true);
    Utils::ShowLoading();
    HttpMan::Instance()->FetchLeaderboardList(
        type, Utils::GetCountry(), kRowCount, false,
        [self = Ref<MireloLeaderboardScene>(this), request](bool ok, const std::optional<LeaderboardRows>& rows) {
            // The Ref turns empty when the scene is destroyed, so a late reply does not touch a
            // dead object.
            if (self) self->OnRows(request, ok, rows);
        });
    FetchMine(request);
}

void MireloLeaderboardScene::RefreshTabs() {
    for (size_t i = 0; i < ndTabs.size() && i < std::size(kTabTypes); ++i)
        if (Node* tab = ndTabs[i].Get())
            if (Node* selected = tab->Find("Selected")) selected->SetActive(kTabTypes[i] == currentType);
}

void MireloLeaderboardScene::OnRows(int request, bool ok, const std::optional<LeaderboardRows>& rows) {
    if (request != request_) return;   // the player moved on to another board
    SetActive(ndLoading, false);
    Utils::HideLoading();
    if (!ok || !rows) ShowProblem(NoticeComponent::kConnectionError);
    else if (rows->empty()) ShowProblem(kEmpty);
    else ShowRows(*rows);
}

void MireloLeaderboardScene::ShowProblem(const std::string& text) {
    if (Text* t = lblStatus.Get()) t->text = text;
    SetActive(ndStatus, true);
    NoticeComponent::CreateAndPopRetry(text, [self = Ref<MireloLeaderboardScene>(this)] {
        // The retry reads currentType when it is pressed, so it loads the board shown at that
        // moment.
        if (self) self->ShowBoard(self->currentType);
    });
}

void MireloLeaderboardScene::ShowRows(const LeaderboardRows& rows) {
    RectTransform* list = content.Get();
    if (!list) return;
    // The rows are copied, as the reply is gone by the time the own row arrives and MarkMine reads
    // them again. The cut at kRowCount holds even if the server sends more.
    rows_.assign(rows.begin(), rows.begin() + static_cast<long>(std::min<size_t>(rows.size(), kRowCount)));
    shownRows = static_cast<int>(rows_.size());
    // The pool grows and does not shrink: after 100 rows, a board of 20 creates nothing and the
    // loop below hides the other 80.
    while (static_cast<int>(items.size()) < shownRows) {
        Node* row = Resources::Instantiate(itemPrefab, list->node());
        MireloLeaderboardItemComponent* item = row ? row->GetComponent<MireloLeaderboardItemComponent>() : nullptr;
        if (!item) return;   // the loader logged why
        items.emplace_back(item);
    }
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        MireloLeaderboardItemComponent* item = items[i].Get();
        if (!item) continue;
        item->node()->SetActive(i < shownRows);
        if (i >= shownRows) continue;
        const ServerLeaderboardConfig& row = rows_[i];
        // A list row carries no rank: its place in the list is its rank.
        item->InitWith(row, row.GetRank() > 0 ? row.GetRank() : i + 1, currentType, false);
        // The half row puts each item in the middle of its band: the first at -60, the second at
        // -180, with rows 120 high.
        if (auto* rect = item->GetComponent<RectTransform>()) rect->SetAnchoredPosition({0, -kRowHeight * (i + 0.5f)});
    }
    MarkMine();
    // The height follows the number of rows, which sets how far the list scrolls: 100 rows make
    // 12000, none make 0. The width stays as it was.
    list->SetSizeDelta({list->sizeDelta.x, kRowHeight * shownRows});
    list->SetAnchoredPosition({list->anchoredPosition.x, 0});   // back to the top
}

bool MireloLeaderboardScene::IsMine(const ServerLeaderboardConfig& row) const {
    // A row of this board stands for a country, so it is matched by country; an unknown country
    // matches nothing. On the other boards a player id of 0 or less counts as unknown in the same
    // way.
    if (currentType == LeaderboardType_Country) return !row.GetCountry().empty() && row.GetCountry() == Utils::GetCountry();
    return row.GetPlayerId() > 0 && row.GetPlayerId() == PlayerMan::Instance()->GetPlayerId();
}

// The player's row is known once the screen's own log-in has answered.
void MireloLeaderboardScene::MarkMine() {
    // The second bound matters when a row could not be created: shownRows is then larger than the
    // pool.
    for (int i = 0; i < shownRows && i < static_cast<int>(items.size()); ++i)
        if (MireloLeaderboardItemComponent* item = items[i].Get())
            if (Node* mine = item->ndMine.Get()) mine->SetActive(IsMine(rows_[i]));
}

void MireloLeaderboardScene::FetchMine(int request) {
    HttpMan* http = HttpMan::Instance();
    if (!http->IsLogined()) {
        // The own row needs a session: log in once (the bound social account, else this device);
        // the row of whatever board is shown then follows.
        if (loggingIn_) return;
        loggingIn_ = true;
        http->Login(PlayerMan::Instance()->player.token.value_or(""), [self = Ref<MireloLeaderboardScene>(this)](bool ok) {
            if (!self) return;
            self->loggingIn_ = false;
            // Takes the current request number instead of the one that began the log-in. If the
            // player went from board 1 to board 2 meanwhile, the row is fetched for 2 and OnMine
            // accepts it. A failed log-in shows nothing, and the next ShowBoard tries again.
            if (ok) self->FetchMine(self->request_);
        });
        return;
    }
    http->FetchMyLeaderboard(currentType, [self = Ref<MireloLeaderboardScene>(this), request](
                                              bool ok, const std::optional<ServerLeaderboardConfig>& row) {
        if (self) self->OnMine(request, ok, row);
    });
}

void MireloLeaderboardScene::OnMine(int request, bool ok, const std::optional<ServerLeaderboardConfig>& row) {
    if (request != request_ || !myItem) return;
    // Without it the board is still worth showing; the list's own failure is what the player is told.
    if (!ok || !row) return;
    // The rank comes from the server's row, as the player may stand far below the rows listed;
    // without one the item shows a dash.
    myItem->InitWith(*row, row->GetRank(), currentType, true);
    myItem->node()->SetActive(true);
    // The list may have been drawn before the player id was known, so its highlights are worked
    // out again. If the list comes later, ShowRows does the marking.
    MarkMine();
}
