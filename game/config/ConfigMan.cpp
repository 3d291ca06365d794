/*
 * Reads the game's JSON tables into memory and answers lookups on them. Reload must succeed before
 * the lookups have table data to work on. It parses and checks each table into a local container,
 * completes the server records from the settings, and only then moves everything into the members.
 * Lookups go one of two ways: levels and skins by position through AtPosition, the other records
 * by a field through FindFirst. Both hand out pointers into the member vectors, so callers share
 * one mutable copy.
 */
#include "game/config/ConfigMan.h"

#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "game/config/ItemType.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

// Experiment groups with a level table of their own ("Config/LevelConfigs_" + upper-case name).
// This game ships none; the mechanism stays for remote experiments.
const std::vector<std::string> kLevelGroups = {};

// The cast to unsigned char matters: toupper is undefined for a negative char, which a non-ASCII
// byte can be.
std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Addresses and the secret are deployment settings. The shipped table leaves them empty; an address a
// table does carry is kept, a secret never is.
void FillFromSettings(ServerHttpConfig& config, const char* kind) {
    if (config.url.empty()) config.url = Settings::Get("server_url");
    if (config.port.empty()) config.port = Settings::Get("server_port");
    // The warning names only the kind of server, so the secret itself stays out of the log.
    if (!config.secret.empty())
        Log::Warning(std::string("ConfigMan: ServerConfigs holds a secret for ") + kind +
                     "; it is ignored, set the server_secret setting instead");
    config.secret = Settings::Get("server_secret");
}

// Scans from the front, so the first of several matching records wins. The pointer aims into the
// vector's storage and dies when the vector reallocates.
template <class T>
T* FindFirst(std::vector<T>& list, auto matches) {
    auto it = std::find_if(list.begin(), list.end(), matches);
    return it == list.end() ? nullptr : &*it;
}

template <class T>
T* AtPosition(std::vector<T>& list, int id) {
    // Ids count from 1: with three entries, id 1 gives index 0, id 3 gives index 2, and 0 or 4
    // gives null. Testing for less than 1 first keeps a negative id from wrapping to a huge
    // size_t.
    if (id < 1 || static_cast<size_t>(id) > list.size()) return nullptr;
    return &list[static_cast<size_t>(id - 1)];
}

}  // namespace

std::string TableProblem(const std::vector<LevelConfig>& levels) {
    // Hint points are drawn as lines: a huge coordinate turns the line's maths into infinities.
    constexpr float kFar = 1000;
    // The negated comparison also catches NaN, which fails every <= test; a coordinate of exactly
    // 1000 passes. The index in the message counts from 0.
    for (size_t i = 0; i < levels.size(); ++i)
        for (const LineHint& hint : levels[i].lineHints)
            for (const PointPos& p : hint.points)
                if (!(std::fabs(p.x) <= kFar && std::fabs(p.y) <= kFar))
                    return "[" + std::to_string(i) + "].lineHints.points: a point lies beyond 1000 from the centre";
    return {};
}

namespace {
// Shared by the tables whose records carry a plain int `type`. A value passes when the ItemType
// enum has a name for it, so 17 is accepted and 5 is reported.
template <class Entries>
std::string ItemTypeProblem(const Entries& entries) {
    for (size_t i = 0; i < entries.size(); ++i)
        if (!JsonEnumName(static_cast<ItemType>(entries[i].type)))
            return "[" + std::to_string(i) + "].type: " + std::to_string(entries[i].type) + " is no item type";
    return {};
}
}  // namespace

// As non-template overloads these are preferred to the generic TableProblem, which reports
// nothing, when loadConfig checks a table of that type.
std::string TableProblem(const std::vector<PropConfig>& items) { return ItemTypeProblem(items); }
std::string TableProblem(const std::vector<DailyBonusConfig>& bonuses) { return ItemTypeProblem(bonuses); }

