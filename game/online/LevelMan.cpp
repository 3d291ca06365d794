/*
 * Keeps the fetched level lists and carries the log-in and upload flows to the game server, as
 * chains of callbacks. TryUploadLevel goes through TryLogin, which ends at once, logs in with the
 * stored social token, or asks the SDK and then passes through OnSocialAnswer to TryLoginInner.
 * Uploading starts only when that chain reports true. The callbacks look the instance up again
 * instead of holding a pointer to it.
 */
#include "game/online/LevelMan.h"

#include "engine/core/Seam.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Log.h"
#include "game/frame/Utils.h"
#include "game/online/OnlineScreens.h"
#include "game/player/PlayerMan.h"
#include "game/services/AnalyseManager.h"

namespace {
// Without a registered OnlineNotices the text only reaches the log and `onYes` is never run.
void Notice(const std::string& text, std::function<void()> onYes = {}) {
    if (OnlineNotices* notices = Seam<OnlineNotices>::Get()) notices->ShowNotice(text, std::move(onYes));
    else Log::Warning("no notice to show: " + text);
}
}  // namespace

// `idx` is stored unchecked; GetCurrentLevelConfig does the range check when the level is read.
void LevelMan::ChooseLevelType(LevelType type, int idx) {
    playingChallenge = true;
    currentLevelType = type;
    levelIdx = idx;
}

// Uses find, not operator[], so that asking about a type never creates an empty list: nullptr
// (nothing fetched) stays distinct from a list with no levels.
const LevelList* LevelMan::GetLevelConfigs(LevelType type) const {
    auto it = levelsMap.find(type);
    return it == levelsMap.end() ? nullptr : &it->second;
}

// Returns a copy of the entry. With three levels held, index 2 gives the last one; after
// EnterNextLevel the index is 3, the result is absent and HasNextChallenge turns false.
std::optional<ServerLevelConfig> LevelMan::GetCurrentLevelConfig() const {
    const LevelList* list = GetLevelConfigs(currentLevelType);
    if (!list || levelIdx < 0 || levelIdx >= static_cast<int>(list->size())) return std::nullopt;
    return (*list)[levelIdx];
}

bool LevelMan::IsFetching(LevelType type) const {
    auto it = fetchingMap.find(type);
    return it != fetchingMap.end() && it->second;
}

// Clearing editServerConfig matters for the next upload: while it is set, UploadLevel changes that
// level instead of adding a new one.
void LevelMan::EndEditLevel() {
    editServerConfig.reset();
    tryLevelConfig.reset();
}

void LevelMan::FetchLevels(LevelType type, HttpMan::LevelsCallback callback) { Fetch(type, false, std::move(callback)); }

void LevelMan::FetchMoreLevels(LevelType type, HttpMan::LevelsCallback callback) { Fetch(type, true, std::move(callback)); }

// Both public fetches share this path and the per-type flag. Only `more` sends the ids already
// held; a plain fetch sends none and replaces the list.
void LevelMan::Fetch(LevelType type, bool more, HttpMan::LevelsCallback callback) {
    if (IsFetching(type)) return;
    fetchingMap[type] = true;
    std::vector<int32_t> listed;
    if (const LevelList* held = more ? GetLevelConfigs(type) : nullptr)
        for (const ServerLevelConfig& level : *held) listed.push_back(level._id);
    // At most 30, without the levels this player has played (nor, for more, those listed).
    HttpMan::Instance()->FetchLevels(type, 30, [type, more, callback](bool ok, const std::optional<LevelList>& list) {
        // A failed reply, or one without a list, leaves the stored levels as they were and tells
        // the caller false.
        LevelMan* self = LevelMan::Instance();
        if (ok && list) {
            LevelList& stored = self->levelsMap[type];
            if (more) stored.insert(stored.end(), list->begin(), list->end());
            else stored = *list;
            if (callback) callback(true, list);
        } else if (callback) {
            callback(false, std::nullopt);
        }
        // Cleared after the callback has run, so a fetch of the same type started inside the
        // callback still meets the guard and is dropped.
        self->fetchingMap[type] = false;
    }, listed);
}

// Does not use the in-flight flag. A successful reply without data is stored as an empty list,
// while the callback still receives the absent value.
void LevelMan::FetchMyLevels(HttpMan::LevelsCallback callback) {
    HttpMan::Instance()->FetchMyLevels([callback](bool ok, const std::optional<LevelList>& list) {
        if (ok) LevelMan::Instance()->levelsMap[LevelType_MyLevel] = list.value_or(LevelList{});
        if (callback) callback(ok, list);
    });
}

void LevelMan::RemoveMyLevel(int levelId, HttpMan::TextCallback callback) {
    HttpMan::Instance()->RemoveLevel(levelId, [levelId, callback](bool ok, const std::string& message) {
        if (ok) std::erase_if(LevelMan::Instance()->levelsMap[LevelType_MyLevel],
                              [levelId](const ServerLevelConfig& level) { return level._id == levelId; });
        if (callback) callback(ok, message);
    });
}

// The played mark decides the star: a second win of the same level adds to the server's win count
// but not to the player's stars. The star count is sent either way, after the star is added.
void LevelMan::OnChallengeWin(int levelId) {
    HttpMan::Instance()->AddLevelWinCount(levelId, nullptr);
    PlayerMan* player = PlayerMan::Instance();
    if (!player->IsPlayedChallenge(levelId)) {
        player->SetPlayedChallenge(levelId);
        player->AddStarCount(1);
    }
    SendStarCount();
}

