#pragma once
// Textures of sprites, made on first use and kept in Sprite::backendData: SVGs rasterised at the
// sprite's size × the raster scale (again when the scale grows; through SvgRasterCache, so a later
// start reads the pixels instead), PNGs at their own size. A missing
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
    // Changing the filter remakes every texture on its next use (the old ones are freed).
    static void SetLinearFilter(bool linear) {
        if (linear != linear_) ++settings_;
        linear_ = linear;
    }
    static bool LinearFilter() { return linear_; }
    static RenderBackend* CurrentBackend() { return backend_; }
    // An RGBA8 copy of a surface's pixels (any format); false on failure.
    static bool SurfacePixels(SDL_Surface* surface, std::vector<uint8_t>& rgba, int& width, int& height);

private:
    static inline RenderBackend* backend_ = nullptr;
    static inline unsigned generation_ = 1;   // changes with the backend
    static inline unsigned settings_ = 1;     // changes with the texture filter
    static inline bool linear_ = true;
    friend struct SpriteTexture;
};
