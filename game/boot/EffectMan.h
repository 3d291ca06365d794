#pragma once
// The flying-coin effect's settings. This game plays no coin effect of its own; start-up only
// raises moveSpeed on tablets.
#include "engine/core/SceneSingleton.h"

class EffectMan : public SceneSingleton<EffectMan> {
public:
    static constexpr int EFFECT_ZORDER = 2000;
    float generateTime = 0.3f;     // seconds between two coins
    float explosionRadius = 40;
    float moveSpeed = 2500;        // canvas units per second; 3000 on tablets
    float rotateSpeed = 3;
};
