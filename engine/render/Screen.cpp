/*
 * Fits the 9:16 design into the window and keeps the result as shared static state.
 */
#include "engine/render/Screen.h"

#include <algorithm>

ScreenRect Screen::Letterbox(float w, float h) {
    if (w <= 0 || h <= 0) return {0, 0, 0, 0};
    // The tighter axis decides: 1080×1280 gives min(1.5, 1) = 1, so the view is 720 wide at x =
    // 180.
    float scale = std::min(w / DesignWidth, h / DesignHeight);
    float vw = DesignWidth * scale, vh = DesignHeight * scale;
    return {(w - vw) / 2, (h - vh) / 2, vw, vh};
}

void Screen::Set(int windowWidth, int windowHeight, float pixelScale) {
    width_ = std::max(windowWidth, 1);
    height_ = std::max(windowHeight, 1);
    pixelScale_ = pixelScale > 0 ? pixelScale : 1;
    viewport_ = Letterbox(static_cast<float>(width_), static_cast<float>(height_));
}