bool ConfigMan::Reload() {
    // Everything is read into fresh tables first, so a broken file leaves the old ones whole.
    std::vector<LevelConfig> levels;
    std::map<std::string, std::vector<LevelConfig>> groups, fullGroups;
    std::vector<SkinConfig> skins, skins2;
    std::vector<StoreConfig> stores, itemStores;
    std::vector<ElementConfig> elements;
    ServerConfig server;
    std::vector<DailyBonusConfig> dailyBonus;
    std::vector<ElementDetailConfig> wormDetails;
    std::vector<BrickStateConfig> brickStates;
    std::vector<PropConfig> items;
    std::vector<BallConfig> balls;

    std::string error;
    bool ok = loadConfig(LEVEL_CONFIG, levels, &error);
    // With kLevelGroups empty this loop does nothing: both maps stay empty and every group name
    // falls back to the base table.
    for (const std::string& group : kLevelGroups) {
        if (!ok) break;
        std::vector<LevelConfig> own;
        ok = loadConfig(LEVEL_CONFIG + "_" + Upper(group), own, &error);
        std::vector<LevelConfig> full = own;
        // The group's levels replace the base ones position by position. With 3 own levels and 10
        // base levels, base entries 3 to 9 are appended, 10 in all. The size test keeps the start
        // iterator within the base table when the group has more levels than it.
        if (own.size() < levels.size()) full.insert(full.end(), levels.begin() + static_cast<long>(own.size()), levels.end());
        groups[group] = std::move(own);
        fullGroups[group] = std::move(full);
    }
    // Each && stops at the first failure, so `error` describes the first broken table and later
    // ones are not read.
    ok = ok && loadConfig(SKIN_CONFIGS, skins, &error) && loadConfig(SKIN_2_CONFIGS, skins2, &error) &&
         loadConfig(STORE_CONFIGS, stores, &error) && loadConfig(ELEMENT_CONFIGS, elements, &error) &&
         loadConfig(SERVER_CONFIGS, server, &error) && loadConfig(DAILY_BONUS_CONFIGS, dailyBonus, &error) &&
         loadConfig(WORM_DETAIL_CONFIGS, wormDetails, &error) &&
         loadConfig(STATE_STATE_CONFIGS, brickStates, &error) && loadConfig(ITEM_CONFIGS, items, &error) &&
         loadConfig(BALL_CONFIGS, balls, &error) && loadConfig(ITEM_STORE_CONFIGS, itemStores, &error);
    // Returning here leaves every table member untouched, as only locals have been filled so far.
    if (!ok) {
        reloadError = "Broken installation: " + error;
        Log::Error(reloadError);
        return false;
    }
    // Done on the local copy, so the records are complete before GetServerHttpConfig can return
    // them.
    FillFromSettings(server.debug, "debug");
    FillFromSettings(server.release, "release");
    FillFromSettings(server.local, "local");
    FillFromSettings(server.localprod, "localprod");

    reloadError.clear();
    levelConfigs = std::move(levels);
    levelGroupConfigs = std::move(groups);
    levelGroupFullConfigs = std::move(fullGroups);
    skinConfigs = std::move(skins);
    skin2Configs = std::move(skins2);
    storeConfigList = std::move(stores);
    elementConfigs = std::move(elements);
    serverConfig = std::move(server);
    dailyBonusList = std::move(dailyBonus);
    wormDetailConfigs = std::move(wormDetails);
    brickStateConfigs = std::move(brickStates);
    itemConfigs = std::move(items);
    ballConfigs = std::move(balls);
    itemStoreConfigs = std::move(itemStores);
    return true;
}

// For Girl to Bat the group is ignored. The result is the member itself, which is how
// SetLevelConfig edits it.
std::vector<LevelConfig>& ConfigMan::GetLevelConfigs(LevelListType type, const std::string& group) {
    switch (type) {
        case LevelListType_Girl: return levelGirlConfigs;
        case LevelListType_Stone: return levelStoneConfigs;
        case LevelListType_Water: return levelWaterConfigs;
        case LevelListType_Wasp: return levelWaspConfigs;
        case LevelListType_Hidding: return levelHiddingConfigs;
        case LevelListType_Bat: return levelBatConfigs;
        default: break;
    }
    // find is used because operator[] would insert an empty table for an unknown group.
    auto it = levelGroupConfigs.find(group);
    return it != levelGroupConfigs.end() ? it->second : levelConfigs;
}

std::vector<LevelConfig>& ConfigMan::GetFullLevelConfigs(LevelListType type, const std::string& group) {
    // The range test needs the six special lists to stay together in the enum; they have no merged
    // variant, so their own list is the full one.
    if (type >= LevelListType_Girl && type <= LevelListType_Bat) return GetLevelConfigs(type, group);
    auto it = levelGroupFullConfigs.find(group);
    return it != levelGroupFullConfigs.end() ? it->second : levelConfigs;
}

// If a group has 3 levels of its own, id 2 comes from the group and id 5 from the base table.
LevelConfig* ConfigMan::GetLevelConfig(int id, LevelListType type, const std::string& group) {
    return AtPosition(GetFullLevelConfigs(type, group), id);
}

