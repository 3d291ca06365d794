#pragma once
// Lines as textured strips, about two triangles a segment. The soft edge comes from a round
// texture (a disc that is solid to `core` of its radius and fades to clear at its rim): a segment is
// one quad across the texture's middle rows, a round cap covers half the disc, a sharp turn is
// closed by a whole disc. A line that starts where the last one ended with the same width,
// colour and texture continues the strip (a drawn line is a chain of two-point renderers), so its
// joins are mitred corners of shared vertices, with nothing drawn twice.
// (A backend that draws lines itself, SDL's software renderer, gets their points instead.)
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
    // It is sampled nearest (one texel a pixel, where linear filtering fetches four), so it is wide
    // enough for a texel to stay well under a pixel across the widest line drawn (an outlined line
    // is about 50 pixels wide at 720 × 1280, the disc 180 texels across): the fade then steps
    // by a few levels of alpha.
    static constexpr int kTextureSize = 257;
    // Texture keys: the solid part of the radius in steps of 1/kCoreSteps.
    static constexpr int kCoreSteps = 64;
    static int CoreKey(float core);
    // The disc's radius as a share of the texture's side. It leaves a clear margin round the disc,
    // wide enough for a round cap to be one triangle whose sides touch the rim: as many pixels as
    // half a quad of a disc filling the texture, but fewer blocks of them, which is what llvmpipe
    // shades (every 4 × 4 block a triangle touches, the ones along a quad's diagonal twice).
    static constexpr float kDiscRadius = 0.35f;
    // RGBA8 pixels of the disc for a key (white, alpha falling from the core to the rim, clear
    // outside it).
    static std::vector<uint8_t> DiscPixels(int key);

    // Whether a line that starts at `next` continues one that ended at `last`: the same place, half
    // width and colour (on 8 bits).
    static bool Chains(const Point& last, const Point& next);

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
    void Rung(const Point& a, Vec2 dir, float row);
    void StartStrip(const Point& a, Vec2 dir, bool caps);
    void Join(const Point& a, Vec2 dir, float length);
    void TextureQuad(const Vec2 (&p)[4], const Vec2 (&uv)[4], Color c);
    void Cap(Vec2 p, Vec2 dir, float half, Color c);
    void TurnDisc(Vec2 p, float half, Color c);
    bool Continues(const Point& first, TextureId texture) const;

    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    TextureId texture_ = 0;
    // The open strip: its last rung (the vertices across its end, the +normal side first) and
    // where it ended.
    int rung_[2] = {};
    bool open_ = false, endCap_ = false, evenRow_ = false;
    Vec2 lastP_, lastDir_;
    float lastLength_ = 0, lastHalf_ = 0;
    Color lastColor_;
};
