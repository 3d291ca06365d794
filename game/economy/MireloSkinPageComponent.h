#pragma once
// One page of the skin dialog ("Prefabs/SkinPageView"): up to nine skins on a 3 × 3 grid, and the
// flashing of a random unlock: for three seconds the mark jumps between the locked skins, then the
// chosen one is reported.
#include "engine/core/Component.h"
#include "engine/core/Tween.h"
#include "game/config/ItemType.h"
#include "game/config/SkinConfig.h"

#include <functional>
#include <memory>
#include <vector>

class Prefab;
class TypeInfo;

class MireloSkinPageComponent : public Component {
public:
    static constexpr int COL_COUNT = 3;
    static constexpr int ROW_COUNT = 3;
    static constexpr float FlashStep = 0.1f;
    static constexpr float FlashTime = 3.0f;
    static void Reflect(TypeInfo& t);

    std::shared_ptr<Prefab> skinItemPrefab;
    Ref<Node> skinContainer;
    std::vector<SkinConfig> skinConfigs;
    std::vector<Ref<Node>> cells;       // every cell; while flashing, the locked ones
    std::vector<Ref<Node>> allCells;    // every cell, kept for refreshing after the flashing
    SkinConfig skinConfig;              // the skin the running unlock chose
    std::function<void(const SkinConfig&)> endAction;
    float totalAnimTime = 0;
    float currentDelayTime = FlashStep;

    // Columns at −200, 0, 200 and rows at 240, 0, −240.
    void InitWith(const std::vector<SkinConfig>& configs, ItemType type);
    void ShowRandomSkinAnim(const SkinConfig& config, std::function<void(const SkinConfig&)> callback);
    void RefreshCells();

private:
    void ShowCellAnim();
    Tween step_;
};
