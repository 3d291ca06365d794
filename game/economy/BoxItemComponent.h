#pragma once
// One chest of the chest room ("Prefabs/ChestItem"): closed until a key opens it, then its reward
// ("X" + count) over the open chest, for good.
#include "engine/core/Tween.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "game/config/ItemConfig.h"

#include <optional>

class TypeInfo;

class BoxItemComponent : public Component {
public:
    static void Reflect(TypeInfo& t);

    Ref<Node> ndItem;
    Ref<Node> ndBox;
    Ref<Image> sprItem;
    Ref<Text> lbCount;
    Ref<Node> ndWatchAds;
    std::optional<BoxConfig> data;
    bool opened = false;

    void SetClosed();
    void BoxClicked();
    // Opens the chest: draws its reward, grants skins and items, counts diamonds for leaving.
    void PlayFlyBoxAnim();
    // The "Open" animation: the reward springs out of the chest.
    void PlayOpen();

private:
    Tween open_;
};
