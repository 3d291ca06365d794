#pragma once
// What the renderer needs from a graphics API: textures, clipped triangle lists, a frame to present
// and the pixels of the last frame. The SDL2 backend draws; the null backend (headless runs and
// tests) records every draw so tests can read the frame back as a list.
#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

class Object;

// A vertex in back-buffer pixels (y down) with an 8-bit colour and texture coordinates; the layout
// matches SDL_Vertex so the SDL backend submits these arrays as they are.
struct Vertex {
    float x = 0, y = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    float u = 0, v = 0;
};

struct RectI {
    int x = 0, y = 0, w = 0, h = 0;
    bool Empty() const { return w <= 0 || h <= 0; }
    bool Contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    RectI Intersect(const RectI& o) const;
    bool operator==(const RectI&) const = default;
};

using TextureId = uint32_t;   // 0 is "no texture" (untextured geometry)

// How a line draw is drawn: solid to `core` of its half width from the middle, fading to clear at
// the rim; round at its joins, and at its ends where capped.
struct LineShape {
    float core = 1;
    bool startCap = false, endCap = false;
    bool operator==(const LineShape&) const = default;
};

// One item of a frame: a triangle list with one texture and an optional clip rectangle, or a line
// for a backend that draws lines itself (see RenderBackend::DrawsLines). `source` names the
// component that drew it (the null backend keeps it for draw-order tests).
struct DrawCommand {
    TextureId texture = 0;
    const Vertex* vertices = nullptr;
    int vertexCount = 0;
    const int* indices = nullptr;
    int indexCount = 0;
    bool clipped = false;
    RectI clip;
    const Object* source = nullptr;
    // A line: the vertices are its points (u their half width in pixels, soft edge included),
    // drawn as `shape` says, and there are no indices.
    bool line = false;
    LineShape shape;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual bool IsHeadless() const = 0;
    // False when textures never reach a screen (the null backend), so callers may skip rasterising.
    virtual bool WantsPixels() const = 0;
    // True when the backend draws soft-edged lines itself (line draws), where its rasteriser would
    // blend their textured triangles at many times the cost (SDL's software renderer).
    virtual bool DrawsLines() const { return false; }
    // Size of the back buffer in pixels.
    virtual int OutputWidth() const = 0;
    virtual int OutputHeight() const = 0;

    // RGBA8 pixels, rows of `pitch` bytes; `linearFilter` smooths scaled drawing.
    virtual TextureId CreateTexture(int width, int height, const void* rgba, int pitch, bool linearFilter) = 0;
    virtual void DestroyTexture(TextureId texture) = 0;
    virtual bool TextureSize(TextureId texture, int& width, int& height) const = 0;

    // A frame: clear to `clear` (letterbox bars) then fill `viewport` with `background`.
    virtual void BeginFrame(Color clear, const RectI& viewport, Color background) = 0;
    virtual void Draw(const DrawCommand& command) = 0;
    virtual void EndFrame() = 0;   // flushes batches and presents
    // Whether the last EndFrame put a new picture on the screen (a frame equal to the one shown is
    // not presented).
    virtual bool LastFramePresented() const { return true; }
    // Whether the last EndFrame waited for the display's next picture (a swap with vsync), or there is
    // no rate to keep (vsync off). False: the caller keeps the rate itself.
    virtual bool LastFrameHeldToDisplay() const { return true; }
    // The screen's pixels may be lost (an expose, a lost render target): the next frame draws whole.
    virtual void Invalidate() {}
    // The next frame keeps a copy of its pixels for ReadPixels (taken before it is presented).
    virtual void CaptureNextFrame() {}
    // The pixels of the last captured frame as RGBA8 rows (width*4 bytes each).
    virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
    // Draw calls sent to the graphics API in the last frame (after batching).
    virtual int LastBatchCount() const = 0;
};
