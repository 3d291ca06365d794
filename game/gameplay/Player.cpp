/*
 * Starts a timed move to a point at z 0 together with the walk animation; an empty callback is
 * allowed.
 */
#include "game/gameplay/Player.h"

#include "engine/core/Node.h"
#include "engine/core/Tweens.h"
#include "engine/resources/Reflection.h"
#include "game/gameplay/PigAnim.h"
#include "game/gameplay/WolfAnim.h"

void Player::Reflect(TypeInfo& t) { t.Field("type", &Player::type); }

void Player::MoveToMiddle(Vec2 mid, std::function<void()> end) {
    Tweens::Move(GetNode(), {mid.x, mid.y, 0}, kMoveSeconds).OnComplete([end = std::move(end)] {
        if (end) end();
    });
    ShowRunAnim();
}

void Player::ShowRunAnim() {
    BaseAnim* anim = nullptr;
    if (type == 2) anim = GetComponent<PigAnim>();
    if (type == 1) anim = GetComponent<WolfAnim>();
    // Entry 1 is walking in both PigAnimType and WolfAnimType.
    if (anim) anim->PlayAnim(1, true);
}
