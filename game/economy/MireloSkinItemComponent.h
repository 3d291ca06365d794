#pragma once
// One cell of the skin dialog: the skin's picture, dimmed while locked, with the "selected" mark
// on the skin in use. A press on an owned skin wears it; a locked cell does nothing. Every cell
// refreshes on "UpdateSkin", so wearing one moves the mark at once.
#include "engine/render/Image.h"
#include "game/config/ItemType.h"
#include "game/config/SkinConfig.h"
#include "game/frame/TTEvent.h"

#include <optional>

class TypeInfo;

class MireloSkinItemComponent : public Component {
public:
    static constexpr Color LockedColor{0.32f, 0.40f, 0.52f, 0.55f};   // a dim silhouette
    static constexpr Color OwnedColor{1, 1, 1, 1};
    static void Reflect(TypeInfo& t);

    ItemType itemType = ItemType_SKIN;
    Ref<Image> spSelect;
    Ref<Image> spSkin;
    Ref<Image> spLock;   // kept hidden
    std::optional<SkinConfig> skinConfig;
    int itemIndex = 0;

    void Init(const SkinConfig& skin, int index, ItemType type);
    void Refresh();
    bool Owned() const;
    void SetSelectShown(bool shown);
    void SkinClicked();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnUpdateSkin(const TTEvent&) { Refresh(); }
};
