#pragma once
// The chest room ("Prefabs/ChestRoom"), after the first win of every eighth level: nine chests and
// three keys. A key opens the chest of the player's choice; skins and items found are the player's
// at once, the diamonds found fly to the counter when the room is left. Out of keys, an advert
// gives three more (on the room's button or on any closed chest), or the player leaves.
// The room's state lives on GameMan (boxConfigs, unlockBoxCount, currentKeyCount, giftDiamonds).
//
//   BoxComponent::CreateAndPop([] { /* left */ });
#include "engine/core/Math.h"
#include "engine/render/Image.h"
#include "game/config/ItemConfig.h"
#include "game/frame/PopupDialog.h"
#include "game/frame/TTEvent.h"

#include <functional>
#include <memory>
#include <vector>

class Prefab;
class TypeInfo;

class BoxComponent : public PopupDialog<BoxComponent> {
public:
    static constexpr const char* kViewPath = "Prefabs/ChestRoom";
    static constexpr const char* kChestPath = "Prefabs/ChestItem";
    static constexpr int COL_COUNT = 3, ROW_COUNT = 3, KEY_COUNT = 3;
    static constexpr int FlightCoins = 10;
    static constexpr float AfterFlight = 0.5f;
    static void Reflect(TypeInfo& t);

    static inline Ref<BoxComponent> instance;   // the open room

    Ref<Node> ndContainer;
    Ref<Node> ndWatchAds;
    Ref<Image> spTopReward;
    Ref<Node> ndAllCompleted;
    Ref<Node> ndClose;
    Ref<Node> endEffect;
    Ref<Node> ndOpenBoxTips;
    std::vector<Ref<Node>> keyIcons;        // one shown per key left
    std::shared_ptr<Prefab> diamondPrefab;  // the flying coin
    Vec3 effectPos{};
    int effectCount = 0;
    std::vector<Ref<Node>> cells;
    std::vector<BoxConfig> configs;
    std::function<void()> closeAction;
    bool isClaiming = false;
    bool isWatching = false;   // one advert for keys at a time, from the room or a chest

    static BoxComponent* CreateAndPop(std::function<void()> callback);
    void InitWith(std::function<void()> callback);
    void UpdateKey();
    // Three more keys for a watched advert named `rewardName`.
    void WatchForKeys(const std::string& rewardName);

    void WatchAdsClicked();
    void CloseClicked();
    void AllCompletedClicked();
    // Flies the coins from the opened chests to the counter, adds the diamonds when the first lands,
    // and after the last runs `endAction`.
    void ShowClaimAnim(int rewardDiamonds, std::function<void()> endAction);
    void Close();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnOpenKeyBox(const TTEvent&);
};
