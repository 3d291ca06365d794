/*
 * Plays child tweens and callbacks as one tween. The builder calls on Sequence add items and
 * lengthen the timeline until play starts; from then on the base Goto turns time into eased
 * progress, and Evaluate turns that into a timeline position and drives the children through their
 * own Goto. pos_ remembers the last position, which gives Evaluate the span just crossed and its
 * direction. Between restarting loops, Goto calls Rewind to reset both the children and that span.
 */
#include "engine/core/TweenSequence.h"

#include "engine/platform/Log.h"

#include <algorithm>
#include <vector>

// The timeline of a sequence. Children are driven to the sequence's position each tick:
// forwards, every child reached and not finished is moved (in timeline order, so one that ends
// this tick writes its end value before the next one reads its start); backwards (Yoyo), in
// reverse order. A Restart loop puts the children back to their start values, last first.
class SequenceCore : public TweenCore {
public:
    struct Item {
        // Where the child's own position 0 falls, its delay included: a child at 1 with a delay of
        // 0.5 begins to change its value at 1.5.
        double start = 0;
        std::shared_ptr<TweenCore> tween;   // or
        std::function<void()> callback;
    };

    // A curved ease would warp the children's timing; SetEase can still ask for one.
    SequenceCore() { ease = Ease::Linear; }

    // Startup sorts the items once and Goto relies on a settled length, so edits are refused from
    // the start of play. A sequence still waiting out its delay has not started and accepts them.
    bool Editable(const char* what) const {
        if (IsActive() && !IsStarted()) return true;
        Log::Warning(std::string("Sequence: ") + what + " ignored, the sequence has already started or ended");
        return false;
    }

    void AddTween(double start, const std::shared_ptr<TweenCore>& t) {
        if (!t || !t->IsActive()) return;
        if (t->IsNested() || t->IsStarted() || t.get() == this) {
            Log::Warning("Sequence: a tween that is already playing or nested cannot be added");
            return;
        }
        // Makes the manager's Tick skip the child and its Sweep drop the child's entry; from then
        // on the item's pointer keeps it alive.
        t->nested_ = true;
        // An endless child would have an infinite FullDuration and stretch the sequence to
        // infinity.
        if (t->loops < 0) t->loops = 1;
        Item item;
        item.start = start;
        item.tween = t;
        items.push_back(std::move(item));
        // A child at 0.5 with a delay of 0.1 and two loops of 0.3 ends at 1.2; a shorter child
        // leaves the length alone.
        duration = std::max(duration, start + t->FullDuration());
    }

    void AddCallback(double start, std::function<void()> fn) {
        Item item;
        item.start = start;
        item.callback = std::move(fn);
        items.push_back(std::move(item));
        duration = std::max(duration, start);
    }

    std::vector<Item> items;
    double lastStart = 0;   // where Join puts a tween

protected:
    bool IsSequence() const override { return true; }

    void Startup() override {
        // Stable, so items with equal starts run in the order they were added, such as two
        // callbacks appended in a row.
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.start < b.start; });
    }

    void Evaluate(double t, int) override {
        double to = duration > 0 ? std::clamp(t * duration, 0.0, duration) : 0.0;
        double from = pos_;
        pos_ = to;
        bool inclusive = atLoopStart_;   // callbacks at the very start fire once per loop
        atLoopStart_ = false;
        if (to >= from) {
            // A callback may kill this sequence, hence the IsActive test on each turn. The items
            // outlive that, because Release waits until no CallbackScope is open.
            for (size_t i = 0; i < items.size() && IsActive(); ++i) {
                Item& it = items[i];
                if (it.start - kTimeTolerance > to) continue;
                if (it.tween) {
                    // A time past the child's end is cut to its end by Goto, so a large step still
                    // lands on the end value.
                    if (it.tween->IsActive() && !it.tween->IsComplete()) it.tween->Goto(to - it.start);
                } else if (it.callback && !TargetLost()) {   // an earlier callback may have destroyed it
                    // The same slack as tween ends; `inclusive`: nothing has fired yet this loop.
                    double due = it.start - kTimeTolerance;
                    // Moving from 0.2 to 0.5, a callback at 0.5 is due at 0.499999 and fires; on
                    // the next step `from` is 0.5, already past that, so it does not fire again.
                    if (due <= to && (due > from || inclusive)) it.callback();
                }
            }
        } else {
            for (size_t i = items.size(); i-- > 0 && IsActive();) {
                Item& it = items[i];
                if (it.start > from) continue;
                if (it.tween) {
                    // Children that end before the new position keep their end values.
                    bool after = it.start + it.tween->FullDuration() > to;
                    // A position before the child's start becomes 0, which shows its start values.
                    if (after && it.tween->IsActive() && it.tween->IsStarted()) it.tween->Goto(std::max(0.0, to - it.start));
                } else if (it.callback && !TargetLost() && it.start < from && it.start >= to) {
                    // Moving back from 1 to 0.4 fires a callback at 0.4 but not one at 1, which
                    // belonged to the step that reached 1.
                    it.callback();
                }
            }
        }
    }

    // The order matters when children share a value: after 1 to 1.05 and then 1.05 to 1, the
    // second writes 1.05 and the first then writes 1, the true start. Children keep the start
    // values they first read.
    void Rewind() override {
        for (size_t i = items.size(); i-- > 0;) {
            Item& it = items[i];
            if (it.tween && it.tween->IsActive() && it.tween->IsStarted()) {
                it.tween->Goto(0, false);
                it.tween->completed_ = false;   // a child of no length stays "complete" at 0
            }
        }
        // Left at the old end, pos_ would make the next Evaluate look like a backwards move.
        pos_ = 0;
        atLoopStart_ = true;
    }

