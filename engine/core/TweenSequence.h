#pragma once
// A sequence: tweens, intervals and callbacks on one timeline; itself a tween (ease, loops, kill).
//
//   Sequence seq = Tweens::Sequence();
//   seq.Append(Tweens::Scale(panel, 1.05f, 0.066f))     // 0 … 0.066
//      .Join(Tweens::Fade(image, 1.f, 0.066f))           // alongside the scale
//      .AppendInterval(0.5f)                             // … 0.566
//      .AppendCallback([this] { OnShown(); });           // at 0.566
//
// Build it before it starts (the frame after it is made); later changes are ignored. A tween put
// into a sequence belongs to it: it no longer runs on its own, endless loops of it count once,
// and it starts (reads its start values) when the sequence's play reaches it.
// Loops of kind Incremental restart a sequence like Restart.
#include "engine/core/Tween.h"

#include <functional>

class Sequence : public Tween {
public:
    Sequence() = default;
    // A new, empty, running sequence (Tweens::Sequence() says the same).
    static Sequence Create();

    // At the end of the timeline.
    Sequence Append(const Tween& tween);
    // Alongside the last appended tween, interval or callback.
    Sequence Join(const Tween& tween);
    // At `time` seconds from the start of the timeline (the length grows if needed).
    Sequence Insert(float time, const Tween& tween);
    Sequence AppendInterval(float seconds);
    // Shifts everything already in by `seconds`.
    Sequence PrependInterval(float seconds);
    Sequence AppendCallback(std::function<void()> fn);
    Sequence InsertCallback(float time, std::function<void()> fn);

private:
    explicit Sequence(std::shared_ptr<TweenCore> core) : Tween(std::move(core)) {}
};
