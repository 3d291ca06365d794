#pragma once
// Lines as textured strips, about two triangles a segment. The soft edge comes from a round
// texture (a disc that is solid to `core` of its radius and fades to clear at its rim): a segment is
// one quad across the texture's middle rows, a round cap is half a quad of the whole disc, a sharp
// turn is closed by a whole disc. A line that starts where the last one ended with the same width,
// colour and texture continues the strip (a drawn line is a chain of two-point renderers), so its
// joins are mitred corners of shared vertices, with nothing drawn twice.
#include "engine/render/RenderBackend.h"

#include <vector>

class LineBatch {
public:
    struct Point {
        Vec2 p;        // pixels
        float half;    // half the width, soft edge included, in pixels
        Color color;
    };
    // The disc texture's side in texels (odd: its middle row and column run through the centre).
    static constexpr int kTextureSize = 65;
    // Texture keys: the solid part of the radius in steps of 1/kCoreSteps.
    static constexpr int kCoreSteps = 64;
    static int CoreKey(float core);
    // RGBA8 pixels of the disc for a key (white, alpha falling from the core to the rim).
    static std::vector<uint8_t> DiscPixels(int key);

    bool Empty() const { return vertices_.empty(); }
    TextureId Texture() const { return texture_; }
    // Adds a polyline of `n` points (repeats already dropped) drawn with `texture`; round caps when
    // `caps`. The caller flushes first when the texture changes.
    void Add(const Point* points, size_t n, TextureId texture, bool caps);
    // Ends the open strip (its end cap). Call before reading the geometry.
    void Close();
    const std::vector<Vertex>& Vertices() const { return vertices_; }
    const std::vector<int>& Indices() const { return indices_; }
    void Clear();

private:
    int AddVertex(Vec2 p, Color c, float u, float v);
    void Tri(int a, int b, int c);
    void StartStrip(const Point& a, Vec2 dir, bool caps);
    void Join(const Point& a, Vec2 dir, float length);
    void Cap(Vec2 p, Vec2 dir, float half, Color c);
    void Disc(Vec2 p, float half, Color c);
    bool Continues(const Point& first, TextureId texture) const;

    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    TextureId texture_ = 0;
    // The open strip: its last pair of vertices and where it ended.
    bool open_ = false, endCap_ = false, evenRow_ = false;
    int pair_[2] = {0, 0};
    Vec2 lastP_, lastDir_;
    float lastLength_ = 0, lastHalf_ = 0;
    Color lastColor_;
};
