#pragma once
// The headless backend: a virtual back buffer (720×1280 by default), textures that are only sizes,
// and a record of every draw of the last frame, in order, for tests to read.
#include "engine/render/RenderBackend.h"

#include <unordered_map>
#include <vector>

class NullRenderBackend : public RenderBackend {
public:
    struct DrawRecord {
        TextureId texture = 0;
        const Object* source = nullptr;
        bool clipped = false;
        RectI clip;
        int firstVertex = 0;   // into Vertices()
        int vertexCount = 0;
        int indexCount = 0;
        bool line = false;     // a line's points (DrawsLines)
        LineShape shape;
    };

    NullRenderBackend(int width = 720, int height = 1280) : width_(width), height_(height) {}

    bool IsHeadless() const override { return true; }
    bool WantsPixels() const override { return false; }
    bool DrawsLines() const override { return drawsLines_; }
    void SetDrawsLines(bool draws) { drawsLines_ = draws; }   // as the software renderer
    int OutputWidth() const override { return width_; }
    int OutputHeight() const override { return height_; }
    void SetOutputSize(int width, int height) { width_ = width; height_ = height; }

    TextureId CreateTexture(int width, int height, const void* rgba, int pitch, bool linearFilter) override;
    void DestroyTexture(TextureId texture) override;
    bool TextureSize(TextureId texture, int& width, int& height) const override;
    int LiveTextureCount() const { return static_cast<int>(textures_.size()); }
    // Whether the texture was made to be smoothed when scaled.
    bool TextureIsLinear(TextureId texture) const;

    void BeginFrame(Color clear, const RectI& viewport, Color background) override;
    void Draw(const DrawCommand& command) override;
    void EndFrame() override { ++frames_; }
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
    int LastBatchCount() const override { return static_cast<int>(draws_.size()); }

    // The last frame's draws in the order they were made, and their vertices.
    const std::vector<DrawRecord>& Draws() const { return draws_; }
    const std::vector<Vertex>& Vertices() const { return vertices_; }
    RectI LastViewport() const { return viewport_; }
    Color LastBackground() const { return background_; }
    int FrameCount() const { return frames_; }

private:
    int width_, height_;
    bool drawsLines_ = false;
    struct TextureInfo {
        int width, height;
        bool linear;
    };
    std::unordered_map<TextureId, TextureInfo> textures_;
    TextureId nextTexture_ = 1;
    std::vector<DrawRecord> draws_;
    std::vector<Vertex> vertices_;
    RectI viewport_;
    Color background_;
    int frames_ = 0;
};
