#pragma once
// The client side of the online challenge levels: the lists fetched per LevelType, the challenge
// level being played, the level being edited or tried, the log-in chain (device log-in, social
// log-in through the SDK, binding the social account to the player record) and the upload of a
// level built in the editor.
//
//   LevelMan::Instance()->FetchLevels(LevelType_Newest, [](bool ok, const std::optional<LevelList>& list) { ... });
//   LevelMan::Instance()->ChooseLevelType(LevelType_Newest, 0);   // the next game scene plays it
//   LevelMan::Instance()->TryUploadLevel(levelText);               // logs in first when needed
#include "engine/core/SceneSingleton.h"
#include "game/config/LevelConfig.h"
#include "game/online/FacebookManager.h"
#include "game/online/HttpMan.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

class LevelMan : public SceneSingleton<LevelMan> {
public:
    using EndAction = std::function<void(bool)>;   // logged in or not

    std::map<LevelType, LevelList> levelsMap;   // the last list fetched for each type
    std::map<LevelType, bool> fetchingMap;      // true while a fetch of that type is in flight
    LevelType currentLevelType = LevelType_MyLevel;
    int levelIdx = 0;
    bool playingChallenge = false;   // the next game scene plays a challenge level
    std::optional<ServerLevelConfig> editServerConfig;   // absent: a new level
    std::optional<LevelConfig> tryLevelConfig;

    // --- choosing and reading levels
    void ChooseLevelType(LevelType type, int idx);
    void ChooseNormalLevel() { playingChallenge = false; }
    bool IsPlayingChallenge() const { return playingChallenge; }
    const LevelList* GetLevelConfigs(LevelType type) const;   // nullptr: none fetched
    const LevelList* GetMyLevelConfigs() const { return GetLevelConfigs(LevelType_MyLevel); }
    // The entry at levelIdx of the current list; absent past its end or without a list.
    std::optional<ServerLevelConfig> GetCurrentLevelConfig() const;
    bool HasNextChallenge() const { return GetCurrentLevelConfig().has_value(); }
    void EnterNextLevel() { ++levelIdx; }
    bool IsFetching(LevelType type) const;
    void EditLevel(const ServerLevelConfig& config) { editServerConfig = config; }
    void TryLevel(const LevelConfig& config) { tryLevelConfig = config; }
    bool IsTryLevel() const { return tryLevelConfig.has_value(); }
    void EndEditLevel();

    // --- fetching. A second fetch of a type already in flight is dropped: its callback never comes.
    void FetchLevels(LevelType type, HttpMan::LevelsCallback callback);
    // More of a list: the next levels after those it holds, added at its end; the callback gets only
    // the new ones (maybe none). Shares FetchLevels' guard.
    void FetchMoreLevels(LevelType type, HttpMan::LevelsCallback callback);
    void FetchMyLevels(HttpMan::LevelsCallback callback);
    // Deletes one of the player's levels on the server and, once it is gone, from the stored list.
    void RemoveMyLevel(int levelId, HttpMan::TextCallback callback);

    // --- after a challenge win
    // The win is counted on the server; the first win of a level earns the player a star (and keeps
    // the level out of later lists), and the star count goes to the leaderboard.
    void OnChallengeWin(int levelId);
    // A like for a won level, once: remembered in the player record when the server took it.
    void LikeLevel(int levelId, HttpMan::BoolCallback callback);
    // The player's star count to the leaderboard, logged in quietly first (a failure is not told:
    // the next win sends the count again).
    void SendStarCount();
    // Logged in to the game server with the stored social token, or by device without one, with no
    // pop-up, indicator or notice: the caller tells a failure its own way. At once when logged in.
    void LoginQuietly(EndAction endAction);

    // --- accounts and upload
    void TryLogin(EndAction endAction, bool popup);
    void TryFbLogin(EndAction endAction, bool popupFbLogin);
    void DoFbLogin(FacebookManager::LoginCallback endAction, bool popup);
    void TryLoginInner(const std::string& token, EndAction endAction);
    void ContinueLogin(EndAction endAction);
    // `data` is the editor's level description text; a failure is shown to the player.
    void TryUploadLevel(const std::string& data);
    void UploadLevel(const std::string& data);

private:
    void Fetch(LevelType type, bool more, HttpMan::LevelsCallback callback);
    void OnSocialAnswer(const std::optional<FBLoginResponse>& answer, EndAction endAction);
    void AfterUploadLevel(bool success);
};