int ConfigMan::GetMaxLevel(LevelListType type) {
    const std::vector<LevelConfig>& levels = GetFullLevelConfigs(type, "a");
    // This reads the `id` field while GetLevelConfig goes by position, so the two agree only while
    // ids run 1 to count in order.
    return levels.empty() ? 1 : levels.back().id;
}

void ConfigMan::SetLevelConfig(LevelConfig levelConfig, LevelListType type, const std::string& group) {
    std::vector<LevelConfig>& levels = GetLevelConfigs(type, group);
    if (LevelConfig* same = FindFirst(levels, [&](const LevelConfig& l) { return l.id == levelConfig.id; })) {
        *same = std::move(levelConfig);
        return;
    }
    // The id passed in is discarded: a new level 50 added to a list of 12 is stored as 13, which
    // matches its position.
    levelConfig.id = static_cast<int>(levels.size()) + 1;
    levels.push_back(std::move(levelConfig));
}

// Any type other than the wall and egg skins, even one that is no skin, gets the animal list.
std::vector<SkinConfig>& ConfigMan::GetSkinConfigs(int itemType) {
    if (itemType == ItemType_WALL_SKIN) return skin3Configs;
    if (itemType == ItemType_EGG_SKIN) return skin2Configs;
    return skinConfigs;
}

SkinConfig* ConfigMan::GetSkinConfig(int id) { return AtPosition(skinConfigs, id); }

SkinConfig* ConfigMan::GetSkinConfig(int id, int itemType) { return AtPosition(GetSkinConfigs(itemType), id); }

DailyBonusConfig* ConfigMan::GetDailyBonusConfig(int id) {
    return FindFirst(dailyBonusList, [id](const DailyBonusConfig& c) { return c.id == id; });
}

// Takes the last row without comparing ids, so it relies on the table's ascending order.
DailyBonusConfig* ConfigMan::GetMaxDailyBonus() { return dailyBonusList.empty() ? nullptr : &dailyBonusList.back(); }

// The group is ignored; every caller gets the same list.
std::vector<StoreConfig>& ConfigMan::GetStoreConfigList(const std::string&) { return storeConfigList; }

std::vector<StoreConfig>& ConfigMan::GetStoreItemConfigList() { return itemStoreConfigs; }

PropConfig* ConfigMan::GetPropItemConfig(int type) {
    return FindFirst(itemConfigs, [type](const PropConfig& c) { return c.type == type; });
}

ElementConfig* ConfigMan::GetElementConfig(int id) {
    return FindFirst(elementConfigs, [id](const ElementConfig& c) { return c.id == id; });
}

ElementDetailConfig* ConfigMan::GetElementDetailConfig(int id) {
    return FindFirst(wormDetailConfigs, [id](const ElementDetailConfig& c) { return c.id == id; });
}

// Several pieces may share a type; the earliest in the table is returned.
ElementDetailConfig* ConfigMan::GetElementDetailConfigByType(int type) {
    return FindFirst(wormDetailConfigs, [type](const ElementDetailConfig& c) { return c.type == type; });
}

// Returns copies in table order, so changing them leaves the table alone, unlike the pointer
// lookups.
std::vector<ElementDetailConfig> ConfigMan::GetProductionElementDetails() const {
    std::vector<ElementDetailConfig> production;
    std::copy_if(wormDetailConfigs.begin(), wormDetailConfigs.end(), std::back_inserter(production),
                 [](const ElementDetailConfig& c) { return c.production; });
    return production;
}

BrickStateConfig* ConfigMan::GetBrickStateConfig(int id) {
    return FindFirst(brickStateConfigs, [id](const BrickStateConfig& c) { return c.id == id; });
}

// Relies on the highest state being the last row.
BrickStateConfig* ConfigMan::GetMaxStateConfig() {
    return brickStateConfigs.empty() ? nullptr : &brickStateConfigs.back();
}

BallConfig* ConfigMan::GetBallConfig(int type) {
    return FindFirst(ballConfigs, [type](const BallConfig& c) { return c.type == type; });
}

// The reference is to a member that Reload assigns over, so a held reference shows the new values
// afterwards.
const ServerHttpConfig& ConfigMan::GetServerHttpConfig() const {
    switch (AppConstant::ServerType) {
        case ServerType_Debug: return serverConfig.debug;
        case ServerType_Local: return serverConfig.local;
        case ServerType_LocalProd: return serverConfig.localprod;
        default: return serverConfig.release;
    }
}
