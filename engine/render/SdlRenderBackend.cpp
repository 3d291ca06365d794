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
    for (auto& [id, tex] : doomed_) SDL_DestroyTexture(tex);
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
    if (inFrame_) doomed_.push_back(*it);
    else SDL_DestroyTexture(it->second);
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
    inFrame_ = true;
    frame_.clear = clear;
    frame_.background = background;
    frame_.viewport = viewport;
    frame_.width = OutputWidth();
    frame_.height = OutputHeight();
    frame_.items.clear();
    frame_.vertices.clear();
    frame_.indices.clear();
}

SDL_Texture* SdlRenderBackend::NativeTexture(TextureId texture) const {
    auto it = textures_.find(texture);
    return it == textures_.end() ? nullptr : it->second;
}

SDL_Texture* SdlRenderBackend::Lookup(TextureId texture) const {
    if (SDL_Texture* tex = NativeTexture(texture)) return tex;
    for (auto& [id, tex] : doomed_)
        if (id == texture) return tex;
    return nullptr;
}

void SdlRenderBackend::Draw(const DrawCommand& c) {
    if (c.vertexCount <= 0 || c.indexCount <= 0) return;
    if (record_)
        record_->push_back({c.texture, c.clipped, c.clip, c.source, {c.vertices, c.vertices + c.vertexCount},
                            {c.indices, c.indices + c.indexCount}});
    Item item;
    item.texture = c.texture;
    item.clipped = c.clipped;
    if (c.clipped) item.clip = c.clip;
    item.firstVertex = static_cast<int>(frame_.vertices.size());
    item.vertexCount = c.vertexCount;
    item.firstIndex = static_cast<int>(frame_.indices.size());
    item.indexCount = c.indexCount;
    frame_.items.push_back(item);
    frame_.vertices.insert(frame_.vertices.end(), c.vertices, c.vertices + c.vertexCount);
    frame_.indices.insert(frame_.indices.end(), c.indices, c.indices + c.indexCount);
}

bool SdlRenderBackend::SameItem(const FrameRecord& a, const Item& x, const FrameRecord& b, const Item& y) {
    return x.texture == y.texture && x.clipped == y.clipped && x.clip == y.clip && x.vertexCount == y.vertexCount &&
           x.indexCount == y.indexCount &&
           std::memcmp(&a.vertices[static_cast<size_t>(x.firstVertex)], &b.vertices[static_cast<size_t>(y.firstVertex)],
                       sizeof(Vertex) * static_cast<size_t>(x.vertexCount)) == 0 &&
           std::memcmp(&a.indices[static_cast<size_t>(x.firstIndex)], &b.indices[static_cast<size_t>(y.firstIndex)],
                       sizeof(int) * static_cast<size_t>(x.indexCount)) == 0;
}

bool SdlRenderBackend::SameFrame(const FrameRecord& a, const FrameRecord& b) {
    auto sameColor = [](Color p, Color q) { return To8(p.r) == To8(q.r) && To8(p.g) == To8(q.g) && To8(p.b) == To8(q.b); };
    if (a.width != b.width || a.height != b.height || !(a.viewport == b.viewport) || !sameColor(a.clear, b.clear) ||
        !sameColor(a.background, b.background) || a.items.size() != b.items.size())
        return false;
    for (size_t i = 0; i < a.items.size(); ++i)
        if (!SameItem(a, a.items[i], b, b.items[i])) return false;
    return true;
}

void SdlRenderBackend::Flush(TextureId texture, bool clipped, const RectI& clip, int firstVertex, int vertexEnd) {
    if (indices_.empty()) return;
    SDL_Texture* tex = texture ? Lookup(texture) : nullptr;
    if (clipped) {
        SDL_Rect r{clip.x, clip.y, clip.w, clip.h};
        SDL_RenderSetClipRect(renderer_, &r);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    if (!texture || tex)
        SDL_RenderGeometry(renderer_, tex, reinterpret_cast<const SDL_Vertex*>(frame_.vertices.data() + firstVertex),
                           vertexEnd - firstVertex, indices_.data(), static_cast<int>(indices_.size()));
    ++batches_;
    indices_.clear();
}

void SdlRenderBackend::DrawFrame() {
    const FrameRecord& f = frame_;
    batches_ = 0;
    SDL_RenderSetClipRect(renderer_, nullptr);
    // A viewport over the whole output is one clear in the background colour (a fill would cost a
    // second pass over every pixel, and on the first frame a shader of its own).
    const RectI& viewport = f.viewport;
    const bool letterboxed =
        viewport.x > 0 || viewport.y > 0 || viewport.x + viewport.w < f.width || viewport.y + viewport.h < f.height;
    const Color first = letterboxed ? f.clear : f.background;
    SDL_SetRenderDrawColor(renderer_, To8(first.r), To8(first.g), To8(first.b), 255);
    SDL_RenderClear(renderer_);
    if (letterboxed) {
        SDL_SetRenderDrawColor(renderer_, To8(f.background.r), To8(f.background.g), To8(f.background.b), 255);
        SDL_Rect r{viewport.x, viewport.y, viewport.w, viewport.h};
        SDL_RenderFillRect(renderer_, &r);
    }
    // Consecutive items with the same texture and clip are one call.
    const Item* batch = nullptr;
    for (const Item& item : f.items) {
        if (batch && (batch->texture != item.texture || batch->clipped != item.clipped || !(batch->clip == item.clip))) {
            Flush(batch->texture, batch->clipped, batch->clip, batch->firstVertex, item.firstVertex);
            batch = nullptr;
        }
        if (!batch) batch = &item;
        const int offset = item.firstVertex - batch->firstVertex;
        for (int i = 0; i < item.indexCount; ++i) indices_.push_back(f.indices[static_cast<size_t>(item.firstIndex + i)] + offset);
    }
    if (batch) {
        const Item& last = f.items.back();
        Flush(batch->texture, batch->clipped, batch->clip, batch->firstVertex, last.firstVertex + last.vertexCount);
    }
    lastBatches_ = batches_;
}

void SdlRenderBackend::EndFrame() {
    inFrame_ = false;
    presented_ = false;
    const bool unchanged = shownValid_ && !redrawUnchanged_ && SameFrame(frame_, shown_);
    if (!unchanged || captureNext_) {
        DrawFrame();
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
        presented_ = true;
        std::swap(frame_, shown_);
        shownValid_ = true;
    }
    for (auto& [id, tex] : doomed_) SDL_DestroyTexture(tex);
    doomed_.clear();
}

bool SdlRenderBackend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (captured_.empty()) return false;
    rgba = captured_;
    width = capturedW_;
    height = capturedH_;
    return true;
}
