#include "engine/render/SdlRenderBackend.h"

#include "engine/platform/Log.h"

#include <SDL.h>

#include <cstddef>
#include <cstring>

static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(Vertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord));

SdlRenderBackend::~SdlRenderBackend() {
    for (auto& [id, tex] : textures_) SDL_DestroyTexture(tex);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool SdlRenderBackend::InitOffscreen(int width, int height, std::string& error) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        error = SDL_GetError();
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return true;
}

bool SdlRenderBackend::Init(SDL_Window* window, bool software, bool vsync, std::string& error) {
    Uint32 flags = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (!software) {
        // OpenGL first: it is several times faster than the software path here, also under Xvfb.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        renderer_ = SDL_CreateRenderer(window, -1, flags | SDL_RENDERER_ACCELERATED);
        if (!renderer_) {
            Log::Warning(std::string("OpenGL renderer unavailable: ") + SDL_GetError());
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
            renderer_ = SDL_CreateRenderer(window, -1, flags | SDL_RENDERER_ACCELERATED);
        }
    }
    if (!renderer_) {
        // The driver hint outlives a renderer: an OpenGL one opened before in this process would
        // otherwise be chosen again. Without GL the window's pixels go to the screen as they are
        // (SDL would otherwise present them through an OpenGL texture).
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        error = SDL_GetError();
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    Log::Info("renderer: " + DriverName());
    return true;
}

std::string SdlRenderBackend::DriverName() const {
    SDL_RendererInfo info;
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) return "";
    return info.name ? info.name : "";
}

int SdlRenderBackend::OutputWidth() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderBackend::OutputHeight() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

TextureId SdlRenderBackend::CreateTexture(int width, int height, const void* rgba, int pitch, bool linearFilter) {
    if (!renderer_ || width <= 0 || height <= 0) return 0;
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!tex) {
        Log::Warning(std::string("cannot create a texture: ") + SDL_GetError());
        return 0;
    }
    if (rgba) SDL_UpdateTexture(tex, nullptr, rgba, pitch);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, linearFilter ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    TextureId id = nextTexture_++;
    textures_[id] = tex;
    return id;
}

void SdlRenderBackend::DestroyTexture(TextureId texture) {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return;
    if (batchTexture_ == texture) Flush();
    SDL_DestroyTexture(it->second);
    textures_.erase(it);
}

bool SdlRenderBackend::TextureSize(TextureId texture, int& width, int& height) const {
    auto it = textures_.find(texture);
    return it != textures_.end() && SDL_QueryTexture(it->second, nullptr, nullptr, &width, &height) == 0;
}

namespace {
Uint8 To8(float v) { return static_cast<Uint8>(Clamp01(v) * 255.f + 0.5f); }
}  // namespace

void SdlRenderBackend::BeginFrame(Color clear, const RectI& viewport, Color background) {
    batches_ = 0;
    vertices_.clear();
    indices_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    // A viewport over the whole output is one clear in the background colour (a fill would cost a
    // second pass over every pixel, and on the first frame a shader of its own).
    const bool letterboxed = viewport.x > 0 || viewport.y > 0 || viewport.x + viewport.w < OutputWidth() ||
                             viewport.y + viewport.h < OutputHeight();
    const Color first = letterboxed ? clear : background;
    SDL_SetRenderDrawColor(renderer_, To8(first.r), To8(first.g), To8(first.b), 255);
    SDL_RenderClear(renderer_);
    if (!letterboxed) return;
    SDL_SetRenderDrawColor(renderer_, To8(background.r), To8(background.g), To8(background.b), 255);
    SDL_Rect r{viewport.x, viewport.y, viewport.w, viewport.h};
    SDL_RenderFillRect(renderer_, &r);
}

SDL_Texture* SdlRenderBackend::NativeTexture(TextureId texture) const {
    auto it = textures_.find(texture);
    return it == textures_.end() ? nullptr : it->second;
}

void SdlRenderBackend::Draw(const DrawCommand& c) {
    if (c.vertexCount <= 0 || c.indexCount <= 0) return;
    if (record_)
        record_->push_back({c.texture, c.clipped, c.clip, c.source, {c.vertices, c.vertices + c.vertexCount},
                            {c.indices, c.indices + c.indexCount}});
    bool sameState = !vertices_.empty() && batchTexture_ == c.texture && batchClipped_ == c.clipped &&
                     (!c.clipped || batchClip_ == c.clip);
    if (!sameState) {
        Flush();
        batchTexture_ = c.texture;
        batchClipped_ = c.clipped;
        batchClip_ = c.clip;
    }
    int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), c.vertices, c.vertices + c.vertexCount);
    for (int i = 0; i < c.indexCount; ++i) indices_.push_back(c.indices[i] + base);
}

void SdlRenderBackend::Flush() {
    if (vertices_.empty()) return;
    SDL_Texture* tex = nullptr;
    if (batchTexture_) {
        auto it = textures_.find(batchTexture_);
        if (it != textures_.end()) tex = it->second;
    }
    if (batchClipped_) {
        SDL_Rect r{batchClip_.x, batchClip_.y, batchClip_.w, batchClip_.h};
        SDL_RenderSetClipRect(renderer_, &r);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    if (!batchTexture_ || tex)
        SDL_RenderGeometry(renderer_, tex, reinterpret_cast<const SDL_Vertex*>(vertices_.data()),
                           static_cast<int>(vertices_.size()), indices_.data(), static_cast<int>(indices_.size()));
    ++batches_;
    vertices_.clear();
    indices_.clear();
}

void SdlRenderBackend::EndFrame() {
    Flush();
    lastBatches_ = batches_;
    if (captureNext_) {
        captureNext_ = false;
        SDL_RenderSetClipRect(renderer_, nullptr);
        capturedW_ = OutputWidth();
        capturedH_ = OutputHeight();
        captured_.resize(static_cast<size_t>(capturedW_) * capturedH_ * 4);
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, captured_.data(), capturedW_ * 4) != 0) {
            Log::Warning(std::string("cannot read the frame: ") + SDL_GetError());
            captured_.clear();
        }
    }
    SDL_RenderPresent(renderer_);
}

bool SdlRenderBackend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (captured_.empty()) return false;
    rgba = captured_;
    width = capturedW_;
    height = capturedH_;
    return true;
}
