#pragma once
// Textures of sprites, made on first use and kept in Sprite::backendData: SVGs rasterised at the
// sprite's size × the raster scale (again when the scale grows), PNGs at their own size. A missing
// or broken file draws nothing and is logged once. Textures of an old backend are dropped when the
// backend goes (every texture is remade for the next one).
#include "engine/render/RenderBackend.h"

#include <string>
#include <vector>

struct Sprite;
struct SDL_Surface;

class SpriteTextures {
public:
    static TextureId Get(RenderBackend& backend, const Sprite& sprite, float rasterScale);
    // A new backend is live (or none): textures made before are forgotten, not freed.
    static void BackendChanged(RenderBackend* backend);
    static void SetLinearFilter(bool linear) { linear_ = linear; }
    static bool LinearFilter() { return linear_; }
    static RenderBackend* CurrentBackend() { return backend_; }
    // An RGBA8 copy of a surface's pixels (any format); false on failure.
    static bool SurfacePixels(SDL_Surface* surface, std::vector<uint8_t>& rgba, int& width, int& height);

private:
    static inline RenderBackend* backend_ = nullptr;
    static inline unsigned generation_ = 1;
    static inline bool linear_ = true;
    friend struct SpriteTexture;
};
