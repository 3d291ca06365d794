#pragma once
// The state of play carried between scenes for the whole run: which list and level come next, the
// level the game scene plays, wins and failures, the try-out flag and the chest set. Books wins,
// failures, retries and skips into the player record and analytics, moves on to the next level,
// draws the random rewards, tells when the daily bonus is due, applies the remote experiment group
// and uploads the level table of the authoring tools. Nothing here survives the process: what must,
// goes through PlayerMan.
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "game/config/Constant.h"
#include "game/config/ItemConfig.h"
#include "game/config/LastDrawConfig.h"
#include "game/config/LevelConfig.h"
#include "game/config/SkinConfig.h"
#include "engine/core/SceneSingleton.h"
#include "game/config/ItemType.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

class GameMan : public SceneSingleton<GameMan> {
public:
    using Action = std::function<void()>;

    Ref<Node> control;
    std::optional<LevelConfig> levelConfig;   // the level the game scene plays or played last
    int successCount = 0;                     // levels won in this run
    int failCount = 0;                        // failures and retries since the last win or skip
    int gameMode = 0;
    std::string editorGroup;                  // the authoring flow's table group
    bool showedRate = false;
    bool enterGamePoped = false;
    int lastLevelType = 1;                    // LevelType_Recommend of the online levels
    std::vector<BoxConfig> boxConfigs;        // rewards left in the current chest set
    int unlockBoxCount = 0;                   // chests opened in the current set
    bool goldLevel = false;
    int currentKeyCount = 0;
    int giftDiamonds = 0;
    bool tryLevel = false;                    // playing a level of the authoring tools; never cleared
    int lastItemType = 0;
    bool showedNetwork = false;
    LevelListType levelListType = LevelListType_Normal;
    LastDrawConfig lastDrawConfig;
    std::string SERVER_URL;                   // the authoring server (setting "authoring_server_url")

    // Uniform integer from lowest to highest inclusive; tests replace it to fix the draws.
    Constant::RandomRange random = Constant::DefaultRandom();

    GameMan();

    // --- level flow
    // The level the next game scene plays (in the current list): asked for with RequestLevel or
    // PlayLevel, and moved on by the flow after a win or a skip.
    int CurrentLevel() const { return currentLevel_; }
    void RequestLevel(int id) { currentLevel_ = id; }
    // Requests `id` and loads the game scene, which plays it.
    void PlayLevel(int id);
    bool IsStageLevel() const { return levelListType != LevelListType_Normal; }
    int GetUnlockLevel() const;   // the frontier of the current list
    int GetFailCount() const { return failCount; }
    std::string GetStageNamePrefix() const;
    void GameWin();             // the frontier level was solved
    void GameWinWithReplay();   // an older level was solved again
    void GameOver();            // the level failed
    void OnRefresh();           // the retry control
    void SkipLevel();
    void EnterNextLevel();
    void TryLevel(const LevelConfig& c);
    void SetLevelConfig(const LevelConfig& ll) { levelConfig = ll; }
    void SetLastDrawPos(Vec2 start, Vec2 end, int levelId);
    bool IsAllLevelFinished() const;
    // A level the game scene won: GameWin at the frontier, GameWinWithReplay for any other level, nothing
    // for a try-out. A failure is booked as GameOver.
    void OnLevelWon(const LevelConfig& played);
    void OnLevelFailed(const LevelConfig& played);

    // --- rewards
    int GetRandomCfg(std::span<const Constant::OddsRow> possibilityCfg) const;
    int GetPassWinMulti() const { return GetRandomCfg(Constant::MultiClaimPossibility); }
    int GetDiamondsMulti() const { return GetRandomCfg(Constant::MultiDiamondsPossibility); }
    int GetBallMulti() const { return GetRandomCfg(Constant::MultiBallsPossibility); }
    // A skin of the list the player does not own and that is not a reward skin, its itemType set to
    // `itemType` (in the table); null when none is left.
    SkinConfig* GetRandomSkinCfg(std::vector<SkinConfig>& skinList, ItemType itemType) const;
    SkinConfig* GetAllRandomSkinConfig() const;   // either kind, the first kind chosen at random
    SkinConfig* GetRandomSkinConfig() const;      // an animal skin
    bool IsSkinAllUnlocked(const std::vector<SkinConfig>& skinList, ItemType itemType) const;
    // Offers a free skin after every sixth level won at the frontier; true when the dialog opened.
    bool ShowNewSkin(int levelId, Action end);
    int GetRandomUnlockDiamonds(ItemType) const { return 300; }
    int GetFreeSkinInterval() const { return 6; }
    int GetAdsInterval() const { return 40; }
    static std::string GetItemName(ItemType type);
    static std::string GetItemAtlasName(ItemType) { return "SkinsUI"; }
    Color GetWallColor() const;
    std::vector<BoxConfig> GetBoxRewards() const;   // the nine rewards of a chest set
    std::optional<BoxConfig> RandomBox();            // one chest opened; none when the set is empty

    // --- daily bonus
    int64_t GetDailyBonusLeftTimeSec() const;
    bool CanClaimDailyBonus() const;
    void CheckDailyBonus(Action endAction);

    // --- other
    void ShowRate();
    void ShowNotification() {}
    bool IsNewCollider() const;
    void RegisterRemoteConfig();
    void FlushGroup();

    // --- level-table upload of the authoring tools
    void SaveLevelConfig(const LevelConfig& config, LevelListType type);
    void DoSave(LevelListType type, const std::string& url);
    static std::string GetLevelConfigs(const std::vector<LevelConfig>& configs);
    static std::string UTF8String(const std::string& input);   // invalid UTF-8 replaced
    static std::string GetPostUrl() { return "save_supply_area"; }
    static std::string SaveUrlOf(LevelListType type);

private:
    int currentLevel_ = 1;
    // Loads the game scene for CurrentLevel().
    void LoadGameScene();
    static void Track(const std::string& name, int levelId);
};
