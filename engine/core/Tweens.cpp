/*
 * Makes tweens that are already registered to run. Most calls wrap a getter and a setter in
 * lambdas and pass through To to MakeValue, which builds a ValueTween, binds it to its target and
 * adds it to the manager; Path has a core of its own, while Shake and DelayedCall are assembled
 * from sequences. Start values are read in Startup, not when the factory is called. The lambdas
 * hold raw pointers, so binding the tween to the same object is what stops it once that object is
 * destroyed.
 */
#include "engine/core/Tweens.h"

#include "engine/core/IFadeable.h"
#include "engine/core/Node.h"
#include "engine/platform/Log.h"

#include <algorithm>

namespace {
// Exact end points per component; Incremental loops step by whole (to − from) offsets.
float Mix(float a, float b, float t) { return LerpExact(a, b, t); }
Vec3 Mix(Vec3 a, Vec3 b, float t) { return {LerpExact(a.x, b.x, t), LerpExact(a.y, b.y, t), LerpExact(a.z, b.z, t)}; }
Color Mix(Color a, Color b, float t) {
    return {LerpExact(a.r, b.r, t), LerpExact(a.g, b.g, t), LerpExact(a.b, b.b, t), LerpExact(a.a, b.a, t)};
}
// From 2 to 5, k = 2 gives 8: the start of loop 2 and the end of loop 1.
float Step(float a, float b, int k) { return a + (b - a) * static_cast<float>(k); }
Vec3 Step(Vec3 a, Vec3 b, int k) { return a + (b - a) * static_cast<float>(k); }
Color Step(Color a, Color b, int k) {
    float f = static_cast<float>(k);
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}

// T needs a default value and overloads of Mix and Step, as float, Vec3 and Color have here.
template <class T>
class ValueTween : public TweenCore {
public:
    ValueTween(std::function<T()> g, std::function<void(T)> s, T end) : get(std::move(g)), set(std::move(s)), to(end) {}

    void Release() override {
        TweenCore::Release();
        // The lambdas may own captured state, which a handle kept by game code would otherwise
        // hold on to.
        get = nullptr;
        set = nullptr;
    }

protected:
    // Runs once, after any delay, so a tween appended to another starts from the value that one
    // left.
    void Startup() override { from = get(); }
    void Evaluate(double progress, int loop) override {
        float t = static_cast<float>(progress);
        // From 2 to 5, loop 1 runs 5 to 8 and loop 2 runs 8 to 11. Both ends are computed from the
        // original values, so rounding does not build up from loop to loop.
        if (loopType == LoopType::Incremental && loop > 0) set(Mix(Step(from, to, loop), Step(from, to, loop + 1), t));
        else set(Mix(from, to, t));
    }

private:
    std::function<T()> get;
    std::function<void(T)> set;
    T from{}, to{};
};

// Along a polyline from the node's position through every point; distance is linear in progress.
class PathTween : public TweenCore {
public:
    PathTween(Node* n, std::vector<Vec3> p) : node_(n), points_(std::move(p)) {}

protected:
    void Startup() override {
        // With the start added to a list that Path has checked is not empty, there are at least
        // two points, which Evaluate needs for its first segment.
        points_.insert(points_.begin(), node_->GetPosition());
        // Holds the distance along the path up to each point: segments of 3 and 1 give 0, 3, 4.
        lengths_.assign(points_.size(), 0.f);
        for (size_t i = 1; i < points_.size(); ++i)
            lengths_[i] = lengths_[i - 1] + Vec3::Distance(points_[i - 1], points_[i]);
    }
    // With lengths 0, 3, 4 and progress 0.875, d is 3.5; the search stops at i = 2, and u = (3.5 -
    // 3) / 1 puts the node halfway along the last segment. The loop number is unused, so
    // Incremental repeats the same path.
    void Evaluate(double progress, int) override {
        float t = static_cast<float>(progress);
        // Lands exactly on the last point, and holds there if an ease overshoots 1.
        if (t >= 1.f) {
            node_->SetPosition(points_.back());
            return;
        }
        float d = std::max(0.f, t) * lengths_.back();
        size_t i = 1;
        while (i + 1 < points_.size() && lengths_[i] < d) ++i;
        float seg = lengths_[i] - lengths_[i - 1];
        // Two equal points in a row make a segment of length 0; taking its end avoids a division
        // by zero.
        float u = seg > 0 ? (d - lengths_[i - 1]) / seg : 1.f;
        node_->SetPosition(Vec3::Lerp(points_[i - 1], points_[i], u));
    }

private:
    Node* node_;   // alive while the tween runs: the tween is bound to it
    std::vector<Vec3> points_;
    std::vector<float> lengths_;
};

// Without a getter or a setter the result is an empty handle, on which chained calls do nothing.
// With a null `target` the tween is bound to nothing, so whatever the lambdas capture must outlive
// it.
template <class T>
Tween MakeValue(std::function<T()> get, std::function<void(T)> set, T to, float duration, Object* target) {
    if (!get || !set) return {};
    auto core = std::make_shared<ValueTween<T>>(std::move(get), std::move(set), to);
    // A negative duration counts as 0: the tween writes its end value on the first frame that
    // moves it.
    core->duration = std::max(0.f, duration);
    core->SetTarget(target);
    TweenManager::Add(core);
    return Tween(core);
}

// Takes a void pointer so that nodes and components share one test; after false, most callers
// return an empty handle.
bool Check(const void* target, const char* what) {
    if (target) return true;
    Log::Warning(std::string("Tweens: ") + what + " without a target does nothing");
    return false;
}
}  // namespace

