// A level of the real game in a window, its solution drawn and its water running (held still
// half-way), timed frame by frame in turns with its floor: raw SDL2 calls on the same renderer
// drawing the same visible geometry (every line segment as one plain quad, and a wider one under it
// where the line has an outline; everything else as the game sent it, one call per run of a texture).
#include "render_bench.h"

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/host/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderBackend.h"
#include "game/boot/GameBoot.h"
#include "game/boot/GamePrepare.h"
#include "game/boot/LoadingScene.h"
#include "game/gameplay/GameMan.h"
#include "game/gameplay/MireloGameScene.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {
using Recorded = SdlRenderBackend::RecordedDraw;

// One straight piece of a line, already in output pixels, so FloorFrame can draw it without the
// camera. halfWidth is measured from the centre line to one edge and includes the outline where
// the piece belongs to one.
struct Segment {
    Vec2 a, b;        // pixels
    float halfWidth;  // pixels
    SDL_Color color;
};

// Runs a frame after each injected touch, so the game handles every event in a frame of its own.
// The point is in world units, while touches are injected in screen coordinates.
void InjectAt(TouchPhase phase, const PointPos& p) {
    Input::InjectTouch(phase, Input::WorldToScreen(Vec3{p.x, p.y, 0}), 0);
    App::RunFrames(1);
}

// Builds the map from world units to output pixels from the camera's position and scale, and hands
// the scale back in `ppu` for line widths. World y points up and pixel y down, hence -ppu. With
// 100 pixels per unit, a viewport centre of (360, 640) and the camera at the origin, the world
// point (1, 2) lands on (460, 440).
Affine2D WorldToPixels(float& ppu) {
    Camera* cam = Camera::main();
    float px = Screen::PixelScale();
    ScreenRect vp = Screen::Viewport();
    ppu = cam->PixelsPerUnit() * px;
    Vec3 cp = cam->node()->GetPosition();
    float cx = (vp.x + vp.w / 2) * px, cy = (vp.y + vp.h / 2) * px;
    return Affine2D{ppu, 0, 0, -ppu, cx - cp.x * ppu, cy + cp.y * ppu, 0};
}

// The visible segments of every live line renderer, repeats dropped, in drawing order: by sorting
// order, and in each order the outlines (a line's visible blue edge) under the lines.
void CollectSegments(std::vector<Segment>& out) {
    out.clear();
    float ppu = 0;
    Affine2D toPixels = WorldToPixels(ppu);
    Scene* scene = SceneManager::GetActiveScene();
    std::vector<LineRenderer*> lines;
    for (int i = 0; i < scene->RootCount(); ++i)
        for (LineRenderer* lr : scene->GetRoot(i)->GetComponentsInChildren<LineRenderer>())
            if (lr->IsEnabled() && lr->GetAlpha() > 0) lines.push_back(lr);
    // Stable, so lines of equal sorting order stay in the order the scene was walked.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const LineRenderer* a, const LineRenderer* b) { return a->sortingOrder < b->sortingOrder; });
    auto to8 = [](float v) { return static_cast<Uint8>(v * 255); };
    // Each pass takes one run of equal sorting order. With lines A and B in order 0 and C in order
    // 1, the output is outlines A and B, lines A and B, then outline C and line C.
    for (size_t first = 0; first < lines.size();) {
        size_t end = first;
        while (end < lines.size() && lines[end]->sortingOrder == lines[first]->sortingOrder) ++end;
        for (bool outline : {true, false})
            for (size_t k = first; k < end; ++k) {
                const LineRenderer* lr = lines[k];
                if (outline && (lr->outlineWidth <= 0 || lr->outlineColor.a <= 0)) continue;
                // World-space positions need only the camera's map; the others go through their
                // node's transform first.
                Affine2D m = lr->useWorldSpace ? toPixels : toPixels * lr->node()->LocalToWorld();
                // One colour per line, taken at the start of the gradient, since a segment carries
                // a single colour.
                Color c = outline ? lr->outlineColor : lr->colorGradient.Evaluate(0);
                SDL_Color sc{to8(c.r), to8(c.g), to8(c.b), to8(c.a * lr->GetAlpha())};
                float half = (lr->startWidth / 2 + (outline ? lr->outlineWidth : 0)) * ppu;
                const auto& ps = lr->GetPositions();
                for (size_t i = 1; i < ps.size(); ++i) {
                    Vec2 a = m.Apply(ps[i - 1]).xy(), b = m.Apply(ps[i]).xy();
                    // Drops repeated points, those less than a thousandth of a pixel apart.
                    // FloorFrame normalises b - a, which needs a length above zero.
                    if ((b - a).SqrLength() < 1e-6f) continue;
                    out.push_back({a, b, half, sc});
                }
            }
        first = end;
    }
}

// Looks at the object that issued the draw, so recorded draws have to be examined while the scene
// that made them is alive. A draw without a source is not a line.
bool IsLine(const Recorded& d) { return dynamic_cast<const LineRenderer*>(d.source) != nullptr; }

