/*
 * Keeps the player record in memory and saves the whole of it as one text after most changes.
 * InitData has to come before the other calls, because it replaces the record with the stored one,
 * clamped and repaired, or with a new one. A typical setter changes a field, calls FlushToStorage
 * and, for some values, dispatches an event. The getters create no missing maps; they answer with
 * a default instead. Transaction holds back the saves of the calls made inside it, so that they
 * end in a single write.
 */
#include "game/player/PlayerMan.h"

#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Saturating.h"
#include "game/frame/AudioPlayer.h"
#include "game/frame/Clock.h"
#include "game/frame/DiamondsUpdate.h"
#include "game/frame/TTEventDispatcher.h"
#include "game/services/AnalyseManager.h"

#include <algorithm>

namespace {

// A parse error without the text around it: the stored text holds the account token.
std::string WithoutQuotedText(const std::string& error) {
    // Cuts the message where the parser begins to quote its input: "invalid literal; last read:
    // 'abc'" becomes "invalid literal". A message without that marker is returned unchanged.
    const size_t cut = error.find("; last read");
    return cut == std::string::npos ? error : error.substr(0, cut);
}

void Dispatch(const char* eventType) { TTEventDispatcher::Instance()->DispatchEvent(eventType); }

}  // namespace

// ---- set-up and storage ---------------------------------------------------------------------------

void PlayerMan::InitData() {
    // A second call does nothing, so changes made since the first load are not replaced by the
    // stored text.
    if (inited) return;
    inited = true;
    // A record the store holds as anything but text (a blob, a number) is unreadable, not absent: it is
    // kept aside like any other, never silently overwritten by the first change.
    if (Prefs::HasKey(PLAYER_KEY) && !Prefs::HoldsText(PLAYER_KEY)) {
        // The copy is made while the argument is evaluated, so it has finished before StartAfresh
        // can write to PLAYER_KEY.
        StartAfresh(Prefs::CopyKey(PLAYER_KEY, PLAYER_BACKUP_KEY), "stored as another type than text");
        return;
    }
    const std::string text = Prefs::GetString(PLAYER_KEY, "");
    if (text.empty()) {
        // Until that change the record exists in memory only, so a player who quits before it gets
        // a new createDt and a new unlimited energy period at the next start.
        player = PlayerInfo::CreateDefault();   // written by the first change
        return;
    }
    PlayerInfo stored;
    std::vector<std::string> damaged;
    std::string error;
    // False means that the text as a whole could not be read. Single fields that fail are listed
    // in `damaged` and do not fail the call.
    if (!FromJsonTextEachField(text, stored, damaged, &error)) {
        StartAfresh(Prefs::SetString(PLAYER_BACKUP_KEY, text),
                    std::to_string(text.size()) + " bytes: " + WithoutQuotedText(error));
        return;
    }
    // A damaged field costs that field only: it keeps its default, the rest of the record is kept.
    for (const std::string& field : damaged)
        Log::Warning("player record: field " + WithoutQuotedText(field) + "; it takes its default");
    // Both steps work on the local record before it becomes `player`, so no getter sees unclamped
    // values or missing maps that FixPlayer fills. Neither step saves: the corrected values reach
    // the store with the next change, and until then each start corrects them again.
    ClampPlayer(stored);
    FixPlayer(stored);
    player = std::move(stored);
}

// `kept` tells whether the old content reached PLAYER_BACKUP_KEY; it selects the log text and
// decides whether the new record is saved at once. When it is false, the old content is still held
// only under PLAYER_KEY, so that key is not written here.
void PlayerMan::StartAfresh(bool kept, const std::string& why) {
    Log::Error("player record unreadable (" + why + ")" +
               (kept ? "; kept under " + PLAYER_BACKUP_KEY + ", starting a new record"
                     : "; could not keep it, starting a new record"));
    player = PlayerInfo::CreateDefault();
    if (kept) FlushToStorage();   // only once the old record is safe
}

