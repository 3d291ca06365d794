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
    void FetchMyLevels(HttpMan::LevelsCallback callback);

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
    void OnSocialAnswer(const std::optional<FBLoginResponse>& answer, EndAction endAction);
    void AfterUploadLevel(bool success);
};
