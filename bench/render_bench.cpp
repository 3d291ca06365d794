// Frame cost of the renderer on the game's heaviest picture: 100 drawn lines of 20 segments (one
// LineRenderer node per segment, as the game makes them) and 200 rotated sprites, at 720×1280, against
// a bare SDL2 program drawing the same geometry. Run under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x1400x24" build/bench/render_bench [frames]
#include "render_bench.h"

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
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
FrameStats RunOurs(bool software, int quality, int caps, int warmup, int frames) {
    RegisterRenderTypes();
    SceneManager::CreateEmptyScene("Bench");
    RenderOptions o;
    o.width = 720;
    o.height = 1280;
    o.software = software;
    o.vsync = false;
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
    std::vector<double> cpu, wall;
    for (int f = 0; f < warmup + frames; ++f) {
        for (int i = 0; i < kSprites; ++i) {
            float x, y, deg;
            SpritePose(i, f, x, y, deg);
            sprites[static_cast<size_t>(i)]->SetPosition({x, y, 0});
            sprites[static_cast<size_t>(i)]->SetLocalRotation(deg);
        }
        double c0 = CpuNow(), w0 = WallNow();
        App::RunFrames(1);
        if (f >= warmup) {
            cpu.push_back(CpuNow() - c0);
            wall.push_back(WallNow() - w0);
        }
    }
    FrameStats s = Summarise(std::string("Mirelo, ") + (software ? "software" : "OpenGL") + ", quality " +
                                 std::to_string(quality) + ", caps " + std::to_string(caps),
                             cpu, wall);
    s.batches = RenderSystem::Get().Backend()->LastBatchCount();
    App::Shutdown();
    App::RemoveSystem(&RenderSystem::Get());
    RenderSystem::Get().Shutdown();
    return s;
}
}  // namespace

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::atoi(argv[1]) : 120;
    int warmup = 20;
    std::string spriteFile = Resources::FilePath("Mirelo/UI/diamond", ".svg");
    std::vector<FrameStats> rows;
    for (bool software : {false, true}) {
        int n = software ? frames / 3 + 1 : frames;
        rows.push_back(RunBareSdl(software, spriteFile, warmup / 2, n));
        rows.push_back(RunOurs(software, 0, 0, warmup, n));   // the same triangles as the bare program
        rows.push_back(RunOurs(software, 2, 0, warmup, n));   // + soft edges
        rows.push_back(RunOurs(software, 2, 2, warmup, n));   // + round caps: the game's look
    }
    std::printf("%-36s %10s %10s %10s %8s\n", "renderer", "cpu med", "cpu p90", "wall med", "batches");
    for (const FrameStats& r : rows)
        std::printf("%-36s %8.2fms %8.2fms %8.2fms %8d\n", r.name.c_str(), r.cpuMedianMs, r.cpuP90Ms, r.wallMedianMs,
                    r.batches);
    return 0;
}
