/*
 * Takes the calls of a render backend without drawing: it hands out texture ids, remembers each
 * texture's size and filter, and records a frame's draw commands with a copy of their vertices.
 * BeginFrame drops the records of the frame before, so they have to be read before the next one
 * begins, while textures stay until destroyed.
 */
#include "engine/render/NullRenderBackend.h"

TextureId NullRenderBackend::CreateTexture(int width, int height, const void*, int, bool linearFilter) {
    // An empty size gives id 0 and stores nothing.
    if (width <= 0 || height <= 0) return 0;
    TextureId id = nextTexture_++;
    textures_[id] = {width, height, linearFilter};
    return id;
}

void NullRenderBackend::DestroyTexture(TextureId texture) { textures_.erase(texture); }

bool NullRenderBackend::TextureSize(TextureId texture, int& width, int& height) const {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return false;
    width = it->second.width;
    height = it->second.height;
    return true;
}

bool NullRenderBackend::TextureIsLinear(TextureId texture) const {
    auto it = textures_.find(texture);
    return it != textures_.end() && it->second.linear;
}

void NullRenderBackend::BeginFrame(Color, const RectI& viewport, Color background) {
    draws_.clear();
    vertices_.clear();
    viewport_ = viewport;
    background_ = background;
}

void NullRenderBackend::Draw(const DrawCommand& c) {
    DrawRecord r;
    r.texture = c.texture;
    r.source = c.source;
    r.clipped = c.clipped;
    r.clip = c.clip;
    r.line = c.line;
    r.shape = c.shape;
    // Taken before the vertices are appended, so it marks where this command's own begin: commands
    // of 4 and 6 vertices get 0 and 4.
    r.firstVertex = static_cast<int>(vertices_.size());
    r.vertexCount = c.vertexCount;
    r.indexCount = c.indexCount;
    vertices_.insert(vertices_.end(), c.vertices, c.vertices + c.vertexCount);
    draws_.push_back(r);
}

// Nothing is drawn headless: the frame reads back as the background colour.
bool NullRenderBackend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    width = width_;
    height = height_;
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    // Adding a half rounds to the nearest step: 0.5 becomes 128.
    auto to8 = [](float v) { return static_cast<uint8_t>(Clamp01(v) * 255.f + 0.5f); };
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = to8(background_.r);
        rgba[i + 1] = to8(background_.g);
        rgba[i + 2] = to8(background_.b);
        rgba[i + 3] = 255;
    }
    return true;
}
