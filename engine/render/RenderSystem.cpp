/*
 * Owns the window and the graphics backend, and turns scenes and canvases into draws. A frame
 * first collects the world renderers, sorts and clips them and draws them, then walks the root
 * canvases depth first, so UI lies over the world. Both paths write their transform, alpha and
 * clips into one shared RenderFrame just before a component renders, so that state holds only for
 * the item being drawn. Impl refers to the backend through that frame, so it is made after the
 * backend and destroyed before it. Until Init succeeds there is no backend, and drawing calls do
 * nothing.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/ImageLibrary.h"
#include "engine/render/Graphic.h"
#include "engine/render/InputField.h"
#include "engine/render/Mask.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RectMask2D.h"
#include "engine/render/RectTransform.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/Selectable.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteTextures.h"
#include "engine/render/SvgRasterCache.h"
#include "engine/render/Window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace {
RectI ToPixelRect(Vec2 a, Vec2 b) {
    float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    // Rounds the edges rather than the size, so rectangles that share an edge meet on one pixel
    // line: 10.4 to 20.6 becomes x 10, width 11, and a neighbour starting at 20.6 starts at 21.
    int ix0 = static_cast<int>(std::lround(x0)), iy0 = static_cast<int>(std::lround(y0));
    return {ix0, iy0, static_cast<int>(std::lround(x1)) - ix0, static_cast<int>(std::lround(y1)) - iy0};
}

// Parts of `r` outside `hole` (at most four bands).
void Subtract(const RectI& r, const RectI& hole, std::vector<RectI>& out) {
    RectI h = r.Intersect(hole);
    if (h.Empty()) {
        out.push_back(r);
        return;
    }
    // The upper and lower bands take the full width and the side bands only the hole's height, so
    // no two overlap. A 10×10 rectangle with a 4×4 hole at (2, 3) leaves 10×3, 10×3, 2×4 and 4×4:
    // 84 pixels, which is 100 − 16. A hole over all of `r` leaves nothing.
    if (h.y > r.y) out.push_back({r.x, r.y, r.w, h.y - r.y});
    if (h.y + h.h < r.y + r.h) out.push_back({r.x, h.y + h.h, r.w, r.y + r.h - (h.y + h.h)});
    if (h.x > r.x) out.push_back({r.x, h.y, h.x - r.x, h.h});
    if (h.x + h.w < r.x + r.w) out.push_back({h.x + h.w, h.y, r.x + r.w - (h.x + h.w), h.h});
}
}  // namespace

struct RenderSystem::Impl {
    explicit Impl(RenderBackend& backend) : frame(backend) {}
    RenderFrame frame;
    struct Item {
        Renderer* renderer;
        int order;
        int seq;
        bool underlay;
    };
    // These lists serve the main world and then each canvas island in turn. They are refilled
    // before each DrawWorld and keep their memory between frames.
    std::vector<Item> items;
    std::vector<SpriteMask*> masks;
    std::vector<Canvas*> canvases;
    std::vector<RectI> scratch, scratch2;
    RectI viewportPx;
    // True when the viewport covers the whole back buffer; an item without a mask then needs no
    // clip rectangle.
    bool viewportIsOutput = true;
    int seq = 0;

    void Collect(Node* n) {
        if (!n->ActiveInHierarchy()) return;
        // An enabled canvas ends the walk for its whole subtree, while the children of a disabled
        // one are still collected as world content.
        if (auto* canvas = n->GetComponent<Canvas>(); canvas && canvas->IsEnabled()) return;   // UI draws apart
        for (auto& c : n->Components()) {
            if (!c->IsEnabled()) continue;
            if (auto* r = dynamic_cast<Renderer*>(c.get())) {
                // The underlay shares its renderer's seq, so the two entries differ only in the
                // flag that DrawWorld sorts by.
                if (r->HasUnderlay()) items.push_back({r, r->sortingOrder, seq, true});
                items.push_back({r, r->sortingOrder, seq++, false});
            }
            else if (auto* m = dynamic_cast<SpriteMask*>(c.get())) masks.push_back(m);
        }
        for (int i = 0; i < n->ChildCount(); ++i) Collect(n->GetChild(i));
    }

    RectI MaskRect(SpriteMask* m) const {
        Vec2 a, b;
        // A mask without bounds becomes an empty rectangle: it shows nothing to renderers visible
        // inside masks and hides nothing from those visible outside.
        if (!m->GetBounds(a, b)) return {};
        return ToPixelRect(frame.worldToPixels.Apply(Vec3{a.x, a.y}).xy(), frame.worldToPixels.Apply(Vec3{b.x, b.y}).xy());
    }

    static bool LiveMask(const SpriteMask* m) { return m->IsEnabled() && m->node()->ActiveInHierarchy(); }

    // The masks a renderer meets: those of its nearest ancestor holding one (on itself or a direct
    // child), else every live mask.
    void MasksFor(Renderer* r, std::vector<SpriteMask*>& out) const {
        out.clear();
        auto take = [&](Node* n) {
            for (auto& c : n->Components())
                if (auto* m = dynamic_cast<SpriteMask*>(c.get()); m && LiveMask(m)) out.push_back(m);
        };
        for (Node* a = r->node(); a; a = a->Parent()) {
            take(a);
            for (int i = 0; i < a->ChildCount(); ++i) take(a->GetChild(i));
            // Stopping at the first level with a live mask also keeps duplicates out, since a
            // higher level visits this node again. Disabled masks do not count, so the search
            // climbs past them.
            if (!out.empty()) return;
        }
        // `masks` holds what the current Collect found, so within an island this fallback offers
        // only the island's own masks.
        out = masks;
    }

    // `base` limits everything (the viewport, or the UI clip around a world island in a canvas).
    void SetWorldClips(Renderer* r, const RectI& base, bool baseNeeded) {
        frame.clips.clear();
        frame.clipNone = false;
        if (r->maskInteraction == SpriteMaskInteraction::None) {
            if (baseNeeded) frame.clips.push_back(base);
            return;
        }
        thread_local std::vector<SpriteMask*> found;
        MasksFor(r, found);
        if (r->maskInteraction == SpriteMaskInteraction::VisibleInsideMask) {
            for (SpriteMask* m : found) {
                RectI c = MaskRect(m).Intersect(base);
                if (!c.Empty()) frame.clips.push_back(c);
            }
            // An empty clip list means "unclipped" to RenderFrame, so an item with no visible part
            // has to be flagged, or it would be drawn whole.
            if (frame.clips.empty()) frame.clipNone = true;
        } else {
            // Starts with the whole base and cuts each mask out of all the pieces left so far; the
            // two scratch lists swap roles after each hole.
            scratch.assign(1, base);
            for (SpriteMask* m : found) {
                RectI hole = MaskRect(m);
                scratch2.clear();
                for (const RectI& piece : scratch) Subtract(piece, hole, scratch2);
                std::swap(scratch, scratch2);
            }
            frame.clips = scratch;
            if (frame.clips.empty()) frame.clipNone = true;
        }
    }

    // Draws the collected renderers: sortingOrder first, the underlays of an order before the
    // rest of it, then hierarchy order.
    void DrawWorld(const RectI& base, bool baseNeeded, float alpha) {
        std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            if (a.order != b.order) return a.order < b.order;
            if (a.underlay != b.underlay) return a.underlay;
            // Seq differs between renderers, so no two entries compare equal and std::sort, which
            // is not stable, still gives the same order each frame.
            return a.seq < b.seq;
        });
        for (const Item& item : items) {
            SetWorldClips(item.renderer, base, baseNeeded);
            frame.alpha = alpha;
            if (item.underlay) item.renderer->RenderUnderlay(frame);
            else item.renderer->Render(frame);
        }
        // Lines may still be waiting in the batch; sending them now keeps them beneath whatever is
        // drawn next.
        frame.FlushLines();
    }

    // A node without a RectTransform inside a canvas holds world renderers (a level miniature on a
    // level button): they draw in the canvas's space, one canvas unit per world unit, sorted among
    // themselves and clipped by their sprite masks and the UI masks around them.
    // False when the subtree holds no renderer (plain UI nodes that lack a RectTransform).
    bool DrawIsland(Node* n, const Affine2D& canvasToPixels, const Affine2D& canvasInverse, float alpha, bool clipped,
                    const RectI& clip) {
        // Overwriting the shared lists is possible because the main world has been drawn by the
        // time the canvases are walked.
        items.clear();
        masks.clear();
        seq = 0;
        Collect(n);
        // Must come before any frame state changes: DrawUI goes on with this node as plain UI
        // after false, and skips its whole subtree after true.
        if (items.empty()) return false;
        Affine2D saved = frame.worldToPixels;
        float savedPpu = frame.pixelsPerUnit;
        // The inverse takes world coordinates into the canvas's own space, and canvasToPixels
        // takes them on to the back buffer. The camera's values are put back afterwards for
        // whatever draws next.
        frame.worldToPixels = canvasToPixels * canvasInverse;
        frame.pixelsPerUnit = frame.worldToPixels.Scale().x;
        RectI base = clipped ? clip.Intersect(viewportPx) : viewportPx;
        DrawWorld(base, clipped || !viewportIsOutput, alpha);
        frame.worldToPixels = saved;
        frame.pixelsPerUnit = savedPpu;
        return true;
    }

    // One UI subtree in draw order: CanvasGroups multiply alpha, masks narrow the clip.
    void DrawUI(Node* n, const Affine2D& canvasToPixels, const Affine2D& canvasInverse, float alpha, bool clipped,
                RectI clip) {
        if (!n->ActiveInHierarchy()) return;
        // Alpha is passed by value, so it reaches the children but not the siblings: a group at
        // 0.5 inside another at 0.5 draws at 0.25.
        for (auto& c : n->Components())
            if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->IsEnabled()) alpha *= Clamp01(g->alpha);
        // A fully transparent group ends the walk here, so nothing below it is drawn or has its
        // tint updated.
        if (alpha <= 0) return;
        if (!n->GetComponent<RectTransform>() && !n->GetComponent<Canvas>() &&
            DrawIsland(n, canvasToPixels, canvasInverse, alpha, clipped, clip))
            return;
        Affine2D toPixels = canvasToPixels * canvasInverse * n->LocalToWorld();
        auto* rt = n->GetComponent<RectTransform>();
        bool hideOwnGraphic = false;
        if (rt) {
            auto* mask = n->GetComponent<Mask>();
            auto* rectMask = n->GetComponent<RectMask2D>();
            bool maskOn = mask && mask->IsEnabled();
            if (maskOn || (rectMask && rectMask->IsEnabled())) {
                UIRect r = rt->rect();
                // The clip is the upright bounding box of the four transformed corners, so a
                // rotated mask clips to a larger area than its own rectangle.
                Vec2 c[4] = {toPixels.Apply(Vec3{r.xMin(), r.yMin()}).xy(), toPixels.Apply(Vec3{r.xMax(), r.yMin()}).xy(),
                             toPixels.Apply(Vec3{r.xMax(), r.yMax()}).xy(), toPixels.Apply(Vec3{r.xMin(), r.yMax()}).xy()};
                Vec2 lo = c[0], hi = c[0];
                for (Vec2 p : c) lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)}, hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
                RectI mr = ToPixelRect(lo, hi);
                // Intersecting with the inherited clip means a nested mask can only narrow it.
                // `clip` has a meaning only while `clipped` is true.
                clip = clipped ? clip.Intersect(mr) : mr;
                clipped = true;
                hideOwnGraphic = maskOn && !mask->showMaskGraphic;
            }
        }
        // A pass of its own before the graphics, so that a Selectable listed after the Graphic on
        // the same node is still updated before it draws.
        for (auto& c : n->Components()) {
            if (!c->IsEnabled()) continue;
            if (auto* s = dynamic_cast<Selectable*>(c.get())) s->UpdateTint();
        }
        if (!hideOwnGraphic) {
            for (auto& c : n->Components()) {
                auto* g = dynamic_cast<Graphic*>(c.get());
                if (!g || !g->IsEnabled()) continue;
                SetUIState(toPixels, alpha, clipped, clip);
                g->Render(frame);
            }
        }
        for (int i = 0; i < n->ChildCount(); ++i) DrawUI(n->GetChild(i), canvasToPixels, canvasInverse, alpha, clipped, clip);
        // The caret comes after the children so that they do not cover it, and the state is set
        // again because drawing them replaced it.
        if (auto* field = n->GetComponent<InputField>(); field && field->IsEnabled() && field->isFocused()) {
            SetUIState(toPixels, alpha, clipped, clip);
            field->RenderCaret(frame);
        }
    }

    void SetUIState(const Affine2D& toPixels, float alpha, bool clipped, const RectI& clip) {
        frame.toPixels = toPixels;
        frame.alpha = alpha;
        frame.clips.clear();
        frame.clipNone = false;
        RectI c = clipped ? clip.Intersect(viewportPx) : viewportPx;
        // Three outcomes: nothing visible sets clipNone, a real limit adds one rectangle, and an
        // unmasked item on a full-size viewport leaves the list empty, which means unclipped.
        if (clipped && c.Empty()) frame.clipNone = true;
        else if (clipped || !viewportIsOutput) frame.clips.push_back(c);
    }
};

RenderSystem& RenderSystem::Get() {
    static RenderSystem system;
    return system;
}

RenderSystem::~RenderSystem() { Shutdown(); }

bool RenderSystem::IsHeadless() const { return !backend_ || backend_->IsHeadless(); }

bool RenderSystem::Init(const RenderOptions& options) {
    Shutdown();
    options_ = options;
    // RenderFrameNow indexes a table of three scales with the quality, so it has to stay within 0
    // to 2; SetQuality clamps it the same way.
    options_.quality = std::clamp(options_.quality, 0, 2);
    shownFirstFrame_ = rasteriserChecked_ = false;
    FontLibrary::Init();
    if (options_.headless) {
        backend_ = std::make_unique<NullRenderBackend>(static_cast<int>(Screen::DesignWidth),
                                                       static_cast<int>(Screen::DesignHeight));
        Screen::Reset();
    } else {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Log::Error(std::string("cannot start video: ") + SDL_GetError());
            return false;
        }
        // SDL reads this hint when a texture is created, so it is set before the backend exists:
        // nearest for quality 0, linear for 1, best for 2.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, options_.quality == 0 ? "0" : (options_.quality == 1 ? "1" : "2"));
        // Real touches arrive as finger events; do not let SDL echo them as mouse clicks too.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        window_ = std::make_unique<Window>();
        std::string error;
        auto sdl = std::make_unique<SdlRenderBackend>();
        // The window has to open first, because the renderer is created on its handle.
        if (!window_->Open(options_.title, options_.width, options_.height, error) ||
            !sdl->Init(window_->Handle(), options_.software, options_.vsync, error)) {
            Log::Error("cannot open the window: " + error);
            // Undone in reverse order: the renderer before the window it draws to, then the SDL
            // subsystems. `backend_` is still null, so the system goes on as headless.
            sdl.reset();
            window_.reset();
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            return false;
        }
        sdl->SetRedrawUnchanged(options_.redrawUnchanged);
        backend_ = std::move(sdl);
    }
    SpriteTextures::BackendChanged(backend_.get());
    SpriteTextures::SetLinearFilter(options_.quality > 0);
    impl_ = std::make_unique<Impl>(*backend_);
    OnWindowResized();
    return true;
}

void RenderSystem::Shutdown() {
    if (!backend_) return;
    if (window_) window_->RememberSize();
    // Texture ids of this backend mean nothing to the next one.
    SpriteTextures::BackendChanged(nullptr);
    FontLibrary::BackendGone();
    // Impl refers to the backend and the backend draws to the window, so they are released in that
    // order.
    impl_.reset();
    backend_.reset();
    if (window_) {
        window_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    Screen::Reset();
}

void RenderSystem::SetQuality(int quality) {
    options_.quality = std::clamp(quality, 0, 2);
    SpriteTextures::SetLinearFilter(options_.quality > 0);
    // Affects only textures SDL creates from now on; those that exist keep the filter they were
    // made with.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, options_.quality == 0 ? "0" : (options_.quality == 1 ? "1" : "2"));
}

// Two window pixels expressed in back-buffer pixels: with a pixel scale of 2 the soft edge is 4
// wide. The lowest quality has none.
float RenderSystem::LineFringe() const { return options_.quality == 0 ? 0.f : 2.f * Screen::PixelScale(); }

void RenderSystem::OnWindowResized() {
    if (!backend_) return;
    if (window_) {
        int w = 0, h = 0;
        window_->Size(w, h);
        int pw = backend_->OutputWidth();
        // A window 800 wide with a back buffer of 1600 gives 2; if either width is zero the scale
        // falls back to 1.
        float scale = w > 0 && pw > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1.f;
        Screen::Set(w, h, scale);
    } else {
        Screen::Set(backend_->OutputWidth(), backend_->OutputHeight(), 1);
    }
}

void RenderSystem::Invalidate() {
    if (backend_) backend_->Invalidate();
}

bool RenderSystem::FrameHeldToDisplay() const { return !backend_ || backend_->LastFrameHeldToDisplay(); }

double RenderSystem::RefreshSeconds() const {
    SDL_DisplayMode mode;
    // SDL reports a rate of 0 when the display does not state one; 60 Hz is assumed then, as it is
    // without a window.
    if (window_ && SDL_GetWindowDisplayMode(window_->Handle(), &mode) == 0 && mode.refresh_rate > 0)
        return 1.0 / mode.refresh_rate;
    return 1.0 / 60;
}

void RenderSystem::BeginFrame() {
    // The first frame drew from the raster cache alone; the rasteriser loads now and checks that
    // the cache holds its pictures.
    if (shownFirstFrame_ && !rasteriserChecked_) {
        rasteriserChecked_ = true;
        SvgRasterCache::CheckRasteriser();
    }
}

void RenderSystem::EndFrame() {
    if (!IsHeadless() || options_.headlessDraws) RenderFrameNow();
    // Stays false without a window, so BeginFrame does not check the rasteriser in headless runs.
    if (window_) shownFirstFrame_ = true;
}

double RenderSystem::SecondsUntilDue() const {
    // Zero asks for a frame at once until BeginFrame has run the rasteriser check; after that, or
    // without a window, nothing is due.
    return window_ && !rasteriserChecked_ ? 0 : std::numeric_limits<double>::infinity();
}

void RenderSystem::RenderFrameNow() {
    if (!backend_ || !impl_) return;
    // Reads the window size again each frame, so the viewport below fits the current back buffer.
    if (window_) OnWindowResized();
    Impl& s = *impl_;
    RenderFrame& f = s.frame;
    float px = Screen::PixelScale();
    ScreenRect vp = Screen::Viewport();
    s.viewportPx = ToPixelRect({vp.x * px, vp.y * px}, {(vp.x + vp.w) * px, (vp.y + vp.h) * px});
    s.viewportIsOutput = s.viewportPx.x <= 0 && s.viewportPx.y <= 0 &&
                         s.viewportPx.w >= backend_->OutputWidth() && s.viewportPx.h >= backend_->OutputHeight();
    static const float kQualityScale[3] = {0.5f, 0.75f, 1.f};
    // Sprites are rasterised at their density on screen times the quality: a viewport 1.5 times
    // the design height at quality 1 gives 1.5 × 0.75 = 1.125. The floor keeps the scale above
    // zero for a tiny viewport.
    f.rasterScale = std::max(0.05f, vp.h * px / Screen::DesignHeight * kQualityScale[options_.quality]);
    f.pixelScale = px;
    f.lineFringe = LineFringe();
    f.alpha = 1;

    Camera* cam = Camera::main();
    Color background = cam ? cam->backgroundColor : Color::Black();
    backend_->BeginFrame(Color::Black(), s.viewportPx, background);

    // Layout first: world code may have moved UI this frame.
    for (Canvas* c : Canvas::RootCanvases()) c->ApplyLayout();

    if (cam) {
        float ppu = cam->PixelsPerUnit() * px;
        Vec3 cp = cam->node()->GetPosition();
        float cx = (vp.x + vp.w / 2) * px, cy = (vp.y + vp.h / 2) * px;
        // Puts the camera's position at the viewport's centre and turns y downwards. With 100
        // pixels a unit, centre (360, 640) and the camera at (1, 2), the offsets are 260 and 840,
        // so world (1, 2) lands on (360, 640) and (1, 3) on (360, 540).
        f.worldToPixels = Affine2D{ppu, 0, 0, -ppu, cx - cp.x * ppu, cy + cp.y * ppu, 0};
        f.pixelsPerUnit = ppu;
        s.items.clear();
        s.masks.clear();
        s.seq = 0;
        // Both scenes go into one list with one running seq, so sortingOrder compares across them,
        // and at equal order the active scene draws first.
        for (Scene* scene : {SceneManager::GetActiveScene(), SceneManager::DontDestroyScene()})
            for (int i = 0; i < scene->RootCount(); ++i) s.Collect(scene->GetRoot(i));
        s.DrawWorld(s.viewportPx, !s.viewportIsOutput, 1);
    }

    // A few canvases: a stable insertion sort (std::stable_sort would allocate every frame).
    s.canvases = Canvas::RootCanvases();
    for (size_t i = 1; i < s.canvases.size(); ++i)
        for (size_t j = i; j > 0 && s.canvases[j - 1]->sortingOrder > s.canvases[j]->sortingOrder; --j)
            std::swap(s.canvases[j - 1], s.canvases[j]);
    Affine2D toPixels{px, 0, 0, px, 0, 0, 0};
    for (Canvas* c : s.canvases) {
        Affine2D canvasToPixels = toPixels * c->CanvasToScreen();
        s.DrawUI(c->node(), canvasToPixels, c->node()->WorldToLocal(), 1, false, {});
    }
    // Waiting lines must go out before the backend ends the frame.
    f.FlushLines();
    f.clips.clear();
    f.clipNone = false;
    backend_->EndFrame();
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
    if (!backend_) return false;
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    bool captured = false;
    if (backend_->IsHeadless()) {
        // Headless, the frame is drawn once more by a software renderer in memory, so the picture
        // shows what a window would.
        auto offscreen = std::make_unique<SdlRenderBackend>();
        std::string error;
        if (!offscreen->InitOffscreen(backend_->OutputWidth(), backend_->OutputHeight(), error)) {
            Log::Error("screenshot: no offscreen renderer: " + error);
            return false;
        }
        // The headless backend and its Impl are set aside, not destroyed, so its record of the
        // last frame survives the screenshot.
        std::unique_ptr<RenderBackend> headless = std::move(backend_);
        std::unique_ptr<Impl> headlessImpl = std::move(impl_);
        backend_ = std::move(offscreen);
        impl_ = std::make_unique<Impl>(*backend_);
        // Texture ids belong to one backend, so the sprite and font caches are told of the change
        // here and again on the way back.
        SpriteTextures::BackendChanged(backend_.get());
        FontLibrary::BackendGone();
        // Has to be asked for before drawing, because the copy is taken while the frame is
        // finished.
        backend_->CaptureNextFrame();
        RenderFrameNow();
        captured = backend_->ReadPixels(rgba, w, h);
        // Impl is restored first, which destroys the offscreen one while the backend it refers to
        // still exists.
        impl_ = std::move(headlessImpl);
        backend_ = std::move(headless);
        SpriteTextures::BackendChanged(backend_.get());
        FontLibrary::BackendGone();
    } else {
        backend_->CaptureNextFrame();
        RenderFrameNow();
        captured = backend_->ReadPixels(rgba, w, h);
    }
    if (!captured || w <= 0 || h <= 0) {
        Log::Error("screenshot: no frame to save");
        return false;
    }
    // The surface uses the memory of `rgba` without copying it, so the vector has to live until
    // the surface is freed.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    const ImageLibrary* images = ImageLibrary::Get();
    bool ok = images && images->SavePNG(surface, path.c_str()) == 0;
    if (!ok) Log::Error("screenshot: cannot write " + path + ": " + IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}
