// Frame cost of the renderer against its floor, in two scenes at 720×1280:
// - a synthetic one: 100 drawn lines of 20 segments (one LineRenderer node per segment, as the game
//   makes them) and 200 rotated sprites, timed frame by frame in turns with bare SDL2 calls drawing
//   the same geometry on the same renderer (render_bare_sdl.cpp), and with raw SDL2 sending the
//   draws the game's frame sent ("own draws");
// - a real level (45 unless --level N) with its solution drawn and its water running, timed in turns
//   with raw SDL2 drawing the same visible geometry (see render_level.cpp).
// Each row prints its median CPU and wall time per frame and the ratio to its floor. Run under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x1400x24" build/bench/render_bench [frames] [--level N] [--shots DIR]
//       [--only synthetic|look|level] [--software|--opengl]
// (--only look: the synthetic scene with the game's look alone, quality 2 and round caps.)
#include "render_bench.h"

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/resources/Resources.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

void ScenePoint(int line, int point, float& x, float& y) {
    // Wavy lines spread over the board.
    float t = static_cast<float>(point) / kSegmentsPerLine;
    x = -3.2f + 6.4f * t;
    y = -6.0f + 12.0f * (static_cast<float>(line) + 0.5f) / kLines + 0.25f * std::sin(t * 12.f + line);
}

void SpritePose(int sprite, int frame, float& x, float& y, float& degrees) {
    x = -3.f + 6.f * static_cast<float>(sprite % 20) / 19.f;
    y = -5.5f + 11.f * static_cast<float>(sprite / 20) / 9.f;
    degrees = static_cast<float>(sprite * 17 + frame * 3);
}

namespace {
// The game's frames and, in turns, its floor (the bare scene) and its own draws sent raw: rows
// {game, floor}.
std::vector<FrameStats> RunOurs(bool software, int quality, int caps, const std::string& spriteFile, int warmup,
                                int frames, const std::string& shots) {
    RegisterRenderTypes();
    SceneManager::CreateEmptyScene("Bench");
    RenderOptions o;
    o.width = 720;
    o.height = 1280;
    o.software = software;
    o.vsync = false;
    o.redrawUnchanged = true;   // a frame's whole cost, moved or not
    o.quality = quality;
    if (!RenderSystem::Get().Init(o)) {
        std::fprintf(stderr, "cannot open a window\n");
        std::exit(1);
    }
    App::AddSystem(&RenderSystem::Get());
    Node::Create("Camera")->AddComponent<Camera>();
    auto sprite = Resources::LoadSprite("Mirelo/UI#diamond");
    for (int l = 0; l < kLines; ++l) {
        Node* line = Node::Create("Line");
        for (int s = 0; s < kSegmentsPerLine; ++s) {
            auto* r = Node::Create("Segment", line)->AddComponent<LineRenderer>();
            float ax, ay, bx, by;
            ScenePoint(l, s, ax, ay);
            ScenePoint(l, s + 1, bx, by);
            r->SetPositions({{ax, ay, 0}, {bx, by, 0}});
            r->startWidth = r->endWidth = kLineWidth;
            r->sortingOrder = -129 + l;
            r->numCapVertices = caps;
        }
    }
    std::vector<Node*> sprites;
    for (int i = 0; i < kSprites; ++i) {
        auto* r = Node::Create("Sprite")->AddComponent<SpriteRenderer>();
        r->sprite = sprite;
        r->sortingOrder = 10;
        sprites.push_back(r->node());
    }
    auto* backend = static_cast<SdlRenderBackend*>(RenderSystem::Get().Backend());
    // The floor filters its sprite as the game's quality does: nearest at 0, linear above.
    auto bare = std::make_unique<BareScene>(backend->Handle(), quality > 0, spriteFile);
    std::vector<double> cpu, wall, ownCpu, ownWall, bareCpu, bareWall;
    std::vector<SdlRenderBackend::RecordedDraw> draws;
    for (int f = 0; f < warmup + frames; ++f) {
        for (int i = 0; i < kSprites; ++i) {
            float x, y, deg;
            SpritePose(i, f, x, y, deg);
            sprites[static_cast<size_t>(i)]->SetPosition({x, y, 0});
            sprites[static_cast<size_t>(i)]->SetLocalRotation(deg);
        }
        backend->RecordDraws(f == warmup ? &draws : nullptr);
        double c0 = CpuNow(), w0 = WallNow();
        App::RunFrames(1);
        backend->RecordDraws(nullptr);
        double c1 = CpuNow(), w1 = WallNow();
        bare->Frame(f);
        if (f < warmup) continue;
        bareCpu.push_back(CpuNow() - c1);
        bareWall.push_back(WallNow() - w1);
        cpu.push_back(c1 - c0);
        wall.push_back(w1 - w0);
        // In turns: the same draws (of the first timed frame) with raw SDL2 calls.
        c0 = CpuNow(), w0 = WallNow();
        ReplayDraws(*backend, draws);
        ownCpu.push_back(CpuNow() - c0);
        ownWall.push_back(WallNow() - w0);
    }
    const std::string label = std::string(software ? "software" : "OpenGL") + ", quality " + std::to_string(quality) +
                              ", caps " + std::to_string(caps);
    if (!shots.empty())
        RenderSystem::Get().SaveScreenshot(shots + "/synthetic_" + (software ? "software" : "OpenGL") + "_q" +
                                           std::to_string(quality) + "_caps" + std::to_string(caps) + ".png");
    FrameStats s = Summarise("Mirelo, " + label, cpu, wall);
    FrameStats floor = Summarise("bare SDL2, " + label, bareCpu, bareWall);
    floor.triangles = bare->Triangles();
    bare.reset();   // its texture goes before the renderer
    floor.batches = 2;
    FrameStats own = Summarise("", ownCpu, ownWall);
    s.ownDrawsCpuMs = own.cpuMedianMs;
    s.ownDrawsWallMs = own.wallMedianMs;
    s.batches = RenderSystem::Get().Backend()->LastBatchCount();
    for (const auto& d : draws) s.triangles += static_cast<int>(d.indices.size()) / 3;
    App::Shutdown();
    App::RemoveSystem(&RenderSystem::Get());
    RenderSystem::Get().Shutdown();
    return {s, floor};
}
}  // namespace

