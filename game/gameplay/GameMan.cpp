/*
 * Carries the run's progress between scenes. A finished level comes in through OnLevelWon or
 * OnLevelFailed, is stored in levelConfig and booked from there, and currentLevel_ names the level
 * the next game scene plays. The normal list keeps its progress in PlayerMan's level, the other
 * lists in a stage level per list, so the bookings branch on IsStageLevel. The reward draws go
 * through the replaceable `random` member, so a fixed source gives fixed rewards. Screens are
 * looked up through Seam at the moment of use, and a null result takes a path that lets the flow
 * go on.
 */
#include "game/gameplay/GameMan.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Seam.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/platform/Saturating.h"
#include "engine/platform/Settings.h"
#include "game/config/ConfigMan.h"
#include "game/frame/Clock.h"
#include "game/frame/HttpManager.h"
#include "game/gameplay/EconomyScreens.h"
#include "game/gameplay/PlayScreens.h"
#include "game/online/LevelMan.h"
#include "game/player/PlayerMan.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyseManager.h"
#include "game/services/RateManager.h"
#include "game/services/RemoteConfigManager.h"

#include <cstdio>

// Read once, at construction; DoSave appends a slash and the list's path to it.
GameMan::GameMan() : SERVER_URL(Settings::Get("authoring_server_url")) {}

// ---- level flow -----------------------------------------------------------------------------------------

int GameMan::GetUnlockLevel() const {
    // GameWin hands PlayerMan the won id plus one, so the frontier is the level still to be won,
    // not the last one won.
    PlayerMan* player = PlayerMan::Instance();
    return IsStageLevel() ? player->GetStageLevel(levelListType) : player->GetLevel();
}

// Part of the analytics event names: a retry is "LevelRefresh" in the normal list and
// "DivingLevelRefresh" in the water list. Changing a string here splits that event's statistics.
std::string GameMan::GetStageNamePrefix() const {
    switch (levelListType) {
        case LevelListType_Girl: return "Girl";
        case LevelListType_Stone: return "Stone";
        case LevelListType_Water: return "Diving";
        case LevelListType_Wasp: return "Queue";
        case LevelListType_Hidding: return "Hidding";
        case LevelListType_Bat: return "Bat";
        default: return "";
    }
}

void GameMan::Track(const std::string& name, int levelId) {
    AnalyseManager::Instance()->TrackEvent(name, {{"id", std::to_string(levelId)}});
}

namespace {
// The level being played; before any level the one about to start.
int PlayedId(const std::optional<LevelConfig>& config, int current) { return config ? config->id : current; }
}  // namespace

void GameMan::GameWin() {
    successCount += 1;
    failCount = 0;
    // Taken before currentLevel_ moves on: without a levelConfig the id comes from currentLevel_,
    // and the event must name the level won. Winning level 12 records 13 but tracks 12.
    const int id = PlayedId(levelConfig, currentLevel_);
    PlayerMan* player = PlayerMan::Instance();
    if (!IsStageLevel()) {
        player->SetLevel(id + 1);
        // Read back from the record instead of computed, so the next level agrees with what
        // PlayerMan holds.
        currentLevel_ = player->GetLevel();
        Track("LevelWin", id);
    } else {
        player->SetStageLevel(levelListType, id + 1);
        currentLevel_ = player->GetStageLevel(levelListType);
        Track(GetStageNamePrefix() + "LevelWin", id);
    }
}

// Moves only currentLevel_; the player record stays at its frontier and no event is sent. The
// saturating add stops at the largest int instead of overflowing.
void GameMan::GameWinWithReplay() {
    successCount += 1;
    failCount = 0;
    currentLevel_ = SaturatingAdd(currentLevel_, 1);
}

// Leaves currentLevel_ alone, so loading the scene again plays the same level.
void GameMan::GameOver() {
    failCount += 1;
    Track("LevelLost", PlayedId(levelConfig, currentLevel_));
}

void GameMan::OnRefresh() {
    failCount += 1;
    Track(GetStageNamePrefix() + "LevelRefresh", PlayedId(levelConfig, currentLevel_));
}

void GameMan::SkipLevel() {
    if (LevelMan::Instance()->playingChallenge) {
        // A server level: the skip moves on in its list; the table's level stays.
        failCount = 0;
        LevelMan::Instance()->EnterNextLevel();
        LoadGameScene();
        return;
    }
    // As in GameWin, fixed before the record and currentLevel_ change. A skip books progress like
    // a win but does not raise successCount.
    const int id = PlayedId(levelConfig, currentLevel_);
    PlayerMan* player = PlayerMan::Instance();
    if (!IsStageLevel()) {
        failCount = 0;
        Track("SkipLevel", id);
        player->SetLevel(id + 1);
        currentLevel_ = player->GetLevel();
    } else {
        Track(GetStageNamePrefix() + "SkipLevel", id);
        player->SetStageLevel(levelListType, id + 1);
        currentLevel_ = player->GetStageLevel(levelListType);
    }
    EnterNextLevel();
}