void PlayerMan::ClampPlayer(PlayerInfo& p) {
    // Values no operation of the game produces, from an edited or damaged store: into their range, so
    // the player can always advance and no time difference overflows. (Balances and counts may be
    // negative; their sums saturate.)
    auto atLeast = [](const char* field, auto& value, auto least) {
        if (value >= least) return;
        Log::Warning(std::string("player record: field ") + field + " was " + std::to_string(value) +
                     ", raised to " + std::to_string(least));
        value = least;
    };
    auto within = [](const char* field, auto& value, auto least, auto most) {
        // Both limits are themselves allowed. With 1 and 1,000,000 as limits, 0 becomes 1,
        // 2,000,000 becomes 1,000,000, and 1,000,000 stays as it is without a warning.
        if (value >= least && value <= most) return;
        const auto clamped = value < least ? least : most;
        Log::Warning(std::string("player record: field ") + field + " was " + std::to_string(value) +
                     ", set to " + std::to_string(clamped));
        value = clamped;
    };
    constexpr int32_t kMaxLevel = 1'000'000;
    constexpr int64_t kLatestTime = 253'402'300'799'999;   // the end of the year 9999, in ms
    within("level", p.level, 1, kMaxLevel);
    within("createDt", p.createDt, int64_t{0}, kLatestTime);
    within("lastClaimDailyBonusTime", p.lastClaimDailyBonusTime, int64_t{0}, kLatestTime);
    within("unlimitedEnergyEndTime", p.unlimitedEnergyEndTime, int64_t{0}, kLatestTime);
    within("lastAddEnergyTime", p.lastAddEnergyTime, int64_t{0}, kLatestTime);
    // Item counts have a floor but no ceiling: -2 becomes 0, while a very large count is kept,
    // since the addition in AddItem saturates.
    if (p.itemMap)
        for (auto& [type, count] : *p.itemMap) atLeast("itemMap", count, 0);
    if (p.stageLevelMap)
        for (auto& [type, level] : *p.stageLevelMap) within("stageLevelMap", level, 1, kMaxLevel);
    if (p.skinTimeMap)
        for (auto& [kind, times] : *p.skinTimeMap)
            for (auto& [id, time] : times) within("skinTimeMap", time, int64_t{0}, kLatestTime);
}

// Inside a Transaction this only marks the record as changed, so true then means postponed, not
// written. Outside one, the result is that of the store.
bool PlayerMan::FlushToStorage() {
    if (transactionDepth_ > 0) {
        transactionDirty_ = true;
        return true;
    }
    return Prefs::SetString(PLAYER_KEY, ToJsonText(player));
}

// Calls may nest, and only the outermost one, which brings the depth back to 0, writes. Two
// AddItem calls inside one Transaction mark the record twice but cause one write; if nothing asked
// for a save, there is none. Events are not held back: listeners run at once, before the record
// has been written.
void PlayerMan::Transaction(const std::function<void()>& changes) {
    ++transactionDepth_;
    if (changes) changes();
    if (--transactionDepth_ > 0 || !transactionDirty_) return;
    // Cleared with the depth already at 0, so the flush below really writes and the next
    // transaction starts unmarked.
    transactionDirty_ = false;
    FlushToStorage();
}

