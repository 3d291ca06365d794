#pragma once
// Flies a handful of coin pictures from one point to another (world positions) and reports the
// first and the last arrival. Coin i leaves i × 0.04 s after the start and flies 0.4 s, so the
// last of 10 lands 0.76 s after the start.
//
//   auto* coins = dialog->AddComponent<CoinsManager>();
//   coins->Init(10, dialog, diamondPrefab);
//   coins->AddCoins(start, target, 10, [] { /* first landed */ }, [] { /* last landed */ });
#include "engine/core/Component.h"
#include "engine/core/Ease.h"
#include "engine/core/Math.h"

#include <functional>
#include <memory>
#include <queue>

class Prefab;

class CoinsManager : public Component {
public:
    using Action = std::function<void()>;
    static constexpr float CoinStagger = 0.04f;
    static constexpr float FlightTime = 0.4f;

    std::queue<Ref<Node>> coinsQueue;   // idle coins
    Ease easeType = Ease::OutQuad;      // the tween library's default
    float spread = 0.2f;                // not used by the flight
    Vec3 targetPosition{};
    int count = 0;                      // coins landed in the current flight

    // Makes `maxCoins` idle coins from `animatedPrefab` under `parent`.
    void Init(int maxCoins, Node* parent, const std::shared_ptr<Prefab>& animatedPrefab);
    void AddCoins(Vec3 startPos, Vec3 targetPos, int amount, Action startAction, Action endAction);
    // Flies up to `amount` coins from `collectedCoinPosition` to targetPosition. With fewer coins
    // prepared, only those fly and the end is reported when the last of them lands.
    void Animate(Vec3 collectedCoinPosition, int amount, Action startAction, Action endAction);
};
