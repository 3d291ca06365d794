#pragma once
// The challenge lobby ("EditorLevelScene"): a tab per list of player-made levels (recommended,
// newest, most liked, most played, hardest, random), their cards four to a page, more of the list
// on request, and the ways to the leaderboard, to the player's own levels and back to the start.
// A card plays its level; the game scene comes back here.
#include "game/online/ProtocolName.h"
#include "game/screens/OnlineLevelList.h"

#include <array>

class Routine;
class TypeInfo;

class MireloEditorLevelScene : public OnlineLevelList {
public:
    static constexpr std::array<LevelType, 6> kTabs{LevelType_Recommend, LevelType_Newest,     LevelType_LikeSort,
                                                    LevelType_MostPlayed, LevelType_MostHard, LevelType_Random};
    static void Reflect(TypeInfo& t);

    std::vector<Ref<Node>> ndTabs;   // in kTabs order; each shows its "Selected" child when chosen
    LevelType currentType = LevelType_Newest;

    void SelectTab(LevelType type);
    void RecommendClicked() { TabClicked(LevelType_Recommend); }
    void NewestClicked() { TabClicked(LevelType_Newest); }
    void LikeSortClicked() { TabClicked(LevelType_LikeSort); }
    void MostPlayedClicked() { TabClicked(LevelType_MostPlayed); }
    void MostHardClicked() { TabClicked(LevelType_MostHard); }
    void RandomClicked() { TabClicked(LevelType_Random); }
    void MoreClicked();
    void LeaderboardClicked();
    void MyLevelsClicked();
    void BackClicked();
    void OnBackPressed() override { BackClicked(); }
    // Plays the level at `index` of the shown list.
    void PlayLevel(int index);

protected:
    void Start() override;
    void Request() override;
    void FillCard(Node* card, const ServerLevelConfig& level, int index, int slot) override;
    std::string EmptyText() const override { return "No levels in this list yet.\nCome back later!"; }

private:
    void TabClicked(LevelType type);
    Routine RequestWhenFree(LevelType type);
};
