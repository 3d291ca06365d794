/*
 * Keeps a queue of idle coin nodes and sends them off one after another. Init fills the queue and
 * has to run before AddCoins. A coin goes back into the queue when it lands, so the same nodes
 * serve later flights. The landing counter belongs to the whole component and restarts with each
 * call, so one flight must end before the next begins.
 */
#include "game/economy/CoinsManager.h"

#include "engine/core/Node.h"
#include "engine/core/Tween.h"
#include "engine/resources/Resources.h"

#include <utility>

void CoinsManager::Init(int maxCoins, Node* parent, const std::shared_ptr<Prefab>& animatedPrefab) {
    for (int i = 0; i < maxCoins; ++i) {
        Node* coin = Resources::Instantiate(animatedPrefab, parent);
        if (!coin) return;   // Instantiate logged why
        coin->SetLocalScale(Vec3{1, 1, 1});
        coin->SetActive(false);
        coinsQueue.push(coin);
    }
}

void CoinsManager::AddCoins(Vec3 startPos, Vec3 targetPos, int amount, Action startAction, Action endAction) {
    targetPosition = targetPos;
    Animate(startPos, amount, std::move(startAction), std::move(endAction));
}

void CoinsManager::Animate(Vec3 collectedCoinPosition, int amount, Action startAction, Action endAction) {
    count = 0;
    std::vector<Node*> flying;
    // Coins destroyed while idle are dropped here, so sent counts only those that really fly and
    // the last landing can be recognised.
    while (static_cast<int>(flying.size()) < amount && !coinsQueue.empty()) {
        Node* coin = coinsQueue.front().Get();
        coinsQueue.pop();
        if (coin) flying.push_back(coin);
    }
    const int sent = static_cast<int>(flying.size());
    if (sent == 0) {
        // Nothing can fly: report both ends so the caller is not left waiting.
        if (startAction) startAction();
        if (endAction) endAction();
        return;
    }
    // All landing callbacks share one copy of each action instead of copying it per coin.
    auto start = std::make_shared<Action>(std::move(startAction));
    auto end = std::make_shared<Action>(std::move(endAction));
    for (int i = 0; i < sent; ++i) {
        Node* coin = flying[i];
        coin->SetPosition(collectedCoinPosition);
        Ref<Node> coinRef = coin;
        Sequence flight = Tweens::Sequence();
        // Coin 3 stays hidden for 3 × 0.04 = 0.12 s, then flies and lands at 0.52 s.
        flight.AppendInterval(i * CoinStagger)
            .AppendCallback([coinRef] { if (Node* c = coinRef.Get()) c->SetActive(true); })
            .Append(Tweens::Move(coin, targetPosition, FlightTime).SetEase(easeType))
            .AppendCallback([this, coinRef, sent, start, end] {
                // A coin whose node is gone is not queued again but still counts as landed, so the
                // end is reported all the same.
                if (Node* c = coinRef.Get()) {
                    c->SetActive(false);
                    coinsQueue.push(coinRef);
                }
                // Tested before the counter rises, so only the first landing passes. With a single
                // coin both actions run on the same landing, the start action first.
                if (count == 0 && *start) (*start)();
                ++count;
                if (count == sent && *end) (*end)();
            });
        flight.SetTarget(this);
    }
}
