/*
 * Plays the idle and wash frames of the current skin and swaps them in mid-animation on
 * "UpdateSkin". Start adds the listener and OnDestroy removes it; LoadFrames serves both the first
 * load and the swap.
 */
#include "game/gameplay/SheepAnim.h"

#include "engine/render/SpriteRenderer.h"
#include "game/frame/TTEventDispatcher.h"
#include "game/player/PlayerMan.h"

void SheepAnim::Init() {
    LoadFrames();
    AddTime(SheepAnimType_Idle, 0.12f);
    AddTime(SheepAnimType_Wash, 0.06f);
    loopRest = kLoopRest;
    PlayAnim(SheepAnimType_Idle, true);
}

void SheepAnim::LoadFrames() {
    std::string id = std::to_string(PlayerMan::Instance()->GetCurrentSkinId(ItemType_SKIN));
    AddAnims({1, 2, 3, 4, 5, 6}, "dirtyanimal_" + id + "_", SheepAnimType_Idle);
    AddAnims({1, 2, 3, 4, 5, 6}, "animal_" + id + "_", SheepAnimType_Wash);
}

void SheepAnim::Start() {
    BaseAnim::Start();
    TTEventDispatcher::Instance()->AddEventListener("UpdateSkin", this, &SheepAnim::OnUpdateSkin);
}

void SheepAnim::OnDestroy() {
    // The dispatcher may already be gone at teardown.
    if (TTEventDispatcher::HasInstance())
        TTEventDispatcher::Instance()->RemoveEventListener("UpdateSkin", this, &SheepAnim::OnUpdateSkin);
}

void SheepAnim::OnUpdateSkin(const TTEvent&) {
    // Worked out before LoadFrames, while currentAnimList can still match the old wash frames.
    const int type = currentAnimList == baseAnimDict[SheepAnimType_Wash] ? SheepAnimType_Wash : SheepAnimType_Idle;
    LoadFrames();
    // The same moment of the animation, in the new skin: the frame shown now is redrawn at once.
    currentAnimList = baseAnimDict[type];
    const int n = static_cast<int>(currentAnimList.size());
    if (n == 0) return;
    // animIndex is one ahead of the frame shown: of 6 frames, index 3 gives 2 and 0 wraps to 5.
    if (SpriteRenderer* r = image.Get()) r->sprite = currentAnimList[static_cast<size_t>((animIndex + n - 1) % n)];
}