void PlayerMan::FixPlayer(PlayerInfo& p) {
    // Records of earlier versions may lack whole maps the operations rely on.
    if (!p.itemUseDict) p.itemUseDict.emplace();
    if (!p.itemMap) p.itemMap.emplace();
    if (!p.allSkinMap)
        p.allSkinMap = std::map<ItemType, IntKeyMap<bool>>{
            {ItemType_SKIN, {{1, true}}}, {ItemType_EGG_SKIN, {{1, true}}}, {ItemType_WALL_SKIN, {{1, true}}}};
    if (!p.currentSkinMap)
        p.currentSkinMap = std::map<ItemType, int32_t>{{ItemType_SKIN, 1}, {ItemType_EGG_SKIN, 1}, {ItemType_WALL_SKIN, 1}};

    // These two lines dereference the optionals, so the maps must have been filled above.
    // try_emplace leaves an existing entry alone: a stored step-back count of 0 stays 0, while a
    // record without that entry receives 3.
    p.itemUseDict->try_emplace(ItemType_STEP_BACK);
    p.itemMap->try_emplace(ItemType_STEP_BACK, 3);
    // Maps not filled here, such as levelStarMap and likedMap, may stay unset; their getters check
    // for that and their setters create them.
    if (!p.trySkinDict) p.trySkinDict.emplace();
    if (!p.abTest) p.abTest.emplace();
    if (!p.starCountMap) p.starCountMap.emplace();
    if (!p.unlockStageMap) p.unlockStageMap.emplace();
    if (!p.stageLevelMap) p.stageLevelMap.emplace();
    if (!p.stageLevelStarMap) p.stageLevelStarMap.emplace();
}

// ---- levels -------------------------------------------------------------------------------------------

void PlayerMan::SetLevel(int level) {
    // Progress moves only forward: at level 7, both 5 and 7 return here without a save.
    // ForceSetLevel is the way to store a lower level.
    if (level <= player.level) return;
    player.level = level;
    FlushToStorage();
}

// Takes the value as given; the level range is applied only when a record is loaded, by
// ClampPlayer.
void PlayerMan::ForceSetLevel(int level) {
    player.level = level;
    FlushToStorage();
}

int PlayerMan::GetStageLevel(LevelListType type) const {
    if (!player.stageLevelMap) return 1;
    auto it = player.stageLevelMap->find(type);
    return it == player.stageLevelMap->end() ? 1 : it->second;
}

void PlayerMan::SetStageLevel(LevelListType type, int level) {
    // A list without an entry counts as level 1, so setting 1 on it stores nothing and 2 is the
    // first level that creates the entry.
    if (level <= GetStageLevel(type)) return;
    if (!player.stageLevelMap) player.stageLevelMap.emplace();
    (*player.stageLevelMap)[type] = level;
    FlushToStorage();
}

// ---- diamonds -----------------------------------------------------------------------------------------

void PlayerMan::AddDiamonds(int diamonds, const std::string&, const std::string&, int, bool hasAudio) {
    // Sound and vibration accompany gains only; a zero or negative amount is silent.
    if (diamonds >= 1 && hasAudio) {
        AudioPlayer::Instance()->PlayEffectByKey("add_diamonds");
        AudioPlayer::Instance()->VibrateShort();
    }
    player.diamonds = SaturatingAdd(player.diamonds, diamonds);
    FlushToStorage();
    // Sent after the balance has changed, so listeners that read the record see the new total. The
    // second value is the requested change, which is larger than the real one when the sum
    // saturates.
    TTEventDispatcher::Instance()->DispatchEvent("UpdateDiamonds", DiamondsUpdate(player.diamonds, diamonds));
}

// ---- items --------------------------------------------------------------------------------------------

int PlayerMan::GetItemCount(ItemType type) const {
    if (!player.itemMap) return 0;
    auto it = player.itemMap->find(type);
    return it == player.itemMap->end() ? 0 : it->second;
}

bool PlayerMan::UseItem(ItemType type) {
    const int count = GetItemCount(type);
    // A positive count proves that the map and the entry exist, which makes the dereference below
    // valid without another check.
    if (count <= 0) return false;
    (*player.itemMap)[type] = count - 1;
    FlushToStorage();
    Dispatch("UpdateItem");
    return true;
}

// A type without an entry starts from 0, so adding 3 stores 3, and adding 3 to 2 stores 5. Saving
// and the event are left to SetItem.
void PlayerMan::AddItem(ItemType type, int count) { SetItem(type, SaturatingAdd(GetItemCount(type), count)); }

void PlayerMan::SetItem(ItemType type, int count) {
    if (!player.itemMap) player.itemMap.emplace();
    (*player.itemMap)[type] = count;
    FlushToStorage();
    Dispatch("UpdateItem");
}