void GameMan::LoadGameScene() {
    SceneManager::LoadScene("GameScene");   // the scene plays CurrentLevel()
}

void GameMan::PlayLevel(int id) {
    RequestLevel(id);
    LoadGameScene();
}

void GameMan::EnterNextLevel() {
    // Judged by the level just played, because a win or skip has already moved currentLevel_ on.
    // With 200 as the last level, finishing 200 must bring the notice although currentLevel_ is
    // then 201.
    const int played = PlayedId(levelConfig, currentLevel_);
    if (ConfigMan::Instance()->GetMaxLevel(levelListType) != played) {
        LoadGameScene();
        return;
    }
    // The last level of the list: say so, then play on (the game scene falls back to the last level).
    Ref<GameMan> self(this);
    // The player may answer the notice much later, so the callback holds a Ref and loads the scene
    // only if this object still exists.
    auto onYes = [self] {
        if (GameMan* man = self.Get()) man->LoadGameScene();
    };
    if (PlayScreens* screens = Seam<PlayScreens>::Get()) {
        screens->ShowNotice("all_completed", onYes);
    } else {
        Log::Info("notice:all_completed");
        // With no screen to confirm the notice, the flow continues at once; otherwise play would
        // stop here.
        onYes();
    }
}

// Only sets the state; the caller loads the scene. currentLevel_ and the player record are not
// touched.
void GameMan::TryLevel(const LevelConfig& c) {
    tryLevel = true;
    levelConfig = c;
}

void GameMan::SetLastDrawPos(Vec2 start, Vec2 end, int levelId) {
    lastDrawConfig.ok = true;
    lastDrawConfig.start = start;
    lastDrawConfig.end = end;
    lastDrawConfig.levelId = levelId;
}

bool GameMan::IsAllLevelFinished() const {
    // Strictly less, because the record holds the next level: with 100 levels, a record of 100
    // still has one to win and 101 has none. The normal list counts here, whatever list is being
    // played.
    return ConfigMan::Instance()->GetMaxLevel(LevelListType_Normal) < PlayerMan::Instance()->GetLevel();
}

void GameMan::OnLevelWon(const LevelConfig& played) {
    // Must come first, since GameWin reads the id from levelConfig. With the frontier at 8,
    // winning 8 books progress, while winning 5 goes to GameWinWithReplay.
    levelConfig = played;
    if (tryLevel) return;   // a try-out books nothing
    if (played.id == GetUnlockLevel())
        GameWin();
    else
        GameWinWithReplay();
}

void GameMan::OnLevelFailed(const LevelConfig& played) {
    levelConfig = played;
    GameOver();
}

// ---- rewards --------------------------------------------------------------------------------------------

int GameMan::GetRandomCfg(std::span<const Constant::OddsRow> possibilityCfg) const {
    return Constant::DrawFromOdds(possibilityCfg, random);
}

// The result points into the caller's list, so it is valid only as long as that list is not
// resized.
SkinConfig* GameMan::GetRandomSkinCfg(std::vector<SkinConfig>& skinList, ItemType itemType) const {
    std::vector<SkinConfig*> left;
    PlayerMan* player = PlayerMan::Instance();
    for (SkinConfig& skin : skinList)
        if (!player->HasSkin(skin.id, itemType) && skin.type != SkinRewardType_Reward) left.push_back(&skin);
    // Needed before the draw: an empty list would ask for a number from 0 to -1.
    if (left.empty()) return nullptr;
    SkinConfig* picked = left[random(0, static_cast<int>(left.size()) - 1)];
    picked->itemType = itemType;
    return picked;
}

SkinConfig* GameMan::GetAllRandomSkinConfig() const {
    ConfigMan* config = ConfigMan::Instance();
    // 50 of the 100 values pass, so each kind comes first half the time. The lambdas delay the
    // second draw: the other list is tried only when the first has nothing left, and null means
    // both are used up.
    const bool bathroomFirst = random(0, 99) >= 50;
    auto animals = [&] { return GetRandomSkinCfg(config->skinConfigs, ItemType_SKIN); };
    auto bathrooms = [&] { return GetRandomSkinCfg(config->skin2Configs, ItemType_EGG_SKIN); };
    SkinConfig* first = bathroomFirst ? bathrooms() : animals();
    return first ? first : (bathroomFirst ? animals() : bathrooms());
}

