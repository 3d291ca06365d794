#pragma once
// Reads every configuration table once at start-up and answers lookups on them for the whole run.
// Records handed out are the tables' own objects (a pointer into the table, null when absent): a
// caller that changes one changes the table. They stay valid until the next Reload; SetLevelConfig
// may move the level entries when it appends.
#include "engine/platform/Json.h"
#include "engine/resources/Resources.h"
#include "game/config/AppConstant.h"
#include "game/config/BallConfig.h"
#include "game/config/DailyBonusConfig.h"
#include "game/config/ElementConfig.h"
#include "game/config/ElementDetailConfig.h"
#include "game/config/LevelConfig.h"
#include "game/config/PropConfig.h"
#include "game/config/ServerConfig.h"
#include "game/config/SkinConfig.h"
#include "game/config/StoreConfig.h"
#include "engine/core/SceneSingleton.h"

#include <map>
#include <string>
#include <vector>

class ConfigMan : public SceneSingleton<ConfigMan> {
public:
    // Table names under AppConstant::GamePrefix.
    static inline const std::string LEVEL_CONFIG = "Config/LevelConfigs";
    static inline const std::string SKIN_CONFIGS = "Config/SkinConfigs";
    static inline const std::string SKIN_2_CONFIGS = "Config/SkinConfigs_2";
    static inline const std::string STORE_CONFIGS = "Config/StoreConfigs";
    static inline const std::string ELEMENT_CONFIGS = "Config/ElementConfigs";
    static inline const std::string SERVER_CONFIGS = "Config/ServerConfigs";
    static inline const std::string DAILY_BONUS_CONFIGS = "Config/DailyBonusConfigs";
    static inline const std::string WORM_DETAIL_CONFIGS = "Config/WormConfigs";
    static inline const std::string STATE_STATE_CONFIGS = "Config/StateConfigs";
    static inline const std::string ITEM_CONFIGS = "Config/ItemConfigs";
    static inline const std::string BALL_CONFIGS = "Config/BallConfigs";
    static inline const std::string ITEM_STORE_CONFIGS = "Config/StoreItemConfigs";
    static inline const std::string WHEEL_CONFIGS = "Config/WheelConfigs";  // declared, never loaded

    std::vector<LevelConfig> levelConfigs;  // the Normal list
    // The other level lists of the shared code base; no table fills them.
    std::vector<LevelConfig> levelGirlConfigs;
    std::vector<LevelConfig> levelStoneConfigs;
    std::vector<LevelConfig> levelWaterConfigs;
    std::vector<LevelConfig> levelWaspConfigs;
    std::vector<LevelConfig> levelHiddingConfigs;
    std::vector<LevelConfig> levelBatConfigs;
    // Experiment-group variants of the level table: the group's own levels, and those followed by
    // the rest of the base table.
    std::map<std::string, std::vector<LevelConfig>> levelGroupConfigs;
    std::map<std::string, std::vector<LevelConfig>> levelGroupFullConfigs;
    std::vector<SkinConfig> skinConfigs;    // ItemType_SKIN, the animals
    std::vector<SkinConfig> skin2Configs;   // ItemType_EGG_SKIN, bathtubs and toilets
    std::vector<SkinConfig> skin3Configs;   // ItemType_WALL_SKIN; no table fills it
    std::vector<DailyBonusConfig> dailyBonusList;
    std::vector<StoreConfig> storeConfigList;
    std::vector<StoreConfig> storeBConfigList;  // not loaded
    std::vector<StoreConfig> storeCConfigList;  // not loaded
    std::vector<ElementConfig> elementConfigs;
    std::vector<ElementDetailConfig> wormDetailConfigs;  // the level editor's pieces
    std::vector<BrickStateConfig> brickStateConfigs;
    ServerConfig serverConfig;
    std::vector<PropConfig> itemConfigs;
    std::vector<BallConfig> ballConfigs;
    std::vector<StoreConfig> itemStoreConfigs;  // the shop's item page

