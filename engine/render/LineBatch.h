#pragma once
// Lines as textured strips, about two triangles a segment. The soft edge comes from a round
// texture (a disc that is solid to `core` of its radius and fades to clear at its rim): a segment is
// one quad across the texture's middle rows, a round cap covers half the disc, a sharp turn is
// closed by a whole disc. A line that starts where the last one ended with the same width,
// colour and texture continues the strip (a drawn line is a chain of two-point renderers), so its
// joins are mitred corners of shared vertices, with nothing drawn twice.
// Where untextured opaque pixels are far cheaper than blended texels (SDL's software rasteriser), a
// band can be cut lengthwise: its solid middle filled without a texture, or left open for what an
// opaque line draws over it, and only the soft sides sampled from the texture.
#include "engine/render/RenderBackend.h"

#include <vector>

// How a band is cut lengthwise (a share of its half width each): nothing is drawn in the middle
// `hole` (what an opaque line draws over it hides it); from there out to `solid` the band is filled
// without a texture, in its points' colours, which must then be opaque. Only the rest, the soft
// sides, is sampled from the texture. {0, 0} draws the whole band textured. Round caps and the
// discs of sharp turns stay whole.
struct LineCut {
    float hole = 0, solid = 0;
    bool operator==(const LineCut&) const = default;
};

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
    // is about 50 pixels wide at 720 × 1280, the inset disc 180 texels across): the fade then steps
    // by a few levels of alpha.
    static constexpr int kTextureSize = 257;
    // Texture keys: the solid part of the radius in steps of 1/kCoreSteps.
    static constexpr int kCoreSteps = 64;
    static int CoreKey(float core);
    // The disc's radius as a share of the texture's side. The whole disc fills the texture, and a
    // cap is half a quad of it. The inset disc leaves a clear margin round it, wide enough for a cap
    // to be one triangle whose sides touch the rim: as many pixels as the half quad, but fewer
    // blocks of them, which is what llvmpipe shades (every 4 × 4 block a triangle touches, the
    // ones along a quad's diagonal twice). Cut bands need the whole disc (their sides sit on its
    // texels).
    static constexpr float kWholeDisc = 0.5f, kInsetDisc = 0.35f;
    // RGBA8 pixels of the disc for a key (white, alpha falling from the core to the rim, clear
    // outside it), of `radius` (kWholeDisc or kInsetDisc).
    static std::vector<uint8_t> DiscPixels(int key, float radius = kWholeDisc);

    using Cut = LineCut;

    bool Empty() const { return vertices_.empty() && fillVertices_.empty(); }
    TextureId Texture() const { return texture_; }
    // The disc of the textures added from now on (kWholeDisc by default); set it while empty.
    void SetDisc(float radius) { disc_ = radius; }
    float Disc() const { return disc_; }
    // Adds a polyline of `n` points (repeats already dropped) drawn with `texture`; round caps when
    // `caps`. The caller flushes first when the texture changes. An inset disc draws the band whole.
    void Add(const Point* points, size_t n, TextureId texture, bool caps, Cut cut = {});
    // Ends the open strip (its end cap). Call before reading the geometry.
    void Close();
    // The textured geometry, and the untextured opaque fill that goes before it.
    const std::vector<Vertex>& Vertices() const { return vertices_; }
    const std::vector<int>& Indices() const { return indices_; }
    const std::vector<Vertex>& FillVertices() const { return fillVertices_; }
    const std::vector<int>& FillIndices() const { return fillIndices_; }
    // Whether a line of these points and cut would draw over the batch in another order than it
    // was added (its fill goes before the batch's textured sides): a fill in another colour.
    bool Reorders(const Point& first, Cut cut) const;
    void Clear();

private:
    int AddVertex(Vec2 p, Color c, float u, float v);
    void Tri(int a, int b, int c);
    void SetLanes(Cut cut);
    void Rung(const Point& a, Vec2 dir, float row);
    void StartStrip(const Point& a, Vec2 dir, bool caps);
    void Join(const Point& a, Vec2 dir, float length);
    void TextureQuad(const Vec2 (&p)[4], const Vec2 (&uv)[4], Color c);
    void Cap(Vec2 p, Vec2 dir, float half, Color c);
    void TurnDisc(Vec2 p, float half, Color c);
    bool Continues(const Point& first, TextureId texture, Cut cut) const;

    std::vector<Vertex> vertices_, fillVertices_;
    std::vector<int> indices_, fillIndices_;
    TextureId texture_ = 0;
    float disc_ = kWholeDisc;
    bool filled_ = false;   // fillVertices_ hold a fill …
    Color fillColor_;       // … that began in this colour
    // The open strip: its cut, and its last rung (the vertices across its end from the +normal side,
    // textured ones at the shares and u of tex_, fill ones at the shares of fill_) and where it ended.
    struct Lanes {
        int count = 0;
        float shares[4] = {}, us[4] = {};
        int rung[4] = {};
    };
    Cut cut_;
    Lanes tex_, fill_;
    bool open_ = false, endCap_ = false, evenRow_ = false;
    Vec2 lastP_, lastDir_;
    float lastLength_ = 0, lastHalf_ = 0;
    Color lastColor_;
};
