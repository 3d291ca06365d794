/*
 * Fills the challenge lobby from the online lists that LevelMan keeps, one list per tab. SelectTab
 * is the way into each list: it sets currentType, marks the tab, empties the cards and starts a
 * load. The replies of LevelMan end in OnAnswer, which is handed the whole stored list rather than
 * the reply, so positions in it match the index that PlayLevel passes on. Every reply compares the
 * list it was sent for with currentType, and the inherited loading flag holds off tabs and further
 * requests meanwhile.
 */
#include "game/screens/MireloEditorLevelScene.h"

#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/resources/Reflection.h"
#include "game/frame/AudioPlayer.h"
#include "game/frame/Utils.h"
#include "game/gameplay/GameMan.h"
#include "game/online/LevelMan.h"
#include "game/screens/MireloChallengeItemComponent.h"
#include "game/screens/NoticeComponent.h"

#include <algorithm>

namespace {
constexpr Color kTabText = Color::Rgb255(0x2B, 0x2D, 0x42);   // the text colour of every screen
}  // namespace

void MireloEditorLevelScene::Reflect(TypeInfo& t) {
    ReflectList(t);
    t.Field("ndTabs", &MireloEditorLevelScene::ndTabs)
        .Handler("RecommendClicked", &MireloEditorLevelScene::RecommendClicked)
        .Handler("NewestClicked", &MireloEditorLevelScene::NewestClicked)
        .Handler("LikeSortClicked", &MireloEditorLevelScene::LikeSortClicked)
        .Handler("MostPlayedClicked", &MireloEditorLevelScene::MostPlayedClicked)
        .Handler("MostHardClicked", &MireloEditorLevelScene::MostHardClicked)
        .Handler("RandomClicked", &MireloEditorLevelScene::RandomClicked)
        .Handler("MoreClicked", &MireloEditorLevelScene::MoreClicked)
        .Handler("LeaderboardClicked", &MireloEditorLevelScene::LeaderboardClicked)
        .Handler("MyLevelsClicked", &MireloEditorLevelScene::MyLevelsClicked)
        .Handler("BackClicked", &MireloEditorLevelScene::BackClicked);
}

void MireloEditorLevelScene::Start() {
    OnlineLevelList::Start();
    GameMan::Instance()->tryLevel = false;   // the editor's try-outs end on the way here
    // Back from a challenge: the list it came from; else the newest, the list that is seldom empty.
    const LevelType played = LevelMan::Instance()->currentLevelType;
    // currentLevelType may also name a list without a tab here; looking it up in kTabs keeps such
    // a value out of SelectTab.
    SelectTab(std::find(kTabs.begin(), kTabs.end(), played) != kTabs.end() ? played : LevelType_Newest);
}

void MireloEditorLevelScene::TabClicked(LevelType type) {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    if (!loading) SelectTab(type);   // the loading view covers the tabs anyway
}

void MireloEditorLevelScene::SelectTab(LevelType type) {
    currentType = type;
    // The scene supplies ndTabs and kTabs gives the order, so the loop stops at the shorter of the
    // two; a missing node or child is skipped.
    for (size_t i = 0; i < ndTabs.size() && i < kTabs.size(); ++i)
        if (Node* tab = ndTabs[i].Get()) {
            const bool chosen = kTabs[i] == type;
            if (Node* selected = tab->Find("Selected")) selected->SetActive(chosen);
            if (Node* label = tab->Find("Label"))
                if (auto* t = label->GetComponent<Text>()) t->color = chosen ? Color::White() : kTabText;
        }
    // The old cards must go before the load starts, or the cards of the previous tab would stay on
    // show under the new one and open levels by the wrong index.
    levels.clear();
    ReloadPage(0);
    Load();
}

