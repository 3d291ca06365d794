/*
 * Shows how many of one item the player owns and handles the tap on its button. PlayerMan holds
 * the count; UpdateItem events and Start both lead to Refresh, which reads it anew, so the badge
 * keeps no copy. A tap asks the running scene and the player record for permission, then spends
 * the item, or opens the shop.
 */
#include "game/gameplay/ItemCount.h"

#include "engine/core/Node.h"
#include "engine/resources/Reflection.h"
#include "engine/core/Seam.h"
#include "engine/platform/Log.h"
#include "game/frame/AudioPlayer.h"
#include "game/frame/TTEventDispatcher.h"
#include "game/gameplay/GameMan.h"
#include "game/gameplay/EconomyScreens.h"
#include "game/gameplay/MireloGameScene.h"
#include "game/player/PlayerMan.h"

#include <string>

void ItemCount::Reflect(TypeInfo& t) {
    // "type" names the component in a scene file, so the files set the item kind as "itemType".
    t.Field("type", &ItemCount::type)
        .Field("itemType", &ItemCount::type)
        .Field("ndAdd", &ItemCount::ndAdd)
        .Field("ndCount", &ItemCount::ndCount)
        .Field("lblCount", &ItemCount::lblCount)
        .Handler("OnUseItemClicked", &ItemCount::OnUseItemClicked);
}

void ItemCount::Start() {
    TTEventDispatcher::Instance()->AddEventListener("UpdateItem", this, &ItemCount::OnUpdateItem);
    Refresh();
}

void ItemCount::OnDestroy() {
    if (TTEventDispatcher::HasInstance())
        TTEventDispatcher::Instance()->RemoveEventListener("UpdateItem", this, &ItemCount::OnUpdateItem);
}

void ItemCount::OnUpdateItem(const TTEvent&) { Refresh(); }

void ItemCount::Refresh() {
    const int count = PlayerMan::Instance()->GetItemCount(type);
    if (Node* add = ndAdd.Get()) add->SetActive(count <= 0);
    if (Node* shown = ndCount.Get()) shown->SetActive(count > 0);
    // At zero the label keeps its old text, which does not show because its node was just switched
    // off.
    if (count > 0)
        if (Text* label = lblCount.Get()) label->text = count >= 100 ? "99+" : std::to_string(count);
}

void ItemCount::OnUseItemClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    PlayerMan* player = PlayerMan::Instance();
    GameMan* flow = GameMan::Instance();
    // Use is recorded per list and level, so the level being played counts; the requested one
    // stands in before any level has run.
    const int levelId = flow->levelConfig ? flow->levelConfig->id : flow->CurrentLevel();
    // The running game scene decides and applies; without one (a lone button) the item is only spent.
    MireloGameScene* scene = MireloGameScene::Instance.Get();
    const bool allowed = !scene || scene->CanUseItem(type);
    const bool canUse = allowed && !player->IsItemUse(type, flow->levelListType, levelId);
    const int count = player->GetItemCount(type);
    if (canUse && count >= 1) {
        player->UseItem(type);
        // Marks the item as used up for this level. STEP_BACK is left out, so it can be used
        // repeatedly while the count lasts.
        if (type != ItemType_STEP_BACK) player->SetItemUse(type, flow->levelListType, levelId, true);
        if (scene) scene->UseItem(type);
        return;
    }
    // Nothing was used: the shop opens when none is left. With two left but the item already used
    // in this level, the tap does nothing.
    if (canUse || count == 0) {
        if (ShopScreens* shop = Seam<ShopScreens>::Get())
            shop->OpenItemShop();
        else
            Log::Info("ItemCount: the item shop is not available");
    }
}
