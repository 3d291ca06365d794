#pragma once
// Game time (scaled), real time, the fixed physics step and the frame counter.
#include <cstdint>

class Time {
public:
    static inline double time = 0;              // scaled game time since start, seconds
    static inline double unscaledTime = 0;
    static inline float deltaTime = 0;          // scaled, this frame
    static inline float unscaledDeltaTime = 0;
    static inline float timeScale = 1;
    static inline float fixedDeltaTime = 1.f / 60.f;
    static inline float maximumDeltaTime = 1.f / 3.f;
    static inline uint64_t frameCount = 0;
    static inline double realtimeSinceStartup = 0;
    static inline bool inFrame = false;         // the frame loop is running a frame now
    static void Reset() {
        time = unscaledTime = realtimeSinceStartup = 0;
        deltaTime = unscaledDeltaTime = 0;
        timeScale = 1;
        frameCount = 0;
    }
};
