// The synthetic scene's floor: bare SDL2 calls drawing its geometry (2,000 thick segments as
// quads, 200 rotated textured quads) in one SDL_RenderGeometry batch per texture, per frame, on
// the game's own renderer, in turns with the game's frames. It blends as the game does (every line
// may be translucent or soft-edged; an opaque fill that overwrites pixels is a cheaper picture, not
// the same one) and filters the sprite as the game's quality does (nearest at 0, linear above), so
// that it draws what the game draws, its lines as plain quads.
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

BareScene::BareScene(SDL_Renderer* renderer, bool linear, const std::string& spriteFile) : renderer_(renderer) {
    SDL_Surface* surface = nullptr;
    if (SDL_RWops* rw = SDL_RWFromFile(spriteFile.c_str(), "rb")) {
        surface = IMG_LoadSizedSVG_RW(rw, 96, 96);   // the diamond's own size
        SDL_RWclose(rw);
    }
    sprite_ = surface ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
    if (surface) SDL_FreeSurface(surface);
    if (sprite_) SDL_SetTextureScaleMode(sprite_, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

BareScene::~BareScene() {
    if (sprite_) SDL_DestroyTexture(sprite_);
}

void BareScene::Frame(int f) {
    lines_.clear();
    lineIdx_.clear();
    sprites_.clear();
    spriteIdx_.clear();
    SDL_Color blue{0, 149, 241, 255}, white{255, 255, 255, 255};
    for (int l = 0; l < kLines; ++l)
        for (int s = 0; s < kSegmentsPerLine; ++s) {
            float ax, ay, bx, by;
            ScenePoint(l, s, ax, ay);
            ScenePoint(l, s + 1, bx, by);
            float dx = bx - ax, dy = by - ay, len = std::sqrt(dx * dx + dy * dy);
            float nx = -dy / len * kLineWidth / 2, ny = dx / len * kLineWidth / 2;
            int base = static_cast<int>(lines_.size());
            lines_.push_back({ToPixels(ax + nx, ay + ny), blue, {0, 0}});
            lines_.push_back({ToPixels(ax - nx, ay - ny), blue, {0, 0}});
            lines_.push_back({ToPixels(bx - nx, by - ny), blue, {0, 0}});
            lines_.push_back({ToPixels(bx + nx, by + ny), blue, {0, 0}});
            for (int i : {0, 1, 2, 0, 2, 3}) lineIdx_.push_back(base + i);
        }
    for (int i = 0; i < kSprites; ++i) {
        float x, y, deg;
        SpritePose(i, f, x, y, deg);
        float r = deg * 3.14159265f / 180, c = std::cos(r) * 0.48f, s = std::sin(r) * 0.48f;
        int base = static_cast<int>(sprites_.size());
        const float corners[4][4] = {{-1, -1, 0, 1}, {1, -1, 1, 1}, {1, 1, 1, 0}, {-1, 1, 0, 0}};
        for (auto& k : corners)
            sprites_.push_back({ToPixels(x + k[0] * c - k[1] * s, y + k[0] * s + k[1] * c), white, {k[2], k[3]}});
        for (int j : {0, 1, 2, 0, 2, 3}) spriteIdx_.push_back(base + j);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0xEA, 0xF6, 0xFB, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderGeometry(renderer_, nullptr, lines_.data(), static_cast<int>(lines_.size()), lineIdx_.data(),
                       static_cast<int>(lineIdx_.size()));
    SDL_RenderGeometry(renderer_, sprite_, sprites_.data(), static_cast<int>(sprites_.size()), spriteIdx_.data(),
                       static_cast<int>(spriteIdx_.size()));
    SDL_RenderPresent(renderer_);
}

int BareScene::Triangles() const { return static_cast<int>((lineIdx_.size() + spriteIdx_.size()) / 3); }
