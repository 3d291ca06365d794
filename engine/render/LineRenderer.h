#pragma once
// A polyline with a width that goes from startWidth to endWidth and a colour gradient along its
// length, with round caps (numCapVertices > 0) or flat ends; corners are mitred, sharp ones round.
// (numCornerVertices is read from files and no longer changes the picture.) Positions are world
// points (useWorldSpace) or local to the node. An outline (outlineWidth > 0, world units on each
// side) is drawn under every renderer of the same sortingOrder, so a line made of many segments
// gets one edge around all of them. Drawn as textured strips through RenderFrame's line batch.
#include "engine/render/Gradient.h"
#include "engine/render/LineBatch.h"
#include "engine/render/Renderer.h"

#include <vector>

struct Vertex;

class LineRenderer : public Renderer {
public:
    static void Reflect(TypeInfo& t);

    bool useWorldSpace = true;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Gradient colorGradient;
    int numCapVertices = 0;
    int numCornerVertices = 0;
    float outlineWidth = 0;
    Color outlineColor = Color::Black();

    int positionCount() const { return static_cast<int>(positions_.size()); }
    void SetPositionCount(int count);   // new positions are (0,0,0)
    Vec3 GetPosition(int index) const;
    void SetPosition(int index, Vec3 position);   // out of range: ignored
    void SetPositions(const std::vector<Vec3>& positions);
    const std::vector<Vec3>& GetPositions() const { return positions_; }

    float GetAlpha() const override { return alpha_; }
    void SetAlpha(float alpha) override { alpha_ = alpha; }
    void Render(RenderFrame& frame) override;
    bool HasUnderlay() const override;
    void RenderUnderlay(RenderFrame& frame) override;
    bool GetBounds(Vec2& min, Vec2& max) const override;

    // This renderer alone as the line batch draws it, in target pixels: `toPixels` maps world
    // points to pixels and `pixelsPerUnit` scales widths; `fringe` is the soft edge in pixels.
    // Appends to `vertices` and `indices` (indices relative to the first appended vertex).
    void Tessellate(const Affine2D& toPixels, float pixelsPerUnit, float fringe, std::vector<Vertex>& vertices,
                    std::vector<int>& indices) const;
    // The points of the line (outline: of its outline) in pixels, each with its half width
    // (soft edge included) and colour (× `alpha`), and the solid share of the half width.
    // False when there is nothing to draw.
    bool Band(const Affine2D& toPixels, float pixelsPerUnit, bool outline, float fringe, float alpha,
              std::vector<LineBatch::Point>& points, float& core) const;

private:
    void Draw(RenderFrame& frame, bool outline);
    std::vector<Vec3> positions_;
    float alpha_ = 1;
};