public:
    // Sweep does not release nested tweens itself, so the callbacks they captured are freed here.
    void Release() override {
        TweenCore::Release();
        for (Item& it : items)
            if (it.tween) it.tween->Release();
        items.clear();
    }

    // Reached when the sequence itself is not bound to `target`. A killed child keeps its place,
    // so the timeline does not get shorter; the recursion covers sequences within sequences.
    int KillNested(const Object* target, bool complete) override {
        int killed = 0;
        for (Item& it : items) {
            if (!it.tween || !it.tween->IsActive()) continue;
            if (it.tween->HasTarget(target)) {
                it.tween->Kill(complete);
                ++killed;
            } else {
                killed += it.tween->KillNested(target, complete);
            }
        }
        return killed;
    }

private:
    double pos_ = 0;
    bool atLoopStart_ = true;
};

namespace {
// The cast holds because a Sequence gets its core only from Create, which makes a SequenceCore.
SequenceCore* Seq(const std::shared_ptr<TweenCore>& core) { return static_cast<SequenceCore*>(core.get()); }
}  // namespace

Sequence Sequence::Create() {
    auto core = std::make_shared<SequenceCore>();
    TweenManager::Add(core);
    return Sequence(core);
}

Sequence Sequence::Append(const Tween& tween) {
    if (!core_ || !Seq(core_)->Editable("Append")) return *this;
    SequenceCore* s = Seq(core_);
    // Taken before AddTween moves the end: after 0.3 s of content, this tween and a following Join
    // both start at 0.3.
    s->lastStart = s->duration;
    s->AddTween(s->duration, tween.Core());
    return *this;
}

Sequence Sequence::Join(const Tween& tween) {
    if (!core_ || !Seq(core_)->Editable("Join")) return *this;
    SequenceCore* s = Seq(core_);
    s->AddTween(s->lastStart, tween.Core());
    return *this;
}

Sequence Sequence::Insert(float time, const Tween& tween) {
    if (!core_ || !Seq(core_)->Editable("Insert")) return *this;
    // lastStart stays as it was, so a later Join still lines up with the last appended item.
    Seq(core_)->AddTween(std::max(0.f, time), tween.Core());
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) {
    if (!core_ || !Seq(core_)->Editable("AppendInterval")) return *this;
    SequenceCore* s = Seq(core_);
    // A Join after this runs alongside the interval, not after it.
    s->lastStart = s->duration;
    s->duration += std::max(0.f, seconds);
    return *this;
}

Sequence Sequence::PrependInterval(float seconds) {
    if (!core_ || !Seq(core_)->Editable("PrependInterval")) return *this;
    SequenceCore* s = Seq(core_);
    double d = std::max(0.f, seconds);
    for (auto& it : s->items) it.start += d;
    // Shifted with the items so that Join keeps its partner: with 0.2 prepended, a start of 0.3
    // becomes 0.5.
    s->lastStart += d;
    s->duration += d;
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> fn) {
    if (!core_ || !Seq(core_)->Editable("AppendCallback")) return *this;
    SequenceCore* s = Seq(core_);
    s->lastStart = s->duration;
    s->AddCallback(s->duration, std::move(fn));
    return *this;
}

Sequence Sequence::InsertCallback(float time, std::function<void()> fn) {
    if (!core_ || !Seq(core_)->Editable("InsertCallback")) return *this;
    Seq(core_)->AddCallback(std::max(0.f, time), std::move(fn));
    return *this;
}