SkinConfig* GameMan::GetRandomSkinConfig() const {
    return GetRandomSkinCfg(ConfigMan::Instance()->skinConfigs, ItemType_SKIN);
}

// Uses the same filter as GetRandomSkinCfg, so it is true exactly when that finds nothing to draw.
// An empty list counts as unlocked.
bool GameMan::IsSkinAllUnlocked(const std::vector<SkinConfig>& skinList, ItemType itemType) const {
    PlayerMan* player = PlayerMan::Instance();
    for (const SkinConfig& skin : skinList)
        if (skin.type != SkinRewardType_Reward && !player->HasSkin(skin.id, itemType)) return false;
    return true;
}

bool GameMan::ShowNewSkin(int levelId, Action end) {
    // Has to run after GameWin has booked the level: for level 12 the record must stand at 13.
    // Replaying 12 later, with the record at 30, offers nothing. On false, `end` has not been run
    // and the caller must go on by itself.
    if (levelId % 6 != 0 || PlayerMan::Instance()->GetLevel() != levelId + 1) return false;
    SkinConfig* skin = GetAllRandomSkinConfig();
    SkinScreens* skins = Seam<SkinScreens>::Get();
    if (!skin || !skins) return false;
    skins->PopFreeSkin(*skin, std::move(end));
    return true;
}

std::string GameMan::GetItemName(ItemType type) {
    switch (type) {
        case ItemType_SKIN: return "Bird";
        case ItemType_EGG_SKIN: return "Egg";
        case ItemType_WALL_SKIN: return "Wall";
        default: return "None";
    }
}

Color GameMan::GetWallColor() const {
    const int id = PlayerMan::Instance()->GetCurrentSkinId(ItemType_EGG_SKIN);
    SkinConfig* skin = ConfigMan::Instance()->GetSkinConfig(id, ItemType_EGG_SKIN);
    return skin ? skin->GetColor() : Constant::DefaultWallColor;
}

// The order matters: RandomBox holds back the first two entries, the skin (or its substitute hint)
// and the hint. The seven diamond rewards add up to between 25 and 42.
std::vector<BoxConfig> GameMan::GetBoxRewards() const {
    std::vector<BoxConfig> rewards;
    if (SkinConfig* skin = GetAllRandomSkinConfig())
        rewards.push_back({1, skin->itemType, *skin});
    else
        rewards.push_back({1, ItemType_HINT, std::nullopt});
    rewards.push_back({1, ItemType_HINT, std::nullopt});
    for (int i = 0; i < 2; ++i) rewards.push_back({random(10, 11), ItemType_DIAMOND, std::nullopt});
    for (int i = 0; i < 5; ++i) rewards.push_back({random(1, 4), ItemType_DIAMOND, std::nullopt});
    return rewards;
}

// Removes the drawn reward from boxConfigs so it cannot come twice. Counting opened chests in
// unlockBoxCount and refilling the set are left to the caller.
std::optional<BoxConfig> GameMan::RandomBox() {
    const int n = static_cast<int>(boxConfigs.size());
    if (n == 0) return std::nullopt;
    int i = random(0, n - 1);
    if (unlockBoxCount < 3) {
        // The first three chests of a set never give the two entries kept at the front.
        if (n > 2) i = random(2, n - 1);
    } else if (unlockBoxCount <= 5 && i == 0) {
        // For the fourth to sixth chest, a drawn front entry is drawn again in 80 of 100 cases,
        // and the second draw may hit it once more. With six rewards left its chance falls from 1
        // in 6 to 1 in 18.
        if (random(0, 99) < 80) i = random(0, n - 1);
    }
    BoxConfig box = boxConfigs[i];
    boxConfigs.erase(boxConfigs.begin() + i);
    return box;
}

// ---- daily bonus ----------------------------------------------------------------------------------------

int64_t GameMan::GetDailyBonusLeftTimeSec() const {
    // Times are in milliseconds, the result in seconds: an hour after the claim gives 86,400 -
    // 3,600 = 82,800. The division drops fractions, so the last second before the limit already
    // gives 0.
    const int64_t elapsed = SaturatingSub(Clock::GetCurrentTime(), PlayerMan::Instance()->player.lastClaimDailyBonusTime);
    if (elapsed < 86'401'000) return 86'400 - elapsed / 1000;
    return 0;
}

