/*
 * Fills one shop page by walking a fixed grid row by row and creating a cell per entry until the
 * entries or the nine slots run out. The entry's type picks the prefab, and both prefabs are
 * driven through their common MireloShopCell base.
 */
#include "game/economy/MireloShopPageComponent.h"

#include "engine/resources/Reflection.h"
#include "engine/resources/Resources.h"
#include "game/economy/MireloShopCell.h"
#include "game/economy/ViewBits.h"

void MireloShopPageComponent::Reflect(TypeInfo& t) {
    t.Field("storeItemPrefab", &MireloShopPageComponent::storeItemPrefab)
        .Field("storePropItemPrefab", &MireloShopPageComponent::storePropItemPrefab)
        .Field("storeContainer", &MireloShopPageComponent::storeContainer);
}

void MireloShopPageComponent::InitWith(const std::vector<StoreConfig>& configs) {
    storeConfigs = configs;
    Node* container = storeContainer.Get();
    if (!container) return;
    size_t i = 0;
    for (int r = 0; r < ROW_COUNT; ++r) {
        for (int c = 0; c < COL_COUNT && i < configs.size(); ++c, ++i) {
            const StoreConfig& config = configs[i];
            const bool pack = config.type == StoreType_Diamonds;
            Node* cell = Resources::Instantiate(pack ? storeItemPrefab : storePropItemPrefab, container);
            if (!cell) continue;
            // Entry 5 lands in row 1, column 2, so at (200, 0). A cell that failed to instantiate
            // still uses up its slot.
            ViewBits::SetAnchored(cell, {static_cast<float>(c - 1) * 200.f, static_cast<float>(1 - r) * 236.f});
            if (auto* shopCell = cell->GetComponent<MireloShopCell>()) shopCell->Init(config, static_cast<int>(i));
        }
    }
}
