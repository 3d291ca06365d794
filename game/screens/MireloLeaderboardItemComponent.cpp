/*
 * Writes one leaderboard entry into the labels, highlight and dog of a row. Rows are reused from
 * board to board, so InitWith sets every part each time, including those that a country row leaves
 * blank or hidden.
 */
#include "game/screens/MireloLeaderboardItemComponent.h"

#include "engine/resources/Reflection.h"
#include "game/gameplay/LeaderboardDogAnim.h"

void MireloLeaderboardItemComponent::Reflect(TypeInfo& t) {
    t.Field("lblRank", &MireloLeaderboardItemComponent::lblRank)
        .Field("lblName", &MireloLeaderboardItemComponent::lblName)
        .Field("lblCountry", &MireloLeaderboardItemComponent::lblCountry)
        .Field("lblStars", &MireloLeaderboardItemComponent::lblStars)
        .Field("dog", &MireloLeaderboardItemComponent::dog)
        .Field("ndMine", &MireloLeaderboardItemComponent::ndMine);
}

void MireloLeaderboardItemComponent::InitWith(const ServerLeaderboardConfig& row, int rank, LeaderboardType type,
                                              bool mine) {
    const bool country = type == LeaderboardType_Country;
    // A rank of 0 or less means no known place and shows as a dash.
    if (Text* t = lblRank.Get()) t->text = rank > 0 ? std::to_string(rank) : "-";
    if (Text* t = lblName.Get()) t->text = country ? row.GetCountry() : row.GetDisplayName();
    if (Text* t = lblCountry.Get()) t->text = country ? "" : row.GetCountry();
    if (Text* t = lblStars.Get()) t->text = std::to_string(row.GetStarCount());
    if (Node* n = ndMine.Get()) n->SetActive(mine);
    if (LeaderboardDogAnim* d = dog.Get()) {
        // The dog has to be switched back on for a player, as the same row may have shown a
        // country before.
        d->node()->SetActive(!country);
        if (!country) d->Init(row.GetSkinId());
    }
}
