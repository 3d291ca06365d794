/*
 * Forwards calls on a Tween handle to the TweenCore it shares, and does nothing, or answers false
 * or 0, when the handle is empty. Setters write straight into the core and return another handle
 * to it, so a chain of calls configures one tween. Kill and Complete may run user callbacks, so
 * they hold a CallbackScope, which delays the freeing of dead tweens until the outermost scope
 * closes.
 */
#include "engine/core/Tween.h"

#include <algorithm>

Tween Tween::SetEase(Ease ease) {
    if (core_) {
        core_->ease = ease;
        // Progress prefers a custom curve over `ease`, so one left in place would hide the ease
        // chosen here.
        core_->customEase = nullptr;
    }
    return *this;
}

Tween Tween::SetEase(EaseCurve curve) {
    if (core_) core_->customEase = std::move(curve);
    return *this;
}

Tween Tween::SetDelay(float seconds) {
    if (core_) core_->delay = std::max(0.f, seconds);
    return *this;
}

Tween Tween::SetLoops(int n, LoopType type) {
    if (core_) {
        // 0 becomes one loop and -5 becomes -1, the endless mark.
        core_->loops = n < 0 ? -1 : std::max(n, 1);
        core_->loopType = type;
    }
    return *this;
}

Tween Tween::SetUpdate(bool unscaledTime) {
    if (core_) core_->unscaledTime = unscaledTime;
    return *this;
}

Tween Tween::SetTarget(Object* target) {
    if (core_) core_->SetTarget(target);
    return *this;
}

Tween Tween::OnComplete(std::function<void()> fn) {
    if (core_) core_->onComplete = std::move(fn);
    return *this;
}

Tween Tween::OnUpdate(std::function<void()> fn) {
    if (core_) core_->onUpdate = std::move(fn);
    return *this;
}

Tween Tween::OnKill(std::function<void()> fn) {
    if (core_) core_->onKill = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    if (!core_) return;
    TweenManager::CallbackScope scope;
    // A tween inside a sequence belongs to it: completing it alone would break the timeline.
    core_->Kill(complete && !core_->IsNested());
}

void Tween::Complete() {
    if (!core_ || core_->IsNested() || !core_->IsActive()) return;
    TweenManager::CallbackScope scope;
    core_->JumpToEnd();
    // The jump leaves the core active; this ends it and runs OnKill, unless a callback of the jump
    // has already killed it.
    core_->Kill(false);
}

void Tween::Pause() {
    if (core_) core_->SetPlaying(false);
}

void Tween::Play() {
    if (core_) core_->SetPlaying(true);
}

bool Tween::IsActive() const { return core_ && core_->IsActive(); }
bool Tween::IsPlaying() const { return core_ && core_->IsPlaying(); }
bool Tween::IsComplete() const { return core_ && core_->IsComplete(); }
float Tween::Duration() const { return core_ ? static_cast<float>(core_->duration) : 0.f; }

float Tween::Elapsed() const {
    return core_ ? static_cast<float>(std::max(0.0, core_->Position() - core_->delay)) : 0.f;
}