// The list and the level share one int key: in a list whose value is 1, level 5 is kept under
// 10005. Keys of different lists stay apart only while level ids are from 0 to 9999.
void PlayerMan::SetItemUse(ItemType type, LevelListType levelType, int levelId, bool inUse) {
    if (!player.itemUseDict) player.itemUseDict.emplace();
    (*player.itemUseDict)[type][PlayerInfo::ItemUseKey(levelType, levelId)] = inUse;
    FlushToStorage();
}

// A missing map, kind or key and a stored false all mean not unlocked. The lookup uses find
// because operator[] would add entries, which would then be saved with the record.
bool PlayerMan::IsItemUse(ItemType type, LevelListType levelType, int levelId) const {
    if (!player.itemUseDict) return false;
    auto kind = player.itemUseDict->find(type);
    if (kind == player.itemUseDict->end()) return false;
    auto it = kind->second.find(PlayerInfo::ItemUseKey(levelType, levelId));
    return it != kind->second.end() && it->second;
}

// ---- skins --------------------------------------------------------------------------------------------

bool PlayerMan::HasSkin(int id, ItemType itemType) const {
    if (!player.allSkinMap) return false;
    auto kind = player.allSkinMap->find(itemType);
    if (kind == player.allSkinMap->end()) return false;
    auto it = kind->second.find(id);
    return it != kind->second.end() && it->second;
}

void PlayerMan::SetClaimedSkin(int id, ItemType itemType) {
    if (!player.allSkinMap) player.allSkinMap.emplace();
    (*player.allSkinMap)[itemType][id] = true;
    FlushToStorage();
}

// Stores false instead of erasing the entry; HasSkin answers false either way. The skin in use is
// not changed, even when it is the one removed here.
void PlayerMan::RemoveClaimedSkin(int id, ItemType itemType) {
    if (!player.allSkinMap) player.allSkinMap.emplace();
    (*player.allSkinMap)[itemType][id] = false;
    FlushToStorage();
}

int PlayerMan::GetCurrentSkinId(ItemType itemType) const {
    if (!player.currentSkinMap) return 1;
    auto it = player.currentSkinMap->find(itemType);
    return it == player.currentSkinMap->end() ? 1 : it->second;   // the first skin is everyone's
}

void PlayerMan::SetCurrentSkinId(int id, ItemType itemType, bool notify) {
    // The contains check matters because GetCurrentSkinId answers 1 for a kind without an entry.
    // Without it, choosing skin 1 for such a kind would look like no change and would not be
    // stored.
    if (player.currentSkinMap && player.currentSkinMap->contains(itemType) && GetCurrentSkinId(itemType) == id) return;
    if (!player.currentSkinMap) player.currentSkinMap.emplace();
    (*player.currentSkinMap)[itemType] = id;
    FlushToStorage();
    if (notify) Dispatch("UpdateSkin");
}

void PlayerMan::SetTrySkinId(int skinId, ItemType type) {
    if (!player.trySkinDict) player.trySkinDict.emplace();
    (*player.trySkinDict)[type] = skinId;
    FlushToStorage();
}

// A kind without an entry gives 0, no trial, unlike GetCurrentSkinId, which falls back to skin 1.
int PlayerMan::GetTrySkinId(ItemType type) const {
    if (!player.trySkinDict) return 0;
    auto it = player.trySkinDict->find(type);
    return it == player.trySkinDict->end() ? 0 : it->second;
}

// ---- experiments --------------------------------------------------------------------------------------

std::string PlayerMan::GetRealGroup(ABTestType type) const {
    // Gives empty text when no group has been assigned, where GetGroup answers "a". This is how a
    // caller tells an unassigned player from one really placed in group "a".
    if (!player.abTest) return "";
    auto it = player.abTest->find(type);
    return it == player.abTest->end() ? "" : it->second;
}