// A level already liked reports true without a request. The mark is set only on success, so a
// failed like can be sent again.
void LevelMan::LikeLevel(int levelId, HttpMan::BoolCallback callback) {
    if (PlayerMan::Instance()->IsLiked(levelId)) {
        if (callback) callback(true);
        return;
    }
    HttpMan::Instance()->FeedBackLevel(levelId, true, [levelId, callback](bool ok) {
        if (ok) PlayerMan::Instance()->SetLiked(levelId);
        if (callback) callback(ok);
    });
}

void LevelMan::SendStarCount() {
    LoginQuietly([](bool ok) {
        if (ok) HttpMan::Instance()->UpdateLeaderboard(PlayerMan::Instance()->player.starCount, nullptr);
    });
}

void LevelMan::LoginQuietly(EndAction endAction) {
    if (HttpMan::Instance()->IsLogined()) {
        if (endAction) endAction(true);
        return;
    }
    HttpMan::Instance()->Login(PlayerMan::Instance()->player.token.value_or(""), std::move(endAction));
}

// Being logged in is not enough here: a session without a bound social account still goes on to
// the social log-in.
void LevelMan::TryLogin(EndAction endAction, bool popup) {
    if (HttpMan::Instance()->IsLogined() && HttpMan::IsBindFB()) {
        if (endAction) endAction(true);
        return;
    }
    TryFbLogin(std::move(endAction), popup);
}

// A stored token skips the pop-up and the SDK. If the server refuses it, the caller gets false;
// there is no fall-back to the device on this branch.
void LevelMan::TryFbLogin(EndAction endAction, bool popupFbLogin) {
    const std::string storedToken = PlayerMan::Instance()->player.token.value_or("");
    if (!storedToken.empty()) {
        TryLoginInner(storedToken, std::move(endAction));
        return;
    }
    DoFbLogin([endAction](const std::optional<FBLoginResponse>& answer) {
        LevelMan::Instance()->OnSocialAnswer(answer, endAction);
    }, popupFbLogin);
}

void LevelMan::DoFbLogin(FacebookManager::LoginCallback endAction, bool popup) {
    if (popup) {
        if (FbLoginPopup* fbPopup = Seam<FbLoginPopup>::Get()) {
            fbPopup->Pop(std::move(endAction));
            return;
        }
        // Without the pop-up (a test that set none) the player still gets the SDK's own log-in.
    }
    // The loading indicator covers only the SDK's own log-in; it is hidden before the answer is
    // passed on.
    Utils::ShowLoading();
    FacebookManager::Instance()->FBLogin([endAction](const std::optional<FBLoginResponse>& answer) {
        Utils::HideLoading();
        if (endAction) endAction(answer);
    });
}

void LevelMan::OnSocialAnswer(const std::optional<FBLoginResponse>& answer, EndAction endAction) {
    // A failed or cancelled social log-in quietly falls back to the device.
    if (!answer || !answer->success) {
        ContinueLogin(std::move(endAction));
        return;
    }
    AnalyseManager::Instance()->TrackEvent("BindFBSuccess", {});
    // The player record is updated before the server log-in is tried, so this happens even if that
    // log-in then fails.
    PlayerMan::Instance()->UpdatePlayerName(answer->name, answer->email, answer->id, answer->token);
    TryLoginInner(answer->token, std::move(endAction));
}

// An existing session counts as success, so a player who declines the social log-in can still
// upload. Otherwise the empty token asks for a device log-in.
void LevelMan::ContinueLogin(EndAction endAction) {
    if (!HttpMan::Instance()->IsLogined()) {
        TryLoginInner("", std::move(endAction));
        return;
    }
    if (endAction) endAction(true);
}

void LevelMan::TryLoginInner(const std::string& token, EndAction endAction) {
    Utils::ShowLoading();
    HttpMan::Instance()->Login(token, [endAction](bool ok) {
        if (!ok) Notice("Login Failed, Please Try Again!");
        // Hidden before `endAction` runs, because the continuation may show the indicator again,
        // as UploadLevel does.
        Utils::HideLoading();
        if (endAction) endAction(ok);
    });
}

void LevelMan::TryUploadLevel(const std::string& data) {
    TryLogin([data](bool loggedIn) {
        if (loggedIn) LevelMan::Instance()->UploadLevel(data);   // else the failure was shown
    }, true);
}

void LevelMan::UploadLevel(const std::string& data) {
    Utils::ShowLoading();
    auto after = [](bool ok) { LevelMan::Instance()->AfterUploadLevel(ok); };
    // Edit or new is decided here, after the log-in has finished, not when TryUploadLevel was
    // called.
    if (editServerConfig) HttpMan::Instance()->EditLevel(data, editServerConfig->_id, after);
    else HttpMan::Instance()->UploadLevel(data, after);
}

// Only the success notice carries an action, which opens the player's own levels; after a failure
// the player stays in the current scene.
void LevelMan::AfterUploadLevel(bool success) {
    if (success)
        Notice("Upload Success!\nAfter approval, your level will be displayed in the challenge lobby",
               [] { SceneManager::LoadScene("MyLevelScene"); });
    else
        Notice("Connection Error, Please Try Again!");
    Utils::HideLoading();
}