    // (Re)loads every table and drops SetLevelConfig edits. A missing or invalid table is a broken
    // installation: false, the tables left as they were, and ReloadError() (also logged) names the file.
    bool Reload();
    const std::string& ReloadError() const { return reloadError; }

    // Reads the table GamePrefix + `config` into `out`; false with `error` naming the file.
    template <class T>
    static bool loadConfig(const std::string& config, T& out, std::string* error = nullptr);

    // The table of a level list (Girl..Bat have their own); a group without a table gives the base one.
    std::vector<LevelConfig>& GetLevelConfigs(LevelListType type, const std::string& group);
    std::vector<LevelConfig>& GetFullLevelConfigs(LevelListType type, const std::string& group);
    // By position id - 1 of the full table, not by the `id` field.
    LevelConfig* GetLevelConfig(int id, LevelListType type, const std::string& group);
    // The id of the last level of group "a", or 1 when there is none.
    int GetMaxLevel(LevelListType type);
    // Replaces the entry with the same id, or renumbers the record to count + 1 and appends it.
    void SetLevelConfig(LevelConfig levelConfig, LevelListType type, const std::string& group);

    std::vector<SkinConfig>& GetSkinConfigs(int itemType);
    // By position id - 1; null outside 1..count.
    SkinConfig* GetSkinConfig(int id);
    SkinConfig* GetSkinConfig(int id, int itemType);

    DailyBonusConfig* GetDailyBonusConfig(int id);
    DailyBonusConfig* GetMaxDailyBonus();  // the final day; null when the table is empty

    std::vector<StoreConfig>& GetStoreConfigList(const std::string& group);
    std::vector<StoreConfig>& GetStoreItemConfigList();

    PropConfig* GetPropItemConfig(int type);
    ElementConfig* GetElementConfig(int id);
    ElementDetailConfig* GetElementDetailConfig(int id);
    ElementDetailConfig* GetElementDetailConfigByType(int type);
    std::vector<ElementDetailConfig> GetProductionElementDetails() const;
    BrickStateConfig* GetBrickStateConfig(int id);
    BrickStateConfig* GetMaxStateConfig();  // null when the table is empty
    BallConfig* GetBallConfig(int type);
    // No table of this game holds brick details.
    BrickDetailConfig* GetBrickDetailConfig(int) { return nullptr; }
    BrickDetailConfig* GetBrickDetailConfig(int, bool) { return nullptr; }
    std::vector<BrickDetailConfig> GetCommonBrickConfigs() const { return {}; }

    // The record of AppConstant::ServerType (Release for any unknown value).
    const ServerHttpConfig& GetServerHttpConfig() const;

private:
    std::string reloadError;
};

// Values a table may hold by type but not by meaning; the first one found, or "".
std::string TableProblem(const std::vector<LevelConfig>& levels);   // hint points far off the board
std::string TableProblem(const std::vector<PropConfig>& items);     // types that are no item
std::string TableProblem(const std::vector<DailyBonusConfig>& bonuses);
template <class T>
std::string TableProblem(const T&) {
    return {};
}

template <class T>
bool ConfigMan::loadConfig(const std::string& config, T& out, std::string* error) {
    const std::string path = AppConstant::GamePrefix + config;
    const std::optional<std::string> text = Resources::LoadText(path);
    std::string reason;
    if (!text) {
        reason = "is missing";
    } else if (std::string parseError; !FromJsonText(*text, out, &parseError)) {
        // The reader's message may quote the text it stopped at: not for the table of server secrets.
        reason = config == SERVER_CONFIGS ? "is not a valid table" : "is not a valid table: " + parseError;
    } else if (std::string problem = TableProblem(out); !problem.empty()) {
        reason = "is not a valid table: " + problem;
    } else {
        return true;
    }
    if (error) *error = "the table " + path + ".json " + reason;
    return false;
}