std::string PlayerMan::GetGroup(ABTestType type) const {
    if (!player.abTest || !player.abTest->contains(type)) return "a";
    return player.abTest->at(type);
}

void PlayerMan::SetGroup(ABTestType type, const std::string& group) {
    // An empty group is ignored, so an assigned group cannot be cleared this way.
    if (group.empty()) return;
    if (!player.abTest) player.abTest.emplace();
    (*player.abTest)[type] = group;
    // Has to follow the assignment, because LogAbTestGroup reads the group back through GetGroup.
    LogAbTestGroup(type);
    FlushToStorage();
}

std::string PlayerMan::ABTestTypeName(ABTestType type) {
    switch (type) {
        case ABTestType_Level: return "Level";
        case ABTestType_ManRange: return "ManRange";
        case ABTestType_PurchaseSkin2: return "NonePurchaseSkin2";
    }
    // A value without a case above still gets a name of its own: 9 would give "None9", tracked by
    // LogAbTestGroup as "ABNone9".
    return "None" + std::to_string(static_cast<int>(type));
}

void PlayerMan::LogAbTestGroup(ABTestType type) const {
    AnalyseManager::Instance()->TrackEvent("AB" + ABTestTypeName(type), {{"group", GetGroup(type)}});
}

// ---- account ------------------------------------------------------------------------------------------

std::string PlayerMan::GetPlayerName() const {
    // An empty stored name counts as no name, so a player with id 42 is then shown as "User_42".
    if (HasPlayerName()) return *player.playerName;
    return "User_" + std::to_string(player.playerId);
}

bool PlayerMan::HasPlayerName() const { return player.playerName && !player.playerName->empty(); }

void PlayerMan::UpdatePlayerId(int id) {
    player.playerId = id;
    FlushToStorage();
}

// Replaces all four account fields in one save, so an empty argument overwrites the earlier value.
// UpdatePlayerNameOnly leaves the email, fbId and token as they are.
void PlayerMan::UpdatePlayerName(const std::string& playerName, const std::string& email, const std::string& fbId,
                                 const std::string& token) {
    player.playerName = playerName;
    player.playerEmail = email;
    player.fbId = fbId;
    player.token = token;
    Log::Debug("update player name:" + playerName);   // never the token
    FlushToStorage();
}

void PlayerMan::UpdatePlayerNameOnly(const std::string& playerName) {
    player.playerName = playerName;
    FlushToStorage();
}

// ---- daily bonus, rating, adverts ---------------------------------------------------------------------

void PlayerMan::SetLastClaimDailyBonusId(int id) {
    player.lastClaimDailyBonusId = id;
    // The time is taken here, so the id and the moment of the claim are stored by the same save.
    player.lastClaimDailyBonusTime = Clock::GetCurrentTime();
    FlushToStorage();
}

void PlayerMan::SetRated() {
    player.rated = true;
    FlushToStorage();
}

void PlayerMan::AddRewardedAdCount() {
    player.rewardedAdCount = SaturatingAdd(player.rewardedAdCount, 1);
    FlushToStorage();
}

void PlayerMan::AddInterstitialAdCount() {
    player.interstitialAdCount = SaturatingAdd(player.interstitialAdCount, 1);
    FlushToStorage();
}

// ---- carried ------------------------------------------------------------------------------------------

void PlayerMan::AddKeyCollectedLevel(int levelId) {
    if (!player.keyCollectedMap) player.keyCollectedMap.emplace();
    (*player.keyCollectedMap)[levelId] = true;
}

bool PlayerMan::IsKeyColledted(int levelId) const {
    if (!player.keyCollectedMap) return false;
    auto it = player.keyCollectedMap->find(levelId);
    return it != player.keyCollectedMap->end() && it->second;
}

void PlayerMan::AddCurrentKeyCount(int count) {
    player.currentKeyCount = SaturatingAdd(player.currentKeyCount, count);
    FlushToStorage();
}

void PlayerMan::SetCurrentKeyCount(int count) {
    player.currentKeyCount = count;
    FlushToStorage();
}