bool GameMan::CanClaimDailyBonus() const {
    PlayerMan* player = PlayerMan::Instance();
    if (player->GetLevel() <= 3) return false;
    const DailyBonusConfig* last = ConfigMan::Instance()->GetMaxDailyBonus();
    // The bonuses are a finite series: once the last id is claimed, none becomes due again.
    if (!last || player->player.lastClaimDailyBonusId >= last->id) return false;
    return GetDailyBonusLeftTimeSec() <= 0;
}

void GameMan::CheckDailyBonus(Action endAction) {
    if (CanClaimDailyBonus()) {
        if (DailyBonusScreen* bonus = Seam<DailyBonusScreen>::Get()) {
            // The action now belongs to the dialog, so the return must follow; on the other paths
            // it runs below, if it is set.
            bonus->PopDailyBonus(std::move(endAction));
            return;
        }
        Log::Info("daily bonus ready; no dialog to show it");
    }
    if (endAction) endAction();
}

// ---- other ----------------------------------------------------------------------------------------------

void GameMan::ShowRate() {
    // Wins of older levels count too. The test is for equality, so a call after the third win asks
    // for nothing.
    if (successCount == 2) RateManager::Instance()->LaunchAppReview();
}

bool GameMan::IsNewCollider() const { return PlayerMan::Instance()->GetGroup(ABTestType_ManRange) == "b"; }

void GameMan::RegisterRemoteConfig() {
    // Set before the direct call below: a configuration that is already there is applied now, a
    // later one through this callback.
    RemoteConfigManager::Instance()->remoteReceivedCB = [] { GameMan::Instance()->FlushGroup(); };
    FlushGroup();
}

void GameMan::FlushGroup() {
    RemoteConfigManager* remote = RemoteConfigManager::Instance();
    if (remote->IsRemoteConfigReady()) {
        const std::string group = remote->GetRemoteConfig("lv");
        PlayerMan* player = PlayerMan::Instance();
        // An empty remote value keeps the present group, and an unchanged one is not written
        // again.
        if (!group.empty() && group != player->GetRealGroup(ABTestType_Level)) player->SetGroup(ABTestType_Level, group);
    }
    // Applied whether or not the remote configuration is ready; the same number is in
    // GetAdsInterval.
    AdsManager::Instance()->SetAdInterval(40);
}

// ---- level-table upload ---------------------------------------------------------------------------------

std::string GameMan::SaveUrlOf(LevelListType type) {
    switch (type) {
        case LevelListType_Normal: return "save_supply_area";
        case LevelListType_Girl: return "save_supply_area_girl";
        case LevelListType_Stone: return "save_supply_area_stone";
        case LevelListType_Water: return "save_supply_area_water";
        case LevelListType_Wasp: return "save_supply_area_wasp";
        case LevelListType_Hidding: return "save_supply_area_hidding";
        case LevelListType_Bat: return "save_supply_area_bat";
    }
    return "";
}

void GameMan::SaveLevelConfig(const LevelConfig& config, LevelListType type) {
    // The table must take the level first, because DoSave uploads the whole list from ConfigMan,
    // not just this level.
    ConfigMan::Instance()->SetLevelConfig(config, type, editorGroup);
    if (type >= LevelListType_Normal && type <= LevelListType_Bat) DoSave(type, SaveUrlOf(type));
}

void GameMan::DoSave(LevelListType type, const std::string& url) {
    const std::string text = UTF8String(GetLevelConfigs(ConfigMan::Instance()->GetLevelConfigs(type, editorGroup)));
    // Captures nothing and looks up the screen when the answer arrives, so it does not depend on
    // this object still existing.
    auto done = [](bool success, const std::string& error) {
        const std::string notice = success ? "save success" : "save failed:" + error;
        if (PlayScreens* screens = Seam<PlayScreens>::Get())
            screens->ShowNoticeText(notice);
        else
            Log::Info("notice:" + notice);
    };
    HttpManager::Instance()->DoPostO(SERVER_URL + "/" + url, {{"content", text}}, done);
}

// An empty list gives "[]", and two levels give "[a,b]".
std::string GameMan::GetLevelConfigs(const std::vector<LevelConfig>& configs) {
    std::string text = "[";
    for (size_t i = 0; i < configs.size(); ++i) {
        if (i > 0) text += ",";
        text += ToJsonText(configs[i]);
    }
    return text + "]";
}

std::string GameMan::UTF8String(const std::string& input) {
    // A JSON string dump replaces every invalid sequence with U+FFFD; reading it back gives the text.
    const std::string quoted = DumpJson(Json(input));
    Json back;
    return ParseJson(quoted, back, nullptr) && back.is_string() ? back.get<std::string>() : std::string();
}
