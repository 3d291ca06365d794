#include "engine/core/TweenCore.h"

#include "engine/core/Component.h"
#include "engine/core/Node.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
// A huge step over an endless loop only shows its last turn; earlier turns are skipped.
constexpr int kMaxLoopsPerStep = 4;
}  // namespace

void TweenCore::SetTarget(Object* target) {
    target_ = target;
    hasTarget_ = target != nullptr;
}

bool TweenCore::HasTarget(const Object* object) const {
    return hasTarget_ && object && target_.Handle() == object->Handle();
}

bool TweenCore::Asleep() const {
    if (loops >= 0) return false;
    const Object* target = target_.Get();
    if (const auto* node = dynamic_cast<const Node*>(target)) return !node->ActiveInHierarchy();
    if (const auto* component = dynamic_cast<const Component*>(target)) return !component->IsActiveAndEnabled();
    return false;
}

double TweenCore::FullDuration() const {
    if (duration <= 0) return delay;
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return delay + duration * std::max(loops, 1);
}

double TweenCore::Progress(double raw, int loop) const {
    if (loopType == LoopType::Yoyo && (loop & 1)) raw = 1 - raw;
    raw = std::clamp(raw, 0.0, 1.0);
    if (customEase) return customEase(static_cast<float>(raw));
    // Linear keeps double precision, so sequence timelines place their children exactly.
    return ease == Ease::Linear ? raw : EaseValue(ease, static_cast<float>(raw));
}

void TweenCore::Goto(double t, bool callbacks) {
    if (!active_) return;
    if (TargetLost()) {   // its callbacks would most likely reach the dead target: none run
        Abandon();
        return;
    }
    double full = FullDuration();
    t = std::max(t, 0.0);
    if (t + kTimeTolerance >= full) t = full;
    bool backwards = t < position_;
    position_ = t;

    if (t < delay) {
        if (started_ && backwards) {   // rewound to before the start: show the start values
            curLoop_ = 0;
            completed_ = false;
            Evaluate(Progress(0, 0), 0);
        }
        return;
    }
    if (!started_) {
        started_ = true;
        Startup();
        if (!active_) return;
    }

    bool final = t >= full;
    int loop = 0;
    double raw = 1;
    if (final) {
        loop = duration <= 0 ? 0 : std::max(loops, 1) - 1;
    } else {
        double local = t - delay;
        double turns = std::floor(local / duration);
        loop = turns >= INT_MAX - 1 ? INT_MAX - 1 : static_cast<int>(turns);
        raw = (local - turns * duration) / duration;
    }

    if (backwards) {
        curLoop_ = loop;
        completed_ = false;
    } else {
        if (loop - curLoop_ > kMaxLoopsPerStep) curLoop_ = loop - 1;
        while (curLoop_ < loop) {   // finish each loop passed over, then start the next one
            Evaluate(Progress(1, curLoop_), curLoop_);
            if (!active_) return;
            if (loopType == LoopType::Restart || (loopType == LoopType::Incremental && IsSequence())) Rewind();
            ++curLoop_;
        }
    }

    Evaluate(Progress(raw, loop), loop);
    if (!active_) return;
    if (TargetLost()) {   // a sequence's callback destroyed it
        Abandon();
        return;
    }
    if (callbacks && onUpdate) onUpdate();
    if (final && active_ && !completed_) {
        completed_ = true;
        if (callbacks && onComplete) onComplete();
    }
}

void TweenCore::JumpToEnd() {
    if (!active_ || completed_) return;
    if (loops < 0 && duration > 0) loops = curLoop_ + 1;   // endless: the current loop is the last
    Goto(FullDuration());
}

void TweenCore::Kill(bool complete) {
    if (!active_) return;
    if (complete) JumpToEnd();
    if (!active_) return;   // a callback of the jump killed it already
    active_ = false;
    if (onKill) onKill();
}

void TweenCore::Release() {
    onComplete = nullptr;
    onUpdate = nullptr;
    onKill = nullptr;
    customEase = nullptr;
}

int TweenCore::KillNested(const Object*, bool) { return 0; }