void PlayerMan::ReduceCurrentKeyCount(int count) {
    player.currentKeyCount = SaturatingSub(player.currentKeyCount, count);
    FlushToStorage();
}

void PlayerMan::AddRandomSkinCount() { AddRandomSkinCount(ItemType_SKIN); }

void PlayerMan::AddRandomSkinCount(ItemType type) {
    // Every kind other than ItemType_SKIN shares the second counter; GetRandomSkinCount makes the
    // same split.
    if (type == ItemType_SKIN)
        player.randomSkinCount = SaturatingAdd(player.randomSkinCount, 1);
    else
        player.randomSkin2Count = SaturatingAdd(player.randomSkin2Count, 1);
    FlushToStorage();
}

int PlayerMan::GetRandomSkinCount(ItemType type) const {
    return type == ItemType_SKIN ? player.randomSkinCount : player.randomSkin2Count;
}

void PlayerMan::SetSkinGuided() {
    player.skinGuided = true;
    FlushToStorage();
}

void PlayerMan::SetLastWheelTime(int time) {
    player.lastWheelTime = time;
    FlushToStorage();
}

// Stores a moment, not a duration: 43'200'000 ms is 12 hours after now. A second call starts again
// from the present and does not add to the time left.
void PlayerMan::SetSkinTime(ItemType itemType, int skinId) {
    if (!player.skinTimeMap) player.skinTimeMap.emplace();
    (*player.skinTimeMap)[itemType][skinId] = Clock::GetCurrentTime() + 43'200'000;
    FlushToStorage();
}

// Returns the stored moment in milliseconds, or 0 when there is none; comparing it with the clock
// is left to the caller.
int64_t PlayerMan::GetSkinTime(ItemType itemType, int skinId) const {
    if (!player.skinTimeMap) return 0;
    auto kind = player.skinTimeMap->find(itemType);
    if (kind == player.skinTimeMap->end()) return 0;
    auto it = kind->second.find(skinId);
    return it == kind->second.end() ? 0 : it->second;
}

int PlayerMan::GetRegisterDay() const {
    // Counts elapsed days, not midnights passed, and starts at 1: 23 hours after createDt gives 1
    // and 25 hours gives 2. A clock set a day or more before createDt gives 0 or less.
    return static_cast<int>(SaturatingSub(Clock::GetCurrentTime(), player.createDt) / Clock::kMillisPerDay) + 1;
}

int PlayerMan::CurrentDay() { return Clock::GetDayByTs(Clock::GetCurrentTime()); }

void PlayerMan::UpdateStarCount(int levelId, int star) {
    // Keeps the best result: with 2 stars stored, 1 and 2 are ignored and 3 replaces them. A first
    // result of 0 stores nothing. The separate total in starCount is not touched; AddStarCount
    // changes that.
    if (star <= GetLevelStarCount(levelId)) return;
    if (!player.levelStarMap) player.levelStarMap.emplace();
    (*player.levelStarMap)[levelId] = star;
    FlushToStorage();
}

int PlayerMan::GetLevelStarCount(int levelId) const {
    if (!player.levelStarMap) return 0;
    auto it = player.levelStarMap->find(levelId);
    return it == player.levelStarMap->end() ? 0 : it->second;
}

// Results are kept per list, so level 5 of two lists has two independent star counts.
void PlayerMan::UpdateStageStarCount(LevelListType type, int levelId, int star) {
    if (star <= GetStageLevelStarCount(type, levelId)) return;
    if (!player.stageLevelStarMap) player.stageLevelStarMap.emplace();
    (*player.stageLevelStarMap)[type][levelId] = star;
    FlushToStorage();
}

int PlayerMan::GetStageLevelStarCount(LevelListType type, int levelId) const {
    if (!player.stageLevelStarMap) return 0;
    auto kind = player.stageLevelStarMap->find(type);
    if (kind == player.stageLevelStarMap->end()) return 0;
    auto it = kind->second.find(levelId);
    return it == kind->second.end() ? 0 : it->second;
}