int main(int argc, char** argv) {
    int frames = 120, level = 45;
    std::string shots, only;
    bool gl = true, sw = true;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--level" && i + 1 < argc) level = std::atoi(argv[++i]);
        else if (a == "--shots" && i + 1 < argc) shots = argv[++i];
        else if (a == "--only" && i + 1 < argc) only = argv[++i];
        else if (a == "--software") gl = false;
        else if (a == "--opengl") sw = false;
        else frames = std::atoi(argv[i]);
    }
    int warmup = 20;
    std::string spriteFile = Resources::FilePath("Mirelo/UI/diamond", ".svg");
    struct Row {
        FrameStats stats;
        const FrameStats* floor;
    };
    std::vector<FrameStats> rows;
    rows.reserve(32);
    std::vector<Row> table;
    for (bool software : {false, true}) {
        if ((software && !sw) || (!software && !gl)) continue;
        int n = software ? frames / 3 + 1 : frames;
        if (only != "level") {
            // Each against its floor in turns: the same triangles as the bare program, + soft
            // edges, + round caps (the game's look).
            for (auto [quality, caps] : {std::pair{0, 0}, {2, 0}, {2, 2}}) {
                if (only == "look" && (quality != 2 || caps != 2)) continue;
                std::vector<FrameStats> pair = RunOurs(software, quality, caps, spriteFile, warmup, n, shots);
                rows.push_back(pair[1]);
                const FrameStats* floor = &rows.back();
                rows.push_back(pair[0]);
                table.push_back({*floor, nullptr});
                table.push_back({rows.back(), floor});
            }
        }
        if (only != "synthetic" && only != "look") {
            std::vector<FrameStats> pair = RunLevel(level, software, n, shots);
            rows.push_back(pair[1]);
            const FrameStats* floor = &rows.back();
            rows.push_back(pair[0]);
            table.push_back({*floor, nullptr});
            table.push_back({rows.back(), floor});
        }
    }
    // "own draws": the game's frame against raw SDL2 sending the very draws that frame sent (the
    // engine's own cost per frame: walking, sorting and batching the scene).
    std::printf("%-40s %9s %9s %9s %11s %11s %9s %9s %8s\n", "renderer", "cpu med", "cpu p90", "wall med", "cpu / wall",
                "own draws", "triangles", "of lines", "batches");
    for (const Row& r : table) {
        char ratio[32] = "floor", own[32] = "";
        if (r.floor && r.floor->cpuMedianMs > 0 && r.floor->wallMedianMs > 0)
            std::snprintf(ratio, sizeof ratio, "%.2fx/%.2fx", r.stats.cpuMedianMs / r.floor->cpuMedianMs,
                          r.stats.wallMedianMs / r.floor->wallMedianMs);
        if (r.stats.ownDrawsCpuMs > 0 && r.stats.ownDrawsWallMs > 0)
            std::snprintf(own, sizeof own, "%.2fx/%.2fx", r.stats.cpuMedianMs / r.stats.ownDrawsCpuMs,
                          r.stats.wallMedianMs / r.stats.ownDrawsWallMs);
        std::printf("%-40s %7.2fms %7.2fms %7.2fms %11s %11s %9d %9d %8d\n", r.stats.name.c_str(), r.stats.cpuMedianMs,
                    r.stats.cpuP90Ms, r.stats.wallMedianMs, ratio, own, r.stats.triangles, r.stats.lineTriangles,
                    r.stats.batches);
    }
    return 0;
}
