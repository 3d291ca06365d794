/*
 * Builds the record of a new player from one clock reading, which serves both as creation time and
 * as the start of the unlimited energy. Fields not set here, such as the name and token, stay
 * unset.
 */
#include "game/player/PlayerInfo.h"

#include "game/config/Constant.h"
#include "game/frame/Clock.h"

PlayerInfo PlayerInfo::CreateDefault() {
    PlayerInfo p;
    p.level = 1;
    p.diamonds = 0;
    p.createDt = Clock::GetCurrentTime();
    p.itemMap = std::map<ItemType, int32_t>{{ItemType_HINT, 1}, {ItemType_STEP_BACK, 3}};
    p.allSkinMap = std::map<ItemType, IntKeyMap<bool>>{
        {ItemType_SKIN, {{1, true}}}, {ItemType_EGG_SKIN, {{1, true}}}, {ItemType_WALL_SKIN, {{1, true}}}};
    // An emplaced map is present but has no entries, which differs from an unset optional.
    p.skinTimeMap.emplace();
    p.currentSkinMap = std::map<ItemType, int32_t>{{ItemType_SKIN, 1}, {ItemType_EGG_SKIN, 1}, {ItemType_WALL_SKIN, 1}};
    p.levelCountMap.emplace();
    p.starCountMap.emplace();
    p.abTest.emplace();
    p.likedMap.emplace();
    p.playedChallengeList.emplace();
    p.itemUseDict = std::map<ItemType, IntKeyMap<bool>>{{ItemType_HINT, {{ItemUseKey(LevelListType_Normal, 1), true}}},
                                                        {ItemType_STEP_BACK, {}}};
    p.levelStarMap.emplace();
    p.energyCount = Constant::MaxEnergy;
    // Widened before the multiplication: above 2,147,483 seconds the milliseconds would no longer
    // fit 32 bits.
    p.unlimitedEnergyEndTime = p.createDt + int64_t{Constant::UnlimitedEnergyTimeInSecs} * 1000;
    p.trySkinDict.emplace();
    p.unlockStageMap.emplace();
    p.stageLevelMap.emplace();
    p.stageLevelStarMap.emplace();
    return p;
}