// Counts either the line draws or all the others, as `lines` says; the two results add up to the
// whole frame.
int Triangles(const std::vector<Recorded>& draws, bool lines) {
    int n = 0;
    for (const Recorded& d : draws)
        if (IsLine(d) == lines) n += static_cast<int>(d.indices.size()) / 3;
    return n;
}

// One frame of the floor: the game's other draws merged by texture, blending and clip, then every segment
// as a quad in one call. Without `replaceLines` the line draws go as the game made them (and
// `segments` is not used).
void FloorFrame(SdlRenderBackend& backend, const std::vector<Recorded>& draws, const std::vector<Segment>& segments,
                bool capture, const std::string& shot, bool replaceLines = true) {
    SDL_Renderer* r = backend.Handle();
    // Kept between calls so that their capacity is reused and the timed frames don't pay for
    // growing them. Each call must leave them empty, which the flush at the end of every path
    // does.
    thread_local std::vector<SDL_Vertex> v;
    thread_local std::vector<int> idx;
    // Sends the collected geometry in one call with the texture and clip of `state`, then empties
    // the buffers. A null state means untextured and unclipped, as the line quads are; with
    // nothing collected it does nothing.
    auto flush = [&](const Recorded* state) {
        if (v.empty()) return;
        if (state && state->clipped) {
            SDL_Rect c{state->clip.x, state->clip.y, state->clip.w, state->clip.h};
            SDL_RenderSetClipRect(r, &c);
        } else {
            SDL_RenderSetClipRect(r, nullptr);
        }
        SDL_RenderGeometry(r, state ? backend.NativeTexture(state->texture) : nullptr, v.data(),
                           static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
        v.clear();
        idx.clear();
    };
    SDL_SetRenderDrawColor(r, 0xEA, 0xF6, 0xFB, 255);
    SDL_RenderSetClipRect(r, nullptr);
    SDL_RenderClear(r);
    const Recorded* state = nullptr;
    bool linesDrawn = false;
    auto drawLines = [&] {
        for (const Segment& s : segments) {
            Vec2 d = (s.b - s.a).Normalized();
            // The segment's normal, scaled to half its width. From (0, 0) to (10, 0) with
            // halfWidth 2, n is (0, 2) and the corners are (0, 2), (0, -2), (10, -2) and (10, 2).
            Vec2 n{-d.y * s.halfWidth, d.x * s.halfWidth};
            int base = static_cast<int>(v.size());
            for (Vec2 p : {s.a + n, s.a - n, s.b - n, s.b + n}) v.push_back({{p.x, p.y}, s.color, {0, 0}});
            // Two triangles sharing the diagonal from corner 0 to corner 2, offset by the vertices
            // already in the buffer.
            for (int i : {0, 1, 2, 0, 2, 3}) idx.push_back(base + i);
        }
        flush(nullptr);
        linesDrawn = true;
    };
    for (const Recorded& d : draws) {
        // What was collected before the first line goes out first, so it stays underneath. The
        // later line draws are skipped because all the segments are already on screen.
        if (replaceLines && IsLine(d)) {
            // Every segment where the game's first line drew.
            if (!linesDrawn) flush(state), state = nullptr, drawLines();
            continue;
        }
        // The pending run must be drawn before this line to keep the drawing order, and the state
        // is reset so that the next draw starts a new run.
        if (d.line) {
            // A line the backend draws itself, as it draws it.
            flush(state), state = nullptr;
            backend.DrawLineNow(d.vertices.data(), static_cast<int>(d.vertices.size()), d.shape,
                                d.clipped ? &d.clip : nullptr);
            continue;
        }
        // A change of texture or clip ends the run. The flush needs the old state, so `state`
        // moves to this draw only afterwards.
        if (state && (state->texture != d.texture || state->clipped != d.clipped || !(state->clip == d.clip)))
            flush(state);
        state = &d;
        int base = static_cast<int>(v.size());
        // Reads the recorded vertices as SDL_Vertex without converting them, so the two types must
        // keep the same layout.
        const auto* sv = reinterpret_cast<const SDL_Vertex*>(d.vertices.data());
        v.insert(v.end(), sv, sv + d.vertices.size());
        // A draw's indices count from its own first vertex. After 4 vertices already collected,
        // its index 0 becomes 4.
        for (int i : d.indices) idx.push_back(base + i);
    }
    flush(state);
    // Covers a frame in which no recorded draw came from a line renderer.
    if (replaceLines && !linesDrawn) drawLines();
    // Read back before the present, because the back buffer's content is not defined after it.
    if (capture) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(r, &w, &h);
        if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)) {
            SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch);
            IMG_SavePNG(s, shot.c_str());
            SDL_FreeSurface(s);
        }
    }
    SDL_RenderPresent(r);
}
}  // namespace

void ReplayDraws(SdlRenderBackend& backend, const std::vector<SdlRenderBackend::RecordedDraw>& draws) {
    // No segments and replaceLines off: line draws are replayed as recorded instead of being
    // swapped for plain quads.
    FloorFrame(backend, draws, {}, false, "", false);
}

