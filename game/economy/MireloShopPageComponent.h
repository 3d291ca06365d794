#pragma once
// One page of the shop ("Prefabs/StorePageView"): up to nine entries on a 3 × 3 grid, a diamond-pack
// cell for a diamonds entry and an item cell for any other.
#include "engine/core/Component.h"
#include "game/config/StoreConfig.h"

#include <memory>
#include <vector>

class Prefab;
class TypeInfo;

class MireloShopPageComponent : public Component {
public:
    static constexpr int COL_COUNT = 3;
    static constexpr int ROW_COUNT = 3;
    static void Reflect(TypeInfo& t);

    std::shared_ptr<Prefab> storeItemPrefab;       // diamond packs
    std::shared_ptr<Prefab> storePropItemPrefab;   // items
    Ref<Node> storeContainer;
    std::vector<StoreConfig> storeConfigs;

    // Columns at −200, 0, 200 and rows at 236, 0, −236; entries past the ninth are not shown.
    void InitWith(const std::vector<StoreConfig>& configs);
};
