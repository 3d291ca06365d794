#pragma once
// Soft-edged lines drawn straight into 32-bit pixels, a segment at a time and a row of it at a
// time. A line is a chain of points, each with a half width (soft edge included) and a colour; its
// coverage is the round texture's that the textured strips sample: solid to `core` of the half
// width from the middle, then falling linearly to clear at the rim, by the distance from the
// segment, so that joins are round and ends are round where capped (cut flat across where not).
// A join that turns gently is split along its mitre line, each side drawn by its own segment, so
// that no pixel is blended twice; a sharp one overlaps, as the textured strips' discs do. The
// solid middle of a segment goes down without asking each pixel; the rest is blended as
// SDL_BLENDMODE_BLEND blends a texel of the line's colour.
#include "engine/render/RenderBackend.h"

#include <cstdint>

// 32-bit pixels with 8-bit channels: where each channel sits in a pixel (bit shifts, each a
// different byte; the alpha shift counts only with alpha) and whether there is alpha (without,
// the fourth byte is left clear).
struct PixelTarget {
    uint8_t* pixels = nullptr;
    int pitch = 0, width = 0, height = 0;
    int rShift = 0, gShift = 8, bShift = 16, aShift = 24;
    bool alpha = true;
};

// A chain of `count` points: x, y in pixels, the colour, u the half width in pixels.
struct LinePath {
    const Vertex* points = nullptr;
    int count = 0;
    LineShape shape;
};

// Draws `path` over `target`'s pixels inside `clip`.
void RasteriseLine(const PixelTarget& target, const RectI& clip, const LinePath& path);