Tween Tweens::Move(Node* n, Vec3 to, float duration) {
    if (!Check(n, "Move")) return {};
    return To([n] { return n->GetPosition(); }, [n](Vec3 v) { n->SetPosition(v); }, to, duration, n);
}

Tween Tweens::MoveX(Node* n, float to, float duration) {
    if (!Check(n, "MoveX")) return {};
    // The setter reads the position afresh and replaces x alone, so a MoveY on the same node can
    // run at the same time.
    return To([n] { return n->GetPosition().x; },
              [n](float x) { Vec3 p = n->GetPosition(); p.x = x; n->SetPosition(p); }, to, duration, n);
}

Tween Tweens::MoveY(Node* n, float to, float duration) {
    if (!Check(n, "MoveY")) return {};
    return To([n] { return n->GetPosition().y; },
              [n](float y) { Vec3 p = n->GetPosition(); p.y = y; n->SetPosition(p); }, to, duration, n);
}

Tween Tweens::LocalMove(Node* n, Vec3 to, float duration) {
    if (!Check(n, "LocalMove")) return {};
    return To([n] { return n->GetLocalPosition(); }, [n](Vec3 v) { n->SetLocalPosition(v); }, to, duration, n);
}

Tween Tweens::LocalMoveX(Node* n, float to, float duration) {
    if (!Check(n, "LocalMoveX")) return {};
    return To([n] { return n->GetLocalPosition().x; },
              [n](float x) { Vec3 p = n->GetLocalPosition(); p.x = x; n->SetLocalPosition(p); }, to, duration, n);
}

Tween Tweens::LocalMoveY(Node* n, float to, float duration) {
    if (!Check(n, "LocalMoveY")) return {};
    return To([n] { return n->GetLocalPosition().y; },
              [n](float y) { Vec3 p = n->GetLocalPosition(); p.y = y; n->SetLocalPosition(p); }, to, duration, n);
}

Tween Tweens::Path(Node* n, std::vector<Vec3> points, float duration) {
    if (!Check(n, "Path")) return {};
    // Evaluate could not pick a segment from the start point alone.
    if (points.empty()) return {};
    auto core = std::make_shared<PathTween>(n, std::move(points));
    core->duration = std::max(0.f, duration);
    core->SetTarget(n);
    TweenManager::Add(core);
    return Tween(core);
}

Tween Tweens::Scale(Node* n, Vec3 to, float duration) {
    if (!Check(n, "Scale")) return {};
    return To([n] { return n->GetLocalScale(); }, [n](Vec3 v) { n->SetLocalScale(v); }, to, duration, n);
}

Tween Tweens::Scale(Node* n, float to, float duration) { return Scale(n, Vec3{to, to, to}, duration); }

Tween Tweens::Rotate(Node* n, float degrees, float duration) {
    if (!Check(n, "Rotate")) return {};
    // Angles are mixed as plain numbers, with no shortest way round: from 350 to 10 the node turns
    // back through 180.
    return To([n] { return n->GetRotation(); }, [n](float d) { n->SetRotation(d); }, degrees, duration, n);
}

Tween Tweens::LocalRotate(Node* n, float degrees, float duration) {
    if (!Check(n, "LocalRotate")) return {};
    return To([n] { return n->GetLocalRotation(); }, [n](float d) { n->SetLocalRotation(d); }, degrees, duration, n);
}

Tween Tweens::Fade(Component* c, float to, float duration) {
    if (!Check(c, "Fade")) return {};
    // IFadeable is another face of the same object, so binding the tween to `c` also covers the
    // use of `f`.
    auto* f = dynamic_cast<IFadeable*>(c);
    if (!f) {
        Log::Warning("Tweens: Fade on a component without an opacity: " + c->TypeName());
        return {};
    }
    return To([f] { return f->GetAlpha(); }, [f](float a) { f->SetAlpha(a); }, to, duration, c);
}

Tween Tweens::To(std::function<float()> get, std::function<void(float)> set, float to, float duration,
                 Object* target) {
    return MakeValue<float>(std::move(get), std::move(set), to, duration, target);
}

Tween Tweens::To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float duration,
                 Object* target) {
    return MakeValue<Vec3>(std::move(get), std::move(set), to, duration, target);
}

Tween Tweens::To(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration,
                 Object* target) {
    return MakeValue<Color>(std::move(get), std::move(set), to, duration, target);
}

// Inside this class the plain name means this function, so the type needs the leading `::`.
Sequence Tweens::Sequence() { return ::Sequence::Create(); }

Sequence Tweens::Shake(Node* n, float degrees, float duration) {
    ::Sequence s = ::Sequence::Create();
    // A null node gives an empty but running sequence, so an OnComplete chained to it still runs.
    if (!Check(n, "Shake")) return s;
    // Read now rather than when play starts: the swings are set around the angle the node has at
    // this call.
    const float rest = n->GetLocalRotation();
    // For 10 degrees around a rest of 5 the targets are 15, -5, 10, 0 and 5; the closing 0 returns
    // the node to rest.
    const float swings[] = {degrees, -degrees, degrees * 0.5f, -degrees * 0.5f, 0};
    // The divisor 5 is the number of swings and must change along with the list.
    for (float swing : swings) s.Append(LocalRotate(n, rest + swing, duration / 5).SetEase(Ease::Linear));
    return s;
}

Tween Tweens::DelayedCall(float seconds, std::function<void()> fn) {
    ::Sequence s = ::Sequence::Create();
    // A negative delay counts as 0, so `fn` runs on the first frame that moves the sequence.
    // Nothing is bound here: if `fn` uses an object that may die first, call SetTarget on the
    // returned handle, which shares this sequence's core.
    s.AppendInterval(seconds).AppendCallback(std::move(fn));
    return s;
}
