#pragma once
// A colour gradient over 0..1: colour keys and alpha keys, blended linearly (or held with Fixed).
// Files write {"colorKeys": [{"color": [r,g,b,a], "time": 0}, …], "alphaKeys": [{"alpha": 1, "time": 0}, …],
// "mode": "Blend"|"Fixed"}.
#include "engine/core/Math.h"

#include <vector>

struct GradientColorKey {
    Color color;
    float time = 0;
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
};

enum class GradientMode { Blend, Fixed };

class Gradient {
public:
    // White and opaque from 0 to 1.
    Gradient();
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;
    GradientMode mode = GradientMode::Blend;

    void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
    Color Evaluate(float time) const;
    bool operator==(const Gradient&) const;
};
