/*
 * Loads the account's own levels after a quiet login and turns each card's edit and delete press
 * into an index back into `levels`. Answers arrive later, so the callbacks hold a Ref to the scene
 * and do nothing once it is gone. Results of a fetch, a failed login and a finished delete all
 * meet in OnAnswer. Edit and New first set up the shared state in GameMan and LevelMan, then load
 * the editor.
 */
#include "game/screens/MireloMyLevelScene.h"

#include "engine/core/SceneManager.h"
#include "engine/platform/Localization.h"
#include "engine/resources/Reflection.h"
#include "game/frame/AudioPlayer.h"
#include "game/frame/Utils.h"
#include "game/gameplay/GameMan.h"
#include "game/online/LevelMan.h"
#include "game/screens/MireloChallengeItemComponent.h"
#include "game/screens/NoticeComponent.h"

void MireloMyLevelScene::Reflect(TypeInfo& t) {
    ReflectList(t);
    t.Handler("NewClicked", &MireloMyLevelScene::NewClicked).Handler("BackClicked", &MireloMyLevelScene::BackClicked);
}

// tryLevel lives on GameMan and outlasts the scene: left true, the success dialog of a later
// ordinary win would close on Next without paying the reward.
void MireloMyLevelScene::Start() {
    OnlineLevelList::Start();
    // Back from the editor: its try-outs are over.
    GameMan::Instance()->tryLevel = false;
    Load();
}

void MireloMyLevelScene::Request() {
    Ref<MireloMyLevelScene> self(this);
    // The list is the account's: logged in first (the device's account, or the bound social one).
    LevelMan::Instance()->LoginQuietly([self](bool loggedIn) {
        if (!self.Get()) return;
        if (!loggedIn) {
            self.Get()->OnAnswer(false, std::nullopt);
            return;
        }
        // The page index is read when the answer arrives, not when the request leaves, so a page
        // turned in between is the one passed on.
        LevelMan::Instance()->FetchMyLevels([self](bool ok, const std::optional<LevelList>& list) {
            if (MireloMyLevelScene* mine = self.Get()) mine->OnAnswer(ok, list, mine->currentPageIndex);
        });
    });
}

// The card keeps only `index`, its place in `levels`; `slot` goes to the item alone. The list can
// be replaced while a card is showing, so EditLevel and DeleteLevel check the index again before
// using it.
void MireloMyLevelScene::FillCard(Node* card, const ServerLevelConfig& level, int index, int slot) {
    auto* item = card->GetComponent<MireloChallengeItemComponent>();
    if (!item) return;
    item->Init(level, slot);
    Ref<MireloMyLevelScene> self(this);
    item->onEdit = [self, index] {
        if (MireloMyLevelScene* mine = self.Get()) mine->EditLevel(index);
    };
    item->onDelete = [self, index] {
        if (MireloMyLevelScene* mine = self.Get()) mine->DeleteLevel(index);
    };
}

void MireloMyLevelScene::EditLevel(int index) {
    if (index < 0 || index >= static_cast<int>(levels.size())) return;
    // This is a reference into `levels`, so the vector must not change before EditLevel below has
    // used it.
    const ServerLevelConfig& level = levels[static_cast<size_t>(index)];
    // The editor opens the flow's level: this one's pieces (its solution is won again in a try-out).
    GameMan::Instance()->levelConfig = level.CreateLevelConfig();
    // An earlier edit is ended before this one begins; in the other order the end would fall on
    // the edit just started.
    LevelMan::Instance()->EndEditLevel();
    LevelMan::Instance()->EditLevel(level);
    SceneManager::LoadScene("EditorScene");
}

void MireloMyLevelScene::DeleteLevel(int index) {
    if (loading || index < 0 || index >= static_cast<int>(levels.size())) return;
    // The id is taken now because the question may stay open for a while, and an index could point
    // at another level once the list has changed. The id still names the one the player chose.
    const int levelId = levels[static_cast<size_t>(index)]._id;
    Ref<MireloMyLevelScene> self(this);
    NoticeComponent::CreateAndPopYesNo("Delete this level?\nPlayers will no longer see it.", "Delete",
                                       Localization::Translate("cancel_title"), [self, levelId] {
        if (MireloMyLevelScene* mine = self.Get()) mine->Delete(levelId);
    }, nullptr);
}

void MireloMyLevelScene::Delete(int levelId) {
    // The flag blocks further delete questions while the request runs. A failure lowers it and the
    // loading view here; a success leaves both to OnAnswer.
    loading = true;
    Utils::ShowLoading();
    Ref<MireloMyLevelScene> self(this);
    LevelMan::Instance()->RemoveMyLevel(levelId, [self](bool ok, const std::string& message) {
        MireloMyLevelScene* mine = self.Get();
        if (!mine) return;
        if (!ok) {
            mine->loading = false;
            Utils::HideLoading();
            // Only this exact text is swapped for the shared connection message; other server
            // messages are shown as they came.
            NoticeComponent::CreateAndPopYes(message == "network error!" ? NoticeComponent::kConnectionError : message,
                                             nullptr);
            return;
        }
        // The list LevelMan holds after the removal is shown without a second fetch. It is copied
        // into the optional, and a null pointer becomes an empty optional.
        const LevelList* stored = LevelMan::Instance()->GetMyLevelConfigs();
        mine->OnAnswer(true, stored ? std::optional<LevelList>(*stored) : std::nullopt, mine->currentPageIndex);
    });
}

void MireloMyLevelScene::NewClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    LevelMan::Instance()->EndEditLevel();
    GameMan::Instance()->levelConfig.reset();   // an empty grid
    SceneManager::LoadScene("EditorScene");
}

void MireloMyLevelScene::BackClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    SceneManager::LoadScene("EditorLevelScene");
}