void PlayerMan::SetStageUnlocked(LevelListType type) {
    if (!player.unlockStageMap) player.unlockStageMap.emplace();
    (*player.unlockStageMap)[type] = true;
    FlushToStorage();
}

bool PlayerMan::IsStageUnlocked(LevelListType type) const {
    if (!player.unlockStageMap) return false;
    auto it = player.unlockStageMap->find(type);
    return it != player.unlockStageMap->end() && it->second;
}

void PlayerMan::SetClickedSkin() {
    player.clickedSkin = true;
    FlushToStorage();
}

void PlayerMan::SetEggClickedSkin() {
    player.clickedEggSkin = true;
    FlushToStorage();
}

void PlayerMan::SetBalloonClickedSkin() {
    player.clickedBalloonSkin = true;
    FlushToStorage();
}

void PlayerMan::DisableShow3StarTips(bool disable) {
    player.disable3StarTips = disable;
    FlushToStorage();
}

void PlayerMan::SetLiked(int id) {
    if (!player.likedMap) player.likedMap.emplace();
    (*player.likedMap)[id] = true;
    FlushToStorage();
}

bool PlayerMan::IsLiked(int id) const {
    if (!player.likedMap) return false;
    auto it = player.likedMap->find(id);
    return it != player.likedMap->end() && it->second;
}

void PlayerMan::SetPlayedChallenge(int id) {
    // The challenges are kept in a vector, which does not prevent duplicates itself, so a known id
    // has to be stopped here.
    if (IsPlayedChallenge(id)) return;
    if (!player.playedChallengeList) player.playedChallengeList.emplace();
    player.playedChallengeList->push_back(id);
    FlushToStorage();
}

bool PlayerMan::IsPlayedChallenge(int id) const {
    return player.playedChallengeList &&
           std::find(player.playedChallengeList->begin(), player.playedChallengeList->end(), id) !=
               player.playedChallengeList->end();
}

void PlayerMan::ClaimBindFBReward() {
    player.clamedBindFBReward = true;
    FlushToStorage();
}

void PlayerMan::SetDarkMode(bool dark) {
    // Saves and sends the event even when the value is unchanged, unlike SetCurrentSkinId, which
    // returns early.
    player.darkMode = dark;
    FlushToStorage();
    Dispatch("UpdateDarkMode");
}

void PlayerMan::AddStarCount(int count) {
    player.starCount = SaturatingAdd(player.starCount, count);
    FlushToStorage();
}

void PlayerMan::SetShowedMultiLineGuide() {
    player.showedMultiLineGuide = true;
    FlushToStorage();
}

void PlayerMan::AddEnergyCount(int count) {
    // The sum is not held to Constant::MaxEnergy, and a negative count lowers the energy.
    player.energyCount = SaturatingAdd(player.energyCount, count);
    FlushToStorage();
}

int64_t PlayerMan::GetUnlimitedEnergyTime() const {
    // Milliseconds left; zero or a negative result means that the period is over or was never
    // granted.
    return SaturatingSub(player.unlimitedEnergyEndTime, Clock::GetCurrentTime());
}

void PlayerMan::AddUnlimtedEnergyTime(int seconds) {
    const int64_t now = Clock::GetCurrentTime();
    // A running period is extended, an expired one starts from now: with 60 seconds left, adding
    // 30 gives 90, while after expiry it gives 30 from the present, not from the old end.
    const int64_t from = player.unlimitedEnergyEndTime < now ? now : player.unlimitedEnergyEndTime;
    player.unlimitedEnergyEndTime = SaturatingAdd(from, int64_t{seconds} * 1000);
    FlushToStorage();
}

void PlayerMan::SetLastAddEnergyTime() {
    // AddEnergyCount does not set this time, so the two calls are independent.
    player.lastAddEnergyTime = Clock::GetCurrentTime();
    FlushToStorage();
}
