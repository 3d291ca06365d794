#pragma once
// The leaderboard ("LeaderboardScene"), reached from the challenge lobby: the world's players, the
// countries, and the players of the player's own country, a tab each; the best 100 rows in a
// scrolling list and the player's own row pinned under it. While a board loads its area says so;
// no network, a server error and an empty board are told with a notice and the area keeps a retry.
#include "engine/render/RectTransform.h"
#include "engine/render/Text.h"
#include "game/frame/BackHandler.h"
#include "game/online/HttpMan.h"

#include <memory>
#include <vector>

class MireloLeaderboardItemComponent;
class Prefab;
class TypeInfo;

class MireloLeaderboardScene : public Component, public IBackHandler {
public:
    static constexpr int kRowCount = 100;
    static constexpr float kRowHeight = 120;
    static inline const std::string kEmpty = "No stars on this board yet.\nWin challenge levels to be the first!";
    static void Reflect(TypeInfo& t);

    Ref<Node> ndLeftTop;                 // moved down on notched screens
    std::vector<Ref<Node>> ndTabs;       // World, Country, InnerCountry; each with a "Selected" child
    Ref<RectTransform> content;          // the scrolling list's rows
    std::shared_ptr<Prefab> itemPrefab;
    Ref<MireloLeaderboardItemComponent> myItem;   // the player's own row
    Ref<Node> ndLoading;
    Ref<Node> ndStatus;                  // the message of a board that did not load, with its retry
    Ref<Text> lblStatus;

    LeaderboardType currentType = LeaderboardType_World;
    std::vector<Ref<MireloLeaderboardItemComponent>> items;   // made on demand, reused for every board
    int shownRows = 0;

    void WorldClicked() { TabClicked(LeaderboardType_World); }
    void CountryClicked() { TabClicked(LeaderboardType_Country); }
    void InnerCountryClicked() { TabClicked(LeaderboardType_InnerCountry); }
    void RetryClicked();
    void BackClicked();
    void OnBackPressed() override { BackClicked(); }

    // Fetches the board and the player's own row on it; replies to an earlier board are dropped.
    void ShowBoard(LeaderboardType type);
    bool IsLoading() const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void TabClicked(LeaderboardType type);
    void RefreshTabs();
    void OnRows(int request, bool ok, const std::optional<LeaderboardRows>& rows);
    void ShowRows(const LeaderboardRows& rows);
    // Tells what went wrong, on the board and in a notice whose first button asks again.
    void ShowProblem(const std::string& text);
    void FetchMine(int request);
    void OnMine(int request, bool ok, const std::optional<ServerLeaderboardConfig>& row);
    bool IsMine(const ServerLeaderboardConfig& row) const;
    void MarkMine();

    LeaderboardRows rows_;   // the rows shown
    int request_ = 0;   // the board being shown; an answer to an older one is dropped
    bool loggingIn_ = false;
};
