#pragma once
// The counter badge of an item button on the game screen: the count ("99+" from 100 on) while the
// player owns some, the "+" badge when none is left. Tapping uses the item or opens the item shop.
#include "engine/core/Component.h"
#include "engine/render/Text.h"
#include "game/frame/TTEvent.h"
#include "game/config/ItemType.h"

class TypeInfo;

class ItemCount : public Component {
public:
    ItemType type = ItemType_HINT;
    Ref<Node> ndAdd;
    Ref<Node> ndCount;
    Ref<Text> lblCount;

    static void Reflect(TypeInfo& t);

    void Refresh();
    void OnUpdateItem(const TTEvent& e);
    void OnUseItemClicked();

protected:
    void Start() override;
    void OnDestroy() override;
};
