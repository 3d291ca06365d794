#pragma once
// The player record's only owner and writer. Every changing operation writes the whole record to the
// preference store before it returns (write-through), then dispatches its event, so a listener that
// reads the record sees the new value. InitData loads the record once per run.
#include "game/config/AppConstant.h"
#include "game/config/LevelConfig.h"
#include "engine/core/SceneSingleton.h"
#include "game/player/ABTestType.h"
#include "game/config/ItemType.h"
#include "game/player/PlayerInfo.h"

#include <cstdint>
#include <functional>
#include <string>

class PlayerMan : public SceneSingleton<PlayerMan> {
public:
    static inline const std::string& PLAYER_KEY = AppConstant::MireloPlayerKey;
    // Where an unreadable stored record is kept before a new one replaces it.
    static inline const std::string PLAYER_BACKUP_KEY = "mirelo_player_key_backup";

    bool inited = false;
    PlayerInfo player;

    // --- set-up and storage
    // Loads the stored record (repaired by FixPlayer) or starts a new one; runs once. A field that does
    // not read takes its default (logged by name); a record that is not a JSON object of text is kept
    // under PLAYER_BACKUP_KEY and the player starts afresh.
    void InitData();
    // Writes the whole record; false (logged by the store) when it could not be written, in which case
    // the store keeps it in memory and writes it once it can (SaveRetryMan tells the player).
    bool FlushToStorage();
    // Runs several changes as one: the record is written once, after the last of them, so a purchase
    // that pays and grants is stored whole or not at all. Nested calls join the outer one.
    void Transaction(const std::function<void()>& changes);
    // Brings records written by earlier versions up to the current form.
    static void FixPlayer(PlayerInfo& p);
    // Brings stored values no operation produces (level 0 or below, times before 1970 or past the year
    // 9999, negative item counts) into range, logging each.
    static void ClampPlayer(PlayerInfo& p);

private:
    void StartAfresh(bool kept, const std::string& why);

public:

    // --- levels
    int GetLevel() const { return player.level; }
    void SetLevel(int level);        // raises only
    void ForceSetLevel(int level);
    int GetStageLevel(LevelListType type) const;   // 1 for a list never played
    void SetStageLevel(LevelListType type, int level);   // raises only

    // --- diamonds
    int GetDiamonds() const { return player.diamonds; }
    // Adds a signed amount (spenders check the balance first) and dispatches "UpdateDiamonds".
    // The three labels name the caller's purpose and are not used here.
    void AddDiamonds(int diamonds, const std::string& reason = "", const std::string& buyItemName = "",
                     int buyItemCount = 0, bool hasAudio = true);

    // --- items
    int GetItemCount(ItemType type) const;
    bool UseItem(ItemType type);     // false when none is left
    void AddItem(ItemType type, int count);
    void SetItem(ItemType type, int count);
    void SetItemUse(ItemType type, LevelListType levelType, int levelId, bool inUse);
    bool IsItemUse(ItemType type, LevelListType levelType, int levelId) const;

    // --- skins (SKIN, EGG_SKIN, WALL_SKIN)
    bool HasSkin(int id, ItemType itemType) const;
    void SetClaimedSkin(int id, ItemType itemType);
    void RemoveClaimedSkin(int id, ItemType itemType);
    int GetCurrentSkinId(ItemType itemType) const;
    void SetCurrentSkinId(int id, ItemType itemType, bool notify);
    void SetTrySkinId(int skinId, ItemType type);
    int GetTrySkinId(ItemType type) const;

    // --- experiments
    std::string GetGroup(ABTestType type) const;       // "a" when none is stored
    std::string GetRealGroup(ABTestType type) const;   // "" when none is stored
    void SetGroup(ABTestType type, const std::string& group);   // ignores an empty group
    void LogAbTestGroup(ABTestType type) const;
    static std::string ABTestTypeName(ABTestType type);

    // --- account
    std::string GetPlayerName() const;   // "User_" + id without a name
    bool HasPlayerName() const;
    int GetPlayerId() const { return player.playerId; }
    void UpdatePlayerId(int id);
    void UpdatePlayerName(const std::string& playerName, const std::string& email, const std::string& fbId,
                          const std::string& token);
    void UpdatePlayerNameOnly(const std::string& playerName);

    // --- daily bonus, rating, adverts
    void SetLastClaimDailyBonusId(int id);   // and the claim time: now
    void SetRated();
    void AddRewardedAdCount();
    void AddInterstitialAdCount();

    // --- carried from the shared code base; nothing in this game calls them
    void AddKeyCollectedLevel(int levelId);   // in memory only
    bool IsKeyColledted(int levelId) const;
    void AddCurrentKeyCount(int count);
    void SetCurrentKeyCount(int count);
    void ReduceCurrentKeyCount(int count);
    void AddRandomSkinCount();
    void AddRandomSkinCount(ItemType type);
    int GetRandomSkinCount(ItemType type = ItemType_SKIN) const;
    void SetSkinGuided();
    void SetLastWheelTime(int time);
    int GetLastWheelTime() const { return player.lastWheelTime; }
    void SetSkinTime(ItemType itemType, int skinId);   // now + 12 hours
    int64_t GetSkinTime(ItemType itemType, int skinId) const;
    int GetRegisterDay() const;   // 1 on the day of creation
    static int CurrentDay();
    void UpdateStarCount(int levelId, int star);
    int GetLevelStarCount(int levelId) const;
    void UpdateStageStarCount(LevelListType type, int levelId, int star);
    int GetStageLevelStarCount(LevelListType type, int levelId) const;
    void SetStageUnlocked(LevelListType type);
    bool IsStageUnlocked(LevelListType type) const;
    void SetClickedSkin();
    bool IsClickedSkin() const { return player.clickedSkin; }
    void SetEggClickedSkin();
    bool IsEggClickedSkin() const { return player.clickedEggSkin; }
    void SetBalloonClickedSkin();
    bool IsBalloonClickedSkin() const { return player.clickedBalloonSkin; }
    void DisableShow3StarTips(bool disable);
    bool DisableShow3StarTips() const { return player.disable3StarTips; }
    void SetLiked(int id);
    bool IsLiked(int id) const;
    void SetPlayedChallenge(int id);
    bool IsPlayedChallenge(int id) const;
    void ClaimBindFBReward();
    void SetDarkMode(bool dark);
    void AddStarCount(int count);
    bool IsShowedMultiLineGuide() const { return player.showedMultiLineGuide; }
    void SetShowedMultiLineGuide();
    void AddEnergyCount(int count);
    int GetEnergyCount() const { return player.energyCount; }
    int64_t GetUnlimitedEnergyTime() const;   // end time - now, in ms
    void AddUnlimtedEnergyTime(int seconds);
    void SetLastAddEnergyTime();

private:
    int transactionDepth_ = 0;
    bool transactionDirty_ = false;
};
