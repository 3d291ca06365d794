#include "engine/core/TweenManager.h"

#include "engine/core/Time.h"
#include "engine/core/TweenCore.h"

#include <algorithm>
#include <vector>

namespace {
struct State {
    std::vector<std::shared_ptr<TweenCore>> tweens;   // in order of creation
    int inCallbacks = 0;
};
State& S() {
    static State s;
    return s;
}

// Drops dead tweens (freeing their callbacks) and nested ones (their sequence owns them).
// Runs only outside callbacks, so no callback is ever destroyed while it runs.
void Sweep() {
    State& s = S();
    if (s.inCallbacks > 0) return;
    std::erase_if(s.tweens, [](const std::shared_ptr<TweenCore>& t) {
        if (!t->IsActive()) {
            if (!t->IsNested()) t->Release();
            return true;
        }
        return t->IsNested();
    });
}
}  // namespace

TweenManager::CallbackScope::CallbackScope() { ++S().inCallbacks; }

TweenManager::CallbackScope::~CallbackScope() {
    --S().inCallbacks;
    Sweep();
}

void TweenManager::Add(const std::shared_ptr<TweenCore>& tween) {
    tween->fresh = true;
    tween->createdTime = Time::time;
    tween->createdUnscaledTime = Time::unscaledTime;
    S().tweens.push_back(tween);
}

void TweenManager::Tick(float deltaTime, float unscaledDeltaTime) {
    State& s = S();
    CallbackScope scope;   // sweeps when the tick is over
    // Tweens made during this tick are past the end and wait for the next frame.
    size_t n = s.tweens.size();
    for (size_t i = 0; i < n; ++i) {
        TweenCore* t = s.tweens[i].get();   // the vector may grow below; the tween stays alive
        if (!t->IsActive() || t->IsNested()) continue;
        if (t->TargetLost()) {
            t->Abandon();   // without callbacks: they would most likely reach the dead target
            continue;
        }
        if (!t->IsPlaying() || t->Asleep()) continue;
        double step = t->unscaledTime ? unscaledDeltaTime : deltaTime;
        if (t->fresh) {
            t->fresh = false;
            double since = t->unscaledTime ? Time::unscaledTime - t->createdUnscaledTime : Time::time - t->createdTime;
            step = std::clamp(since, 0.0, step);
        }
        // Made this frame: it starts (and reads its start values) on the next frame, and a
        // sequence can still be filled in until then.
        if (step <= 0 && !t->IsStarted()) continue;
        t->Goto(t->Position() + step);
        if (t->IsComplete()) t->Kill(false);   // finished tweens end themselves
    }
}

bool TweenManager::HasActiveTweens() {
    for (auto& t : S().tweens)
        if (t->IsPlaying() && !t->IsNested() && !t->Asleep()) return true;
    return false;
}

size_t TweenManager::ActiveCount() {
    size_t n = 0;
    for (auto& t : S().tweens)
        if (t->IsActive() && !t->IsNested()) ++n;
    return n;
}

int TweenManager::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    State& s = S();
    CallbackScope scope;
    int killed = 0;
    // By index: kill callbacks may start new tweens.
    for (size_t i = 0; i < s.tweens.size(); ++i) {
        std::shared_ptr<TweenCore> t = s.tweens[i];
        if (!t->IsActive() || t->IsNested()) continue;
        if (t->HasTarget(target)) {
            t->Kill(complete);
            ++killed;
        } else {
            killed += t->KillNested(target, complete);
        }
    }
    return killed;
}

void TweenManager::KillAll() {
    State& s = S();
    for (auto& t : s.tweens) t->Abandon();
    Sweep();
}
