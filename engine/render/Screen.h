#pragma once
// The screen as the game sees it: the window's size in window pixels (y down), the back buffer's
// pixels per window pixel (high-DPI), and the letterboxed viewport that keeps the 9:16 design.
// Headless runs use the virtual 720×1280 screen.
#include "engine/core/Math.h"

struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;
};

class Screen {
public:
    static constexpr float DesignWidth = 720;
    static constexpr float DesignHeight = 1280;

    static int width() { return width_; }
    static int height() { return height_; }
    static float PixelScale() { return pixelScale_; }
    // The design area inside the window, in window pixels: the largest centred 9:16 rectangle.
    static ScreenRect Viewport() { return viewport_; }
    // Window pixels per design pixel (720×1280 design).
    static float DesignScale() { return viewport_.w / DesignWidth; }

    // Called by the render system when the window or its back buffer changes.
    static void Set(int windowWidth, int windowHeight, float pixelScale);
    static void Reset() { Set(static_cast<int>(DesignWidth), static_cast<int>(DesignHeight), 1); }
    static ScreenRect Letterbox(float windowWidth, float windowHeight);

private:
    static inline int width_ = 720, height_ = 1280;
    static inline float pixelScale_ = 1;
    static inline ScreenRect viewport_{0, 0, 720, 1280};
};
