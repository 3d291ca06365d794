// Frame cost of a busy scene as the game builds it: line segments that are each a node with a
// two-point line renderer, sprites with running tweens. Prints CPU time and heap allocations per
// frame. Headless by default (null backends); --window draws it with SDL2 (--software for the
// software renderer), e.g. under xvfb-run.
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Tween.h"
#include "engine/host/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <new>
#include <string>

// Counts calls to the replaced operator new below. main reads it before and after the timed loop,
// and the difference divided by the frames is the printed figure. It is atomic because new can be
// called from more than one thread. Direct malloc calls do not pass through here and are not
// counted.
static std::atomic<long long> g_allocations{0};

// malloc(0) may return null, so a zero-size request asks for one byte; null then means only that
// memory ran out, which new must report by throwing.
void* operator new(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Memory from the operator new above comes from malloc, so both forms of delete must hand it to
// free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {
// CPU time of the whole process, summed over its threads: time spent asleep is left out, and with
// several busy threads it can exceed wall time.
double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

void BuildScene(int lines, int segmentsPerLine, int sprites) {
    Node* cam = Node::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    auto sprite = Resources::LoadSprite("Mirelo/SquareUI#port");
    for (int l = 0; l < lines; ++l) {
        Node* line = Node::Create("Line " + std::to_string(l));
        float y0 = -5.f + 10.f * l / lines;
        for (int s = 0; s < segmentsPerLine; ++s) {
            Node* seg = Node::Create("Segment", line);
            auto* lr = seg->AddComponent<LineRenderer>();
            lr->startWidth = lr->endWidth = 0.12f;
            // For 100 lines this gives orders -129 to -30, one per line and all below the sprites'
            // 0 to 6.
            lr->sortingOrder = -129 + l;
            // Each segment ends where the next begins: with 20 segments, the first runs from x -3
            // to -2.7.
            float x0 = -3.f + 6.f * s / segmentsPerLine, x1 = -3.f + 6.f * (s + 1) / segmentsPerLine;
            lr->SetPositions({{x0, y0 + 0.2f * std::sin(x0 * 2), 0}, {x1, y0 + 0.2f * std::sin(x1 * 2), 0}});
        }
    }
    for (int i = 0; i < sprites; ++i) {
        Node* n = Node::Create("Sprite " + std::to_string(i));
        // Rows of 20, with i / 20 as a whole-number row: of 200 sprites, number 45 is in column 5
        // of row 2, at (-1.6, -3).
        n->SetLocalPosition({-3.2f + 6.4f * (i % 20) / 20.f, -5.f + 10.f * (i / 20) / (sprites / 20.f), 0});
        auto* sr = n->AddComponent<SpriteRenderer>();
        sr->sprite = sprite;
        sr->sortingOrder = i % 7;
        // Two tweens per sprite, which the printed tween count (sprites * 2) relies on.
        Tweens::Rotate(n, 360, 2.0f).SetLoops(-1).SetEase(Ease::Linear);
        Tweens::Scale(n, 1.2f, 0.5f).SetLoops(-1, LoopType::Yoyo);
    }
}
}  // namespace

int main(int argc, char** argv) {
    bool window = false, software = false;
    int frames = 600;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--window")) window = true;
        else if (!std::strcmp(argv[i], "--software")) software = true;
        else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::atoi(argv[++i]);
    }
    EngineOptions options;
    options.headless = !window;
    options.headlessDraws = true;   // the frame's geometry is part of its cost
    options.software = software;
    options.dataDir = (std::filesystem::temp_directory_path() / "mirelo-bench").string();
    std::string error;
    if (!Engine::Boot(options, error)) {
        std::fprintf(stderr, "frame_cost: %s\n", error.c_str());
        return 1;
    }
    SceneManager::CreateEmptyScene("Bench");
    const int lines = 100, segments = 20, sprites = 200;
    BuildScene(lines, segments, sprites);
    App::RunFrames(60);   // warm up: textures, buffers, first tween ticks

    long long alloc0 = g_allocations;
    double cpu0 = CpuSeconds();
    auto wall0 = std::chrono::steady_clock::now();
    // Each frame is given the same 1/60 step however long it really took, so 600 frames always
    // stand for 10 seconds.
    for (int f = 0; f < frames; ++f) App::Frame(1.0 / 60);
    double cpu = CpuSeconds() - cpu0;
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    long long allocs = g_allocations - alloc0;

    std::printf("frame_cost: %s, %d line segments (one node each), %d sprites, %d tweens, %d frames\n",
                window ? (software ? "SDL2 software" : "SDL2 OpenGL") : "headless", lines * segments, sprites,
                sprites * 2, frames);
    std::printf("  cpu per frame   %.3f ms\n", cpu * 1000 / frames);
    std::printf("  wall per frame  %.3f ms\n", wall * 1000 / frames);
    std::printf("  allocations per frame %.2f\n", static_cast<double>(allocs) / frames);
    Engine::Shutdown();
    return 0;
}
