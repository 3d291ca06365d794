#pragma once
// One row of the leaderboard ("Prefabs/LeaderboardItem"): rank, the player's dog in their skin,
// display name, country and stars. A row of the countries' board names the country and has no dog.
#include "engine/render/Text.h"
#include "game/online/ProtocolName.h"
#include "game/online/ServerLeaderboardConfig.h"

class LeaderboardDogAnim;
class TypeInfo;

class MireloLeaderboardItemComponent : public Component {
public:
    static void Reflect(TypeInfo& t);

    Ref<Text> lblRank;
    Ref<Text> lblName;
    Ref<Text> lblCountry;
    Ref<Text> lblStars;
    Ref<LeaderboardDogAnim> dog;
    Ref<Node> ndMine;   // the highlight of the player's own row

    void InitWith(const ServerLeaderboardConfig& row, int rank, LeaderboardType type, bool mine);
};
