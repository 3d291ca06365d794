/*
 * Shows the tub picture of the current skin and runs the timed wash. Start listens for
 * "UpdateSkin" and also calls the handler itself, so the picture is right before any event comes.
 * PlayCleanAnim chains the water, the smoke and the animal's wash animation in one sequence, and
 * keeps each effect node in a Ref so that a later step can destroy it.
 */
#include "game/gameplay/Bathtub.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Reflection.h"
#include "engine/resources/Resources.h"
#include "game/frame/TTEventDispatcher.h"
#include "game/gameplay/BaseAnim.h"
#include "game/player/PlayerMan.h"
#include "game/gameplay/SheepAnim.h"

void Bathtub::Reflect(TypeInfo& t) {
    t.Field("sheepAnim", &Bathtub::sheepAnim).Field("index", &Bathtub::index).Field("sprite", &Bathtub::sprite);
}

void Bathtub::Start() {
    TTEventDispatcher::Instance()->AddEventListener("UpdateSkin", this, &Bathtub::OnUpdateSkin);
    OnUpdateSkin(TTEvent("UpdateSkin"));
}

void Bathtub::OnDestroy() {
    if (TTEventDispatcher::HasInstance())
        TTEventDispatcher::Instance()->RemoveEventListener("UpdateSkin", this, &Bathtub::OnUpdateSkin);
}

void Bathtub::OnUpdateSkin(const TTEvent&) {
    SpriteRenderer* r = sprite.Get();
    if (!r) return;
    int skin = PlayerMan::Instance()->GetCurrentSkinId(ItemType_EGG_SKIN);
    r->sprite = Resources::LoadSprite(BaseAnim::kAtlas, "bathtub_" + std::to_string(skin) + "_" + std::to_string(index));
}

// Water starts at 0 s and smoke at 0.5 s; at 1.5 s the wash animation starts and the water goes;
// at 2 s the smoke goes and endAction, which may be empty, is called.
void Bathtub::PlayCleanAnim(std::function<void()> endAction) {
    ShowWaterFlowAnim();
    cleanSequence_ = Tweens::Sequence();
    cleanSequence_.SetTarget(this);
    cleanSequence_.AppendInterval(0.5f)
        .AppendCallback([this] { ShowSmokeAnim(); })
        .AppendInterval(1.0f)
        .AppendCallback([this] {
            if (SheepAnim* animal = sheepAnim.Get()) animal->PlayAnim(SheepAnimType_Wash, true);
            if (waterAnim) Destroy(waterAnim.Get());
        })
        .AppendInterval(0.5f)
        .AppendCallback([this, endAction] {
            if (smokeAnim) Destroy(smokeAnim.Get());
            if (endAction) endAction();
        });
}

Node* Bathtub::ShowEffect(const char* path) {
    Node* effect = Resources::Instantiate(path, node());
    if (!effect) return nullptr;
    effect->SetLocalScale(Vec3::One());
    // The effect is a child of this node but is placed where the animal stands, or on this node
    // when there is no animal.
    Node* at = sheepAnim ? sheepAnim->node() : node();
    effect->SetPosition(at->GetPosition());
    return effect;
}

void Bathtub::ShowWaterFlowAnim() { waterAnim = ShowEffect(kWaterEffect); }

void Bathtub::ShowSmokeAnim() { smokeAnim = ShowEffect(kSmokeEffect); }