void MireloEditorLevelScene::Request() {
    const LevelType type = currentType;
    // A fetch of that list still in flight (from a visit before) would drop this one unanswered.
    if (LevelMan::Instance()->IsFetching(type)) {
        // The wait runs as a routine, a frame at a time, so the scene goes on drawing until the
        // earlier fetch is done.
        StartRoutine(RequestWhenFree(type));
        return;
    }
    Ref<MireloEditorLevelScene> self(this);
    LevelMan::Instance()->FetchLevels(type, [self, type](bool ok, const std::optional<LevelList>&) {
        MireloEditorLevelScene* lobby = self.Get();
        // The scene may be gone, or another tab chosen, when the reply comes; either way the reply
        // is dropped here.
        if (!lobby || lobby->currentType != type) return;
        const LevelList* stored = LevelMan::Instance()->GetLevelConfigs(type);
        lobby->OnAnswer(ok, stored ? std::optional<LevelList>(*stored) : std::nullopt);
    });
}

Routine MireloEditorLevelScene::RequestWhenFree(LevelType type) {
    while (LevelMan::Instance()->IsFetching(type)) co_await NextFrame();
    // The tab can change during the wait. Going back through Request repeats the in-flight check,
    // in case another fetch of the list has begun since.
    if (type == currentType) Request();
}

void MireloEditorLevelScene::MoreClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    if (loading) return;
    // With nothing loaded there is no list to extend, so the button acts as a plain load of the
    // first levels.
    if (levels.empty()) {
        Load();
        return;
    }
    loading = true;
    Utils::ShowLoading();
    Ref<MireloEditorLevelScene> self(this);
    const LevelType type = currentType;
    // The count before the fetch is also the index of the first level that the fetch will add.
    const int firstNew = static_cast<int>(levels.size());
    LevelMan::Instance()->FetchMoreLevels(type, [self, type, firstNew](bool ok, const std::optional<LevelList>& added) {
        MireloEditorLevelScene* lobby = self.Get();
        if (!lobby || lobby->currentType != type) return;
        // Success with an empty addition means the end of the list; failure offers a retry.
        // Success without a value passes on to the stored list below.
        if (!ok || (added && added->empty())) {
            // The cards shown stay as they are; only the notice tells.
            lobby->loading = false;
            Utils::HideLoading();
            if (ok) {
                NoticeComponent::CreateAndPopYes("That is every level of this list for now.", nullptr);
                return;
            }
            // The retry goes through MoreClicked again, which works because loading was cleared
            // above; left set, it would return at once.
            NoticeComponent::CreateAndPopRetry(NoticeComponent::kConnectionError, [self] {
                if (MireloEditorLevelScene* again = self.Get()) again->MoreClicked();
            });
            return;
        }
        // The stored list now holds old and new levels together. With 10 levels before and four
        // cards to a page, 10 / 4 gives page index 2, whose cards 8 to 11 include the first new
        // one at 10.
        const LevelList* stored = LevelMan::Instance()->GetLevelConfigs(type);
        // The first page with a new level on it.
        lobby->OnAnswer(ok, stored ? std::optional<LevelList>(*stored) : std::nullopt, firstNew / lobby->PageSize());
    });
}

void MireloEditorLevelScene::FillCard(Node* card, const ServerLevelConfig& level, int index, int slot) {
    auto* item = card->GetComponent<MireloChallengeItemComponent>();
    if (!item) return;
    item->Init(level, slot);
    Ref<MireloEditorLevelScene> self(this);
    // The card is told its slot on the page, but playing needs the position in the whole list, so
    // the handler keeps index.
    item->onPlay = [self, index] {
        if (MireloEditorLevelScene* lobby = self.Get()) lobby->PlayLevel(index);
    };
}

void MireloEditorLevelScene::PlayLevel(int index) {
    if (index < 0 || index >= static_cast<int>(levels.size())) return;
    // The choice is made before the scene change, because this scene and its levels do not outlast
    // it.
    LevelMan::Instance()->ChooseLevelType(currentType, index);
    SceneManager::LoadScene("GameScene");
}

void MireloEditorLevelScene::LeaderboardClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    SceneManager::LoadScene("LeaderboardScene");
}

void MireloEditorLevelScene::MyLevelsClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    SceneManager::LoadScene("MyLevelScene");
}

void MireloEditorLevelScene::BackClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    // Leaving for the start screen ends the choice of an online list; the two buttons above leave
    // that choice as it is.
    LevelMan::Instance()->ChooseNormalLevel();
    SceneManager::LoadScene("StartScene");
}
