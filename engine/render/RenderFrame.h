#pragma once
// The state a renderer draws into during one frame: the backend, the current node → pixel
// transform, the inherited alpha, the clip rectangles (a masked item is drawn once per rectangle)
// and scratch vertex/index buffers reused from frame to frame.
#include "engine/render/LineBatch.h"
#include "engine/render/RenderBackend.h"

#include <vector>

class Object;
struct Sprite;

class RenderFrame {
public:
    explicit RenderFrame(RenderBackend& backend) : backend(backend) {}

    RenderBackend& backend;
    Affine2D toPixels;          // current node space → back-buffer pixels
    Affine2D worldToPixels;     // world → back-buffer pixels (the main camera)
    float pixelsPerUnit = 100;  // back-buffer pixels per world unit
    float pixelScale = 1;       // back-buffer pixels per window pixel
    float alpha = 1;            // CanvasGroup alpha above the current UI node
    float lineFringe = 2;       // soft edge width of lines, back-buffer pixels (0 = none)
    float rasterScale = 1;      // sprite rasterisation scale (density × quality)
    std::vector<RectI> clips;   // empty: unclipped
    bool clipNone = false;      // the item is clipped away entirely

    std::vector<Vertex> vertices;
    std::vector<int> indices;

    // The texture of a sprite at the frame's raster scale (0 while missing).
    TextureId SpriteTexture(const Sprite& sprite);
    // Adds a quad in node space (corners min/max) with sprite coordinates (0..1, y up) and a colour.
    // `snap`: an upright quad's edges go to whole pixels, so that quads sharing an edge (the slices
    // of a 9-sliced image) meet on the same pixel line on every renderer.
    void AddQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color, bool snap = false);
    // Sends the scratch geometry with `texture` (once per clip rectangle) and clears it. Lines
    // waiting in the line batch go first.
    void Submit(TextureId texture, const Object* source);
    // A polyline in pixels (repeats dropped) whose solid part is `core` of its half width; joins
    // the lines before it while their texture and clip stay the same. Where the backend draws
    // lines itself, one that starts where the last ended, as wide and in the same colour, carries
    // on the same line (a drawn line is a chain of two-point renderers).
    void AddLine(const LineBatch::Point* points, size_t count, float core, bool caps, const Object* source);
    // Sends the waiting lines.
    void FlushLines();
    static Vertex MakeVertex(Vec2 pixel, Color color, Vec2 uv = {});

private:
    // Sends `c` once per clip rectangle (none: not at all).
    void Send(DrawCommand c, const std::vector<RectI>& clipRects, bool none);
    TextureId LineTexture(int key);
    LineBatch lines_;
    // The open line of a backend that draws lines: its points (u the half width), the last one as
    // given, its core key.
    std::vector<Vertex> path_;
    LineBatch::Point pathLast_{};
    int pathKey_ = 0;
    bool pathStartCap_ = false, pathEndCap_ = false;
    std::vector<RectI> lineClips_;
    bool lineClipNone_ = false;
    const Object* lineSource_ = nullptr;
    std::vector<TextureId> lineTextures_;   // by core key, made on first use
};