// Boots the game on an empty data folder, plays the level's hints as touches, freezes the water,
// then times a game frame and a floor frame in each pass of one loop. Taking turns exposes both to
// the same changes in the machine's load. A failed step ends the process, so a returned result has
// two rows: the game, then the floor.
std::vector<FrameStats> RunLevel(int level, bool software, int frames, const std::string& shots) {
    EngineOptions options;
    options.software = software;
    options.width = 720;
    options.height = 1280;
    // With vsync on, the wall times would measure the display's refresh.
    options.vsync = false;
    options.redrawUnchanged = true;   // the held water draws the same picture every frame
    options.dataDir = (std::filesystem::temp_directory_path() / "mirelo-render-bench").string();
    // Saved progress from an earlier run must not influence this one.
    std::filesystem::remove_all(options.dataDir);
    std::string error;
    GameOptions game;
    game.bridge = "scripted";
    if (!Engine::Boot(options, error) || !BootGame(game, error)) {
        std::fprintf(stderr, "render_bench: %s\n", error.c_str());
        std::exit(1);
    }
    auto* backend = dynamic_cast<SdlRenderBackend*>(RenderSystem::Get().Backend());
    Node::Create("GamePrepare")->AddComponent<GamePrepare>();
    if (!backend || !LoadingScene::PrepareGame()) {
        std::fprintf(stderr, "render_bench: the game does not start\n");
        std::exit(1);
    }
    RenderSystem::Get().SetQuality(2);   // the game's look, whatever this machine's memory says
    GameMan::Instance()->RequestLevel(level);
    if (!SceneManager::LoadSceneNow("GameScene")) std::exit(1);
    App::RunFrames(30);
    // A copy, because frames of the game run while the hints are being walked.
    const LevelConfig config = *GameMan::Instance()->levelConfig;
    for (const LineHint& hint : config.lineHints) {
        // A hint of three points takes four frames: Began at the first, Moved to the second and
        // third, Ended at the third. Each hint needs at least one point.
        InjectAt(TouchPhase::Began, hint.points.front());
        for (size_t i = 1; i < hint.points.size(); ++i) InjectAt(TouchPhase::Moved, hint.points[i]);
        InjectAt(TouchPhase::Ended, hint.points.back());
    }
    MireloGameScene* scene = MireloGameScene::Instance.Get();
    if (!scene || scene->gameStep != GameStep_CheckWin) {
        std::fprintf(stderr, "render_bench: level %d's solution does not start the water\n", level);
        std::exit(1);
    }
    App::RunFrames(45);     // the water part of the way along
    Time::timeScale = 0;    // and held there: every timed frame draws the same picture

    std::vector<Recorded> draws;
    std::vector<Segment> segments;
    // Index 0 is the game and index 1 the floor, here and in `triangles`.
    std::vector<double> cpu[2], wall[2];
    int triangles[2] = {0, 0}, lineTriangles = 0, batches = 0;
    const std::string name = std::string(software ? "software" : "OpenGL");
    for (int f = 0; f < frames + 10; ++f) {
        // Pictures are taken in frame 0, which is warm-up, so reading back and saving never enter
        // the figures.
        bool capture = f == 0 && !shots.empty();
        draws.clear();
        // Records just the game's frame; recording stops before the floor draws on the same
        // backend.
        backend->RecordDraws(&draws);
        double c0 = CpuNow(), w0 = WallNow();
        App::RunFrames(1);
        double c1 = CpuNow(), w1 = WallNow();
        backend->RecordDraws(nullptr);
        if (capture) RenderSystem::Get().SaveScreenshot(shots + "/level" + std::to_string(level) + "_" + name + ".png");
        // Sits between the two timed spans, so gathering and sorting the segments is charged to
        // neither side.
        CollectSegments(segments);
        double c2 = CpuNow(), w2 = WallNow();
        FloorFrame(*backend, draws, segments, capture, shots + "/level" + std::to_string(level) + "_" + name + "_floor.png");
        double c3 = CpuNow(), w3 = WallNow();
        if (f < 10) continue;   // warm-up
        cpu[0].push_back(c1 - c0), wall[0].push_back(w1 - w0);
        cpu[1].push_back(c3 - c2), wall[1].push_back(w3 - w2);
        // Overwritten in every pass: the picture is held, so the last frame's counts stand for
        // all.
        triangles[0] = Triangles(draws, false) + Triangles(draws, true);
        lineTriangles = Triangles(draws, true);
        // Every segment is a quad of two triangles; outline segments are counted as well.
        triangles[1] = Triangles(draws, false) + static_cast<int>(segments.size()) * 2;
        batches = backend->LastBatchCount();
    }
    Time::timeScale = 1;
    std::string label = "level " + std::to_string(level) + " water, " + name;
    std::vector<FrameStats> rows{Summarise("Mirelo, " + label, cpu[0], wall[0]),
                                 Summarise("floor, " + label, cpu[1], wall[1])};
    rows[0].triangles = triangles[0];
    rows[0].lineTriangles = lineTriangles;
    rows[0].batches = batches;
    rows[1].triangles = triangles[1];
    rows[1].lineTriangles = static_cast<int>(segments.size()) * 2;
    rows[1].segments = rows[0].segments = static_cast<int>(segments.size());
    Engine::Shutdown();
    return rows;
}
