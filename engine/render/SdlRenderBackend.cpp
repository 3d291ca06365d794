#include "engine/render/SdlRenderBackend.h"

#include "engine/platform/Log.h"
#include "engine/render/LineRaster.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(Vertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord));

namespace {
// Whether lines can be drawn straight into the surface's pixels: 32 bits with 8-bit channels.
bool LinesFit(const SDL_Surface* s) {
    const SDL_PixelFormat* f = s ? s->format : nullptr;
    return f && f->BytesPerPixel == 4 && f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0 &&
           (f->Amask == 0 || f->Aloss == 0);
}
}  // namespace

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
    keepsPixels_ = software_ = true;
    drawsLines_ = LinesFit(surface_);
    return true;
}

// OpenGL leaves the back buffer undefined after a swap. Under GLX with Mesa's copy of a part of the
// back buffer to the window, frames are never swapped: the back buffer keeps the last frame, and a
// change is drawn and copied in its rectangle only (on a software GL, a whole-window present costs
// as much as drawing a small change many times over).
void SdlRenderBackend::FindCopySubBuffer(SDL_Window* window) {
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (DriverName() != "opengl" || !SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return;
    void* gl = SDL_LoadObject("libGL.so.1");   // already loaded by SDL for this context
    if (!gl) return;
    using GetProc = void* (*)(const unsigned char*);
    using QueryExtensions = const char* (*)(Display*, int);
    using CurrentContext = void* (*)();
    auto getProc = reinterpret_cast<GetProc>(SDL_LoadFunction(gl, "glXGetProcAddressARB"));
    auto query = reinterpret_cast<QueryExtensions>(SDL_LoadFunction(gl, "glXQueryExtensionsString"));
    auto current = reinterpret_cast<CurrentContext>(SDL_LoadFunction(gl, "glXGetCurrentContext"));
    const char* extensions = query ? query(wm.info.x11.display, DefaultScreen(wm.info.x11.display)) : nullptr;
    // A GLX context (not EGL on X11) that offers the copy.
    if (getProc && current && current() && extensions && std::strstr(extensions, "GLX_MESA_copy_sub_buffer")) {
        copySubBuffer_ = getProc(reinterpret_cast<const unsigned char*>("glXCopySubBufferMESA"));
        glxDisplay_ = wm.info.x11.display;
        glxWindow_ = wm.info.x11.window;
    }
    SDL_UnloadObject(gl);
    if (copySubBuffer_) keepsPixels_ = true;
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
    vsync_ = vsync;
    SDL_RendererInfo info;
    keepsPixels_ = software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    // The software renderer draws into the window's surface, which lines may then draw into too.
    window_ = window;
    drawsLines_ = software_ && LinesFit(SDL_GetWindowSurface(window));
    if (!keepsPixels_) FindCopySubBuffer(window);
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
    const bool line = c.line && drawsLines_;
    if (line ? c.vertexCount < 2 : c.vertexCount <= 0 || c.indexCount <= 0) return;
    const int indexCount = line ? 0 : c.indexCount;
    if (record_)
        record_->push_back({c.texture, c.clipped, c.clip, c.source, {c.vertices, c.vertices + c.vertexCount},
                            {c.indices, c.indices + indexCount}, line, c.shape});
    Item item;
    item.texture = line ? 0 : c.texture;
    item.clipped = c.clipped;
    if (c.clipped) item.clip = c.clip;
    item.line = line;
    if (line) item.shape = c.shape;
    item.firstVertex = static_cast<int>(frame_.vertices.size());
    item.vertexCount = c.vertexCount;
    item.firstIndex = static_cast<int>(frame_.indices.size());
    item.indexCount = indexCount;
    // The pixels the draw can touch: its vertices' box (a line's points' reaching their half
    // widths) with a pixel to spare, inside its clip.
    const float w = static_cast<float>(frame_.width), h = static_cast<float>(frame_.height);
    float x0 = w + 2, y0 = h + 2, x1 = -2, y1 = -2;
    for (int i = 0; i < c.vertexCount; ++i) {
        const float reach = line ? std::max(c.vertices[i].u, 0.f) : 0;
        x0 = std::min(x0, c.vertices[i].x - reach), x1 = std::max(x1, c.vertices[i].x + reach);
        y0 = std::min(y0, c.vertices[i].y - reach), y1 = std::max(y1, c.vertices[i].y + reach);
    }
    x0 = std::max(x0, -2.f), y0 = std::max(y0, -2.f), x1 = std::min(x1, w + 2), y1 = std::min(y1, h + 2);
    if (x0 <= x1 && y0 <= y1) {
        int ix = static_cast<int>(std::floor(x0)) - 1, iy = static_cast<int>(std::floor(y0)) - 1;
        item.bounds = {ix, iy, static_cast<int>(std::ceil(x1)) + 1 - ix, static_cast<int>(std::ceil(y1)) + 1 - iy};
        if (c.clipped) item.bounds = item.bounds.Intersect(c.clip);
    }
    frame_.items.push_back(item);
    frame_.vertices.insert(frame_.vertices.end(), c.vertices, c.vertices + c.vertexCount);
    frame_.indices.insert(frame_.indices.end(), c.indices, c.indices + indexCount);
}

bool SdlRenderBackend::SameItem(const FrameRecord& a, const Item& x, const FrameRecord& b, const Item& y) {
    // `count` elements of two records from their firsts, byte for byte (a line has no indices).
    auto same = [](const auto& from, int first, const auto& to, int toFirst, int count) {
        return count == 0 || std::memcmp(from.data() + first, to.data() + toFirst, sizeof(from[0]) * static_cast<size_t>(count)) == 0;
    };
    return x.texture == y.texture && x.clipped == y.clipped && x.clip == y.clip && x.bounds == y.bounds &&
           x.line == y.line && x.shape == y.shape &&
           x.vertexCount == y.vertexCount && x.indexCount == y.indexCount &&
           same(a.vertices, x.firstVertex, b.vertices, y.firstVertex, x.vertexCount) &&
           same(a.indices, x.firstIndex, b.indices, y.firstIndex, x.indexCount);
}

namespace {
RectI Union(const RectI& a, const RectI& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

RectI SdlRenderBackend::Damage() const {
    const RectI all{0, 0, frame_.width, frame_.height};
    auto sameColor = [](Color p, Color q) { return To8(p.r) == To8(q.r) && To8(p.g) == To8(q.g) && To8(p.b) == To8(q.b); };
    if (frame_.width != shown_.width || frame_.height != shown_.height || !(frame_.viewport == shown_.viewport) ||
        !sameColor(frame_.clear, shown_.clear) || !sameColor(frame_.background, shown_.background))
        return all;
    const auto& was = shown_.items;
    const auto& now = frame_.items;
    auto same = [&](size_t i, size_t j) { return SameItem(shown_, was[i], frame_, now[j]); };
    // The draws differ only between a common head and a common tail; where both lists keep their
    // length, only the pairs that differ count.
    const size_t common = std::min(was.size(), now.size());
    size_t head = 0, tail = 0;
    while (head < common && same(head, head)) ++head;
    while (tail < common - head && same(was.size() - 1 - tail, now.size() - 1 - tail)) ++tail;
    RectI damage;
    if (was.size() == now.size()) {
        for (size_t i = head; i < was.size() - tail; ++i)
            if (!same(i, i)) damage = Union(Union(damage, was[i].bounds), now[i].bounds);
    } else {
        for (size_t i = head; i < was.size() - tail; ++i) damage = Union(damage, was[i].bounds);
        for (size_t j = head; j < now.size() - tail; ++j) damage = Union(damage, now[j].bounds);
    }
    return damage.Intersect(all);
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

void SdlRenderBackend::DrawFrame(const RectI& area, bool whole) {
    const FrameRecord& f = frame_;
    batches_ = 0;
    const RectI& viewport = f.viewport;
    const bool letterboxed =
        viewport.x > 0 || viewport.y > 0 || viewport.x + viewport.w < f.width || viewport.y + viewport.h < f.height;
    const Color first = letterboxed ? f.clear : f.background;
    SDL_SetRenderDrawColor(renderer_, To8(first.r), To8(first.g), To8(first.b), 255);
    if (whole) {
        // A viewport over the whole output is one clear in the background colour (a fill would
        // cost a second pass over every pixel, and on the first frame a shader of its own).
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderClear(renderer_);
    } else {
        // A clear ignores the clip rectangle: the area is filled, its colours replacing the old ones.
        SDL_Rect r{area.x, area.y, area.w, area.h};
        SDL_RenderSetClipRect(renderer_, &r);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer_, &r);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    if (letterboxed) {
        SDL_SetRenderDrawColor(renderer_, To8(f.background.r), To8(f.background.g), To8(f.background.b), 255);
        RectI v = whole ? viewport : viewport.Intersect(area);
        SDL_Rect r{v.x, v.y, v.w, v.h};
        if (!v.Empty()) SDL_RenderFillRect(renderer_, &r);
    }
    // Consecutive items with the same texture and clip are one call; in a part of the frame, each
    // item is clipped to it and those outside it are left out. A line goes into the pixels after
    // the calls before it.
    TextureId texture = 0;
    bool clipped = false;
    RectI clip;
    int firstVertex = 0, vertexEnd = 0;
    for (const Item& item : f.items) {
        bool itemClipped = item.clipped;
        RectI itemClip = item.clip;
        if (!whole) {
            itemClip = item.clipped ? item.clip.Intersect(area) : area;
            itemClipped = true;
            if (itemClip.Empty() || item.bounds.Intersect(area).Empty()) {
                Flush(texture, clipped, clip, firstVertex, vertexEnd);
                continue;
            }
        }
        if (!indices_.empty() && (item.line || texture != item.texture || clipped != itemClipped || !(clip == itemClip)))
            Flush(texture, clipped, clip, firstVertex, vertexEnd);
        if (item.line) {
            DrawLineNow(&f.vertices[static_cast<size_t>(item.firstVertex)], item.vertexCount, item.shape,
                        itemClipped ? &itemClip : nullptr);
            ++batches_;
            continue;
        }
        if (indices_.empty()) {
            texture = item.texture;
            clipped = itemClipped;
            clip = itemClip;
            firstVertex = item.firstVertex;
        }
        const int offset = item.firstVertex - firstVertex;
        for (int i = 0; i < item.indexCount; ++i) indices_.push_back(f.indices[static_cast<size_t>(item.firstIndex + i)] + offset);
        vertexEnd = item.firstVertex + item.vertexCount;
    }
    Flush(texture, clipped, clip, firstVertex, vertexEnd);
    lastBatches_ = batches_;
    lastArea_ = area;
}

void SdlRenderBackend::DrawLineNow(const Vertex* points, int count, const LineShape& shape, const RectI* clip) {
    if (!drawsLines_) return;
    SDL_RenderFlush(renderer_);   // what went before is in the pixels first
    SDL_Surface* target = surface_ ? surface_ : SDL_GetWindowSurface(window_);
    if (!LinesFit(target)) return;
    const bool lock = SDL_MUSTLOCK(target);
    if (lock && SDL_LockSurface(target) != 0) return;
    const SDL_PixelFormat* f = target->format;
    PixelTarget t;
    t.pixels = static_cast<uint8_t*>(target->pixels);
    t.pitch = target->pitch;
    t.width = target->w;
    t.height = target->h;
    t.rShift = f->Rshift, t.gShift = f->Gshift, t.bShift = f->Bshift, t.aShift = f->Ashift;
    t.alpha = f->Amask != 0;
    LinePath path;
    path.points = points;
    path.count = count;
    path.shape = shape;
    RasteriseLine(t, clip ? *clip : RectI{0, 0, target->w, target->h}, path);
    if (lock) SDL_UnlockSurface(target);
}

void SdlRenderBackend::EndFrame() {
    inFrame_ = false;
    presented_ = false;
    heldToDisplay_ = !vsync_;
    const RectI all{0, 0, frame_.width, frame_.height};
    const RectI damage = shownValid_ && !redrawUnchanged_ ? Damage() : all;
    if (!damage.Empty() || captureNext_) {
        // Where the screen keeps its pixels, a change smaller than the screen draws only its part.
        // Under GLX the back buffer keeps them only while it is copied to the window, not swapped;
        // a whole change (the first frame, a new size, lost pixels) is swapped, which also gives the
        // back buffer the window's new size, and the next change draws whole once more.
        const bool copy = copySubBuffer_ && !redrawUnchanged_ && !(damage == all);
        const bool partial = keepsPixels_ && !redrawUnchanged_ && !(damage == all) && (!copySubBuffer_ || backKept_);
        const RectI area = partial ? damage : all;
        DrawFrame(area, !partial);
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
        if (copy) {
            // GL's origin is bottom left. The copy does not wait for the display.
            SDL_RenderFlush(renderer_);
            using CopySubBuffer = void (*)(Display*, unsigned long, int, int, int, int);
            if (!area.Empty())
                reinterpret_cast<CopySubBuffer>(copySubBuffer_)(static_cast<Display*>(glxDisplay_), glxWindow_, area.x,
                                                                frame_.height - area.y - area.h, area.w, area.h);
            backKept_ = true;
        } else {
            SDL_RenderPresent(renderer_);
            backKept_ = false;
            if (!keepsPixels_ || copySubBuffer_) heldToDisplay_ = true;   // a GL swap waits; a surface update does not
        }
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
