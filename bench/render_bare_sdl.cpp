// The baseline: a bare SDL2 program drawing the benchmark's geometry (2,000 thick segments as
// quads, 200 rotated textured quads) in one SDL_RenderGeometry batch per texture, per frame.
// It blends as the game does (every line may be translucent or soft-edged; an opaque fill that
// overwrites pixels is a cheaper picture, not the same one) and filters the sprite as the game's
// quality does (nearest at 0, linear above), so that it draws what the game draws, its lines as
// plain quads.
#include "render_bench.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace {
constexpr int kW = 720, kH = 1280;
constexpr float kPpu = 100;

SDL_FPoint ToPixels(float x, float y) { return {kW / 2.f + x * kPpu, kH / 2.f - y * kPpu}; }
}  // namespace

double CpuNow() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

double WallNow() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

FrameStats Summarise(const std::string& name, std::vector<double> cpu, std::vector<double> wall) {
    FrameStats s;
    s.name = name;
    if (cpu.empty()) return s;
    std::sort(cpu.begin(), cpu.end());
    std::sort(wall.begin(), wall.end());
    s.cpuMedianMs = cpu[cpu.size() / 2] * 1000;
    s.cpuP90Ms = cpu[cpu.size() * 9 / 10] * 1000;
    s.wallMedianMs = wall[wall.size() / 2] * 1000;
    return s;
}

FrameStats RunBareSdl(bool software, bool linear, const std::string& spriteFile, int warmup, int frames) {
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, software ? "software" : "opengl");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, software ? "0" : "1");
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, kW, kH, 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED);
    SDL_Surface* surface = nullptr;
    if (SDL_RWops* rw = SDL_RWFromFile(spriteFile.c_str(), "rb")) {
        surface = IMG_LoadSizedSVG_RW(rw, 96, 96);   // the diamond's own size
        SDL_RWclose(rw);
    }
    SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
    if (surface) SDL_FreeSurface(surface);
    if (texture) SDL_SetTextureScaleMode(texture, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);

    std::vector<SDL_Vertex> lines, sprites;
    std::vector<int> lineIdx, spriteIdx;
    std::vector<double> cpu, wall;
    for (int f = 0; f < warmup + frames; ++f) {
        double c0 = CpuNow(), w0 = WallNow();
        lines.clear();
        lineIdx.clear();
        sprites.clear();
        spriteIdx.clear();
        SDL_Color blue{0, 149, 241, 255}, white{255, 255, 255, 255};
        for (int l = 0; l < kLines; ++l)
            for (int s = 0; s < kSegmentsPerLine; ++s) {
                float ax, ay, bx, by;
                ScenePoint(l, s, ax, ay);
                ScenePoint(l, s + 1, bx, by);
                float dx = bx - ax, dy = by - ay, len = std::sqrt(dx * dx + dy * dy);
                float nx = -dy / len * kLineWidth / 2, ny = dx / len * kLineWidth / 2;
                int base = static_cast<int>(lines.size());
                lines.push_back({ToPixels(ax + nx, ay + ny), blue, {0, 0}});
                lines.push_back({ToPixels(ax - nx, ay - ny), blue, {0, 0}});
                lines.push_back({ToPixels(bx - nx, by - ny), blue, {0, 0}});
                lines.push_back({ToPixels(bx + nx, by + ny), blue, {0, 0}});
                for (int i : {0, 1, 2, 0, 2, 3}) lineIdx.push_back(base + i);
            }
        for (int i = 0; i < kSprites; ++i) {
            float x, y, deg;
            SpritePose(i, f, x, y, deg);
            float r = deg * 3.14159265f / 180, c = std::cos(r) * 0.48f, s = std::sin(r) * 0.48f;
            int base = static_cast<int>(sprites.size());
            const float corners[4][4] = {{-1, -1, 0, 1}, {1, -1, 1, 1}, {1, 1, 1, 0}, {-1, 1, 0, 0}};
            for (auto& k : corners)
                sprites.push_back({ToPixels(x + k[0] * c - k[1] * s, y + k[0] * s + k[1] * c), white, {k[2], k[3]}});
            for (int j : {0, 1, 2, 0, 2, 3}) spriteIdx.push_back(base + j);
        }
        SDL_SetRenderDrawColor(renderer, 0xEA, 0xF6, 0xFB, 255);
        SDL_RenderClear(renderer);
        SDL_RenderGeometry(renderer, nullptr, lines.data(), static_cast<int>(lines.size()), lineIdx.data(),
                           static_cast<int>(lineIdx.size()));
        SDL_RenderGeometry(renderer, texture, sprites.data(), static_cast<int>(sprites.size()), spriteIdx.data(),
                           static_cast<int>(spriteIdx.size()));
        SDL_RenderPresent(renderer);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        if (f >= warmup) {
            cpu.push_back(CpuNow() - c0);
            wall.push_back(WallNow() - w0);
        }
    }
    FrameStats stats = Summarise(std::string("bare SDL2, ") + (software ? "software" : "OpenGL") +
                                     (linear ? ", linear" : ", nearest"),
                                 cpu, wall);
    stats.triangles = static_cast<int>((lineIdx.size() + spriteIdx.size()) / 3);
    stats.batches = 2;
    if (texture) SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return stats;
}
