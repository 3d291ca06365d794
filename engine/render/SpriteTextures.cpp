/*
 * Turns a sprite into a backend texture and keeps the outcome, good or failed, on the sprite. Get
 * reuses that record while its backend, generation and settings match the current ones; otherwise
 * it builds another from the sprite's own pixels, an image file or a rasterised SVG.
 * BackendChanged has to run when the backend changes, since the generation it raises is what tells
 * live texture ids from dead ones.
 */
#include "engine/render/SpriteTextures.h"

#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"
#include "engine/render/ImageLibrary.h"
#include "engine/render/SvgRasterCache.h"
#include "engine/resources/Sprite.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>

// The record kept in Sprite::backendData: a texture id with the conditions it was made under. It
// owns the texture, so dropping the last reference frees it.
struct SpriteTexture {
    RenderBackend* backend = nullptr;
    unsigned generation = 0;
    unsigned settings = 0;
    TextureId id = 0;
    float scale = 0;
    bool failed = false;
    ~SpriteTexture() {
        // An id from an older generation or another backend is only dropped, since it means
        // nothing to the live backend.
        if (id && generation == SpriteTextures::generation_ && backend == SpriteTextures::backend_ && backend)
            backend->DestroyTexture(id);
    }
};

namespace {
std::set<std::string>& LoggedMissing() {
    static std::set<std::string> logged;
    return logged;
}

void LogOnce(const Sprite& sprite, const std::string& why) {
    // insert tells whether the key is new, so a sprite asked for every frame warns a single time,
    // even if the reason changes later.
    if (LoggedMissing().insert(sprite.file + sprite.Key()).second)
        Log::Warning("sprite not drawn: " + sprite.Key() + " (" + why + ")");
}

bool EndsWith(const std::string& s, const char* suffix) {
    size_t n = std::strlen(suffix);
    if (s.size() < n) return false;
    // Only `s` is lowered, so the suffix has to be given in lower case.
    return std::equal(s.end() - n, s.end(), suffix, [](char a, char b) { return std::tolower(a) == b; });
}

// RGBA8 pixels of a sprite's file: an SVG at its size × scale (through the raster cache), a PNG
// at its own size.
bool LoadPixels(const Sprite& sprite, float scale, Raster& rgba, int& w, int& h, std::string& error) {
    if (EndsWith(sprite.file, ".svg")) {
        auto svg = DataFolder::ReadWhole(sprite.file);
        if (!svg) {
            error = "cannot read it";
            return false;
        }
        // A side of 10 at scale 1.25 rounds to 13. The lower limit of 1 matters because the raster
        // cache refuses an empty size.
        w = std::max(1, static_cast<int>(std::lround(sprite.pixelWidth * scale)));
        h = std::max(1, static_cast<int>(std::lround(sprite.pixelHeight * scale)));
        return SvgRasterCache::Pixels(*svg, w, h, rgba, error);
    }
    const ImageLibrary* images = ImageLibrary::Get();
    if (!images) {
        error = "no image library";
        return false;
    }
    SDL_Surface* surface = images->Load(sprite.file.c_str());
    std::vector<uint8_t> pixels;
    bool ok = surface && SpriteTextures::SurfacePixels(surface, pixels, w, h);
    if (ok) rgba.Own(std::move(pixels));
    else error = IMG_GetError();
    if (surface) SDL_FreeSurface(surface);
    return ok;
}
}  // namespace

bool SpriteTextures::SurfacePixels(SDL_Surface* surface, std::vector<uint8_t>& rgba, int& width, int& height) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!converted) return false;
    width = converted->w;
    height = converted->h;
    rgba.resize(static_cast<size_t>(width) * height * 4);
    SDL_LockSurface(converted);
    // Rows are copied one at a time because the surface's pitch may be longer than width * 4,
    // while the result is packed without gaps.
    for (int y = 0; y < height; ++y)
        std::memcpy(rgba.data() + static_cast<size_t>(y) * width * 4,
                    static_cast<const uint8_t*>(converted->pixels) + static_cast<size_t>(y) * converted->pitch,
                    static_cast<size_t>(width) * 4);
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
    return true;
}

void SpriteTextures::BackendChanged(RenderBackend* backend) {
    backend_ = backend;
    // Raised even if the pointer is the same as before, so a new backend at an old address does
    // not inherit the old ids.
    ++generation_;
}

TextureId SpriteTextures::Get(RenderBackend& backend, const Sprite& sprite, float rasterScale) {
    auto* tex = static_cast<SpriteTexture*>(sprite.backendData.get());
    bool svg = EndsWith(sprite.file, ".svg");
    // An SVG made at scale 2 serves requests up to 2.1, and a smaller scale keeps the denser
    // texture.
    if (tex && tex->generation == generation_ && tex->backend == &backend && tex->settings == settings_) {
        // A recorded failure stands until the backend or the filter settings change, so a bad file
        // is not opened again on each draw.
        if (tex->failed) return 0;
        // Rasterise again only when the density grew noticeably (a move to a denser screen).
        if (!svg || rasterScale <= tex->scale * 1.05f) return tex->id;
    }
    auto fresh = std::make_shared<SpriteTexture>();
    fresh->backend = &backend;
    fresh->generation = generation_;
    fresh->settings = settings_;
    fresh->scale = rasterScale;
    const bool linear = linear_ && !sprite.pointFilter;
    if (sprite.pixels) {
        const auto& rgba = *sprite.pixels;
        // CreateTexture is told the size and row length but not the byte count, so a buffer of the
        // wrong length must be stopped here.
        const bool whole = sprite.pixelWidth > 0 && sprite.pixelHeight > 0 &&
                           rgba.size() == static_cast<size_t>(sprite.pixelWidth) * sprite.pixelHeight * 4;
        if (whole)
            fresh->id = backend.CreateTexture(sprite.pixelWidth, sprite.pixelHeight,
                                              backend.WantsPixels() ? rgba.data() : nullptr, sprite.pixelWidth * 4, linear);
        if (!fresh->id) {
            LogOnce(sprite, whole ? "cannot make a texture of its pixels" : "pixels do not match its size");
            fresh->failed = true;
        }
    } else if (sprite.file.empty() || !std::filesystem::exists(sprite.file)) {
        LogOnce(sprite, sprite.file.empty() ? "no file" : "missing file " + sprite.file);
        fresh->failed = true;
    } else if (!backend.WantsPixels()) {
        // Headless: the size is all anyone reads.
        int w = std::max(1, static_cast<int>(std::lround(sprite.pixelWidth * (svg ? rasterScale : 1.f))));
        int h = std::max(1, static_cast<int>(std::lround(sprite.pixelHeight * (svg ? rasterScale : 1.f))));
        // Only an SVG follows the raster scale; other files count at the sprite's stated size, and
        // no file is decoded.
        fresh->id = backend.CreateTexture(w, h, nullptr, 0, linear);
    } else {
        std::string error;
        Raster rgba;
        int w = 0, h = 0;
        // w and h come back from the loader, because an image file brings its own size whatever
        // the sprite states.
        if (LoadPixels(sprite, rasterScale, rgba, w, h, error)) fresh->id = backend.CreateTexture(w, h, rgba.data(), w * 4, linear);
        if (!fresh->id) {
            LogOnce(sprite, "cannot load " + sprite.file + ": " + error);
            fresh->failed = true;
        }
    }
    sprite.backendData = fresh;   // frees the older texture
    return fresh->id;
}
