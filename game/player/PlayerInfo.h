#pragma once
// Everything the game remembers about the player between runs, stored as one JSON text whose keys
// are the field names in declaration order. Two ways to make one:
//   PlayerInfo()                  - the base a stored record is read onto: level 1, 100 diamonds,
//                                   energy -1, everything else zero, false or null;
//   PlayerInfo::CreateDefault()   - a new player: 0 diamonds, one hint, three step-backs, the first
//                                   skin of each kind, the hint unlocked on level 1, full energy.
// Reference fields (maps, the list, strings) are optional: empty is stored as null.
#include "engine/platform/Json.h"
#include "game/config/LevelConfig.h"
#include "game/player/IntKeyMap.h"
#include "game/config/ItemType.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct PlayerInfo {
    int32_t level = 1;                 // next Normal level to play
    int32_t diamonds = 100;
    int32_t interstitialAdCount = 0;
    int32_t rewardedAdCount = 0;
    int64_t createDt = 0;              // local-clock ms
    int32_t currentKeyCount = 0;
    std::optional<IntKeyMap<bool>> keyCollectedMap;
    std::optional<std::map<ItemType, int32_t>> itemMap;                 // owned consumables
    int32_t randomSkinCount = 0;
    int32_t randomSkin2Count = 0;
    bool skinGuided = false;
    int32_t lastWheelTime = 0;
    std::optional<std::map<ItemType, IntKeyMap<bool>>> allSkinMap;      // kind -> skin id -> owned
    std::optional<std::map<ItemType, IntKeyMap<int64_t>>> skinTimeMap;
    std::optional<std::map<ItemType, int32_t>> currentSkinMap;          // kind -> skin id in use
    std::optional<IntKeyMap<int32_t>> levelCountMap;
    std::optional<IntKeyMap<int32_t>> starCountMap;
    bool clickedSkin = false;
    bool clickedEggSkin = false;
    std::optional<IntKeyMap<std::string>> abTest;                       // ABTestType -> group
    bool rated = false;
    std::optional<std::string> playerName;
    std::optional<std::string> playerEmail;
    int32_t playerId = 0;
    std::optional<std::string> token;  // account access token: a secret, never logged
    std::optional<std::string> fbId;
    std::optional<IntKeyMap<bool>> likedMap;
    std::optional<std::vector<int32_t>> playedChallengeList;
    bool clamedBindFBReward = false;
    bool darkMode = false;
    std::optional<std::map<ItemType, IntKeyMap<bool>>> itemUseDict;     // kind -> item-use key -> unlocked
    bool clickedBalloonSkin = false;
    int32_t lastClaimDailyBonusId = 0;
    int64_t lastClaimDailyBonusTime = 0;
    std::optional<IntKeyMap<int32_t>> levelStarMap;
    int32_t energyCount = -1;
    int64_t unlimitedEnergyEndTime = 0;
    int64_t lastAddEnergyTime = 0;
    int32_t starCount = 0;
    std::optional<std::map<ItemType, int32_t>> trySkinDict;             // kind -> skin on trial (0: none)
    std::optional<std::map<LevelListType, bool>> unlockStageMap;
    std::optional<std::map<LevelListType, int32_t>> stageLevelMap;      // next level of each stage list
    std::optional<std::map<LevelListType, IntKeyMap<int32_t>>> stageLevelStarMap;
    bool disable3StarTips = false;
    bool showedMultiLineGuide = false;

    // A new player's record, created now (Clock::GetCurrentTime).
    static PlayerInfo CreateDefault();

    // The key an item unlocked for one level of one list is kept under in itemUseDict.
    static int32_t ItemUseKey(LevelListType levelType, int levelId) { return levelId + levelType * 10000; }
};
MIRELO_JSON_RECORD(PlayerInfo, level, diamonds, interstitialAdCount, rewardedAdCount, createDt, currentKeyCount,
                   keyCollectedMap, itemMap, randomSkinCount, randomSkin2Count, skinGuided, lastWheelTime, allSkinMap,
                   skinTimeMap, currentSkinMap, levelCountMap, starCountMap, clickedSkin, clickedEggSkin, abTest, rated,
                   playerName, playerEmail, playerId, token, fbId, likedMap, playedChallengeList, clamedBindFBReward,
                   darkMode, itemUseDict, clickedBalloonSkin, lastClaimDailyBonusId, lastClaimDailyBonusTime,
                   levelStarMap, energyCount, unlimitedEnergyEndTime, lastAddEnergyTime, starCount, trySkinDict,
                   unlockStageMap, stageLevelMap, stageLevelStarMap, disable3StarTips, showedMultiLineGuide)
