/*
 * Evaluates the colour keys and the alpha keys as two separate tracks through one template,
 * Sample, then joins the results. Sample scans the keys once for the nearest on either side of the
 * time, so their order matters just for ties.
 */
#include "engine/render/Gradient.h"

#include <algorithm>

Gradient::Gradient() : colorKeys{{Color::White(), 0}, {Color::White(), 1}}, alphaKeys{{1, 0}, {1, 1}} {}

Gradient::Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
    SetKeys(std::move(colors), std::move(alphas));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
    colorKeys = std::move(colors);
    alphaKeys = std::move(alphas);
}

namespace {
// Keys need not be sorted in files; evaluation takes them in time order.
template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float t, GradientMode mode, Value fallback, Get get) {
    if (keys.empty()) return fallback;
    const Key* before = nullptr;
    const Key* after = nullptr;
    for (const Key& k : keys) {
        // With two keys at 0.5, the last listed becomes before and the first listed after, so a
        // blend runs up to the first and leaves from the last, a hard step.
        if (k.time <= t && (!before || k.time >= before->time)) before = &k;
        if (k.time >= t && (!after || k.time < after->time)) after = &k;
    }
    if (!before) return get(*after);
    if (!after) return get(*before);
    // Fixed takes the key ahead: with keys at 0.3 and 1, a time of 0.5 gives the key at 1.
    if (mode == GradientMode::Fixed) return get(*after);
    float span = after->time - before->time;
    // Keys at 0.2 and 0.6 give f = 0.25 at time 0.3; keys sharing a time would divide by zero, so
    // f is 0 there.
    float f = span > 1e-6f ? (t - before->time) / span : 0.f;
    return Value::Lerp(get(*before), get(*after), f);
}
struct Scalar {
    float v;
    static Scalar Lerp(Scalar a, Scalar b, float t) { return {a.v + (b.v - a.v) * t}; }
};
}  // namespace

Color Gradient::Evaluate(float t) const {
    t = Clamp01(t);
    Color c = Sample(colorKeys, t, mode, Color::White(), [](const GradientColorKey& k) { return k.color; });
    Scalar a = Sample(alphaKeys, t, mode, Scalar{1}, [](const GradientAlphaKey& k) { return Scalar{k.alpha}; });
    // Replaces whatever alpha the colour keys carried.
    c.a = a.v;
    return c;
}

bool Gradient::operator==(const Gradient& o) const {
    if (mode != o.mode || colorKeys.size() != o.colorKeys.size() || alphaKeys.size() != o.alphaKeys.size()) return false;
    for (size_t i = 0; i < colorKeys.size(); ++i)
        if (!(colorKeys[i].color == o.colorKeys[i].color) || colorKeys[i].time != o.colorKeys[i].time) return false;
    for (size_t i = 0; i < alphaKeys.size(); ++i)
        if (alphaKeys[i].alpha != o.alphaKeys[i].alpha || alphaKeys[i].time != o.alphaKeys[i].time) return false;
    return true;
}
