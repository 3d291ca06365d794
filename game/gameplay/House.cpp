/*
 * Keeps a sprite in step with the current bathroom skin. Start subscribes to UpdateSkin and then
 * calls the handler once itself, so the picture is right before any event arrives.
 */
#include "game/gameplay/House.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Reflection.h"
#include "engine/resources/Resources.h"
#include "game/frame/TTEventDispatcher.h"
#include "game/gameplay/BaseAnim.h"
#include "game/player/PlayerMan.h"

void House::Reflect(TypeInfo& t) { t.Field("renderer", &House::renderer); }

void House::Start() {
    TTEventDispatcher::Instance()->AddEventListener("UpdateSkin", this, &House::OnUpdateSkin);
    OnUpdateSkin(TTEvent("UpdateSkin"));
}

void House::OnDestroy() {
    // At teardown the dispatcher may already be gone, so it is asked for only if it exists.
    if (TTEventDispatcher::HasInstance())
        TTEventDispatcher::Instance()->RemoveEventListener("UpdateSkin", this, &House::OnUpdateSkin);
}

void House::OnUpdateSkin(const TTEvent&) {
    SpriteRenderer* r = renderer.Get();
    if (!r) return;
    int skin = PlayerMan::Instance()->GetCurrentSkinId(ItemType_EGG_SKIN);
    // Skin 3 shows "toilet_man_3".
    r->sprite = Resources::LoadSprite(BaseAnim::kAtlas, "toilet_man_" + std::to_string(skin));
}
