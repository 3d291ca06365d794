#pragma once
// Shared by the render benchmark and its bare-SDL2 baseline: the test scene's shape and the
// per-frame figures.
#include "engine/render/SdlRenderBackend.h"

#include <SDL.h>

#include <string>
#include <vector>

constexpr int kLines = 100;            // drawn lines …
constexpr int kSegmentsPerLine = 20;   // … of 20 two-point segments each (one LineRenderer per segment)
constexpr int kSprites = 200;          // rotated sprites
constexpr float kLineWidth = 0.15f;    // world units (15 design pixels)

struct FrameStats {
    std::string name;
    double cpuMedianMs = 0, cpuP90Ms = 0, wallMedianMs = 0;
    int triangles = 0, batches = 0;
    int lineTriangles = 0, segments = 0;   // of the lines alone (level runs)
    // The same draws replayed with raw SDL2 calls, in turns with the game's frames (synthetic runs).
    double ownDrawsCpuMs = 0, ownDrawsWallMs = 0;
};

// The scene's segment end points in world units (the view is 7.2 × 12.8 around the origin).
void ScenePoint(int line, int point, float& x, float& y);
// The sprite's position and rotation at frame `frame`.
void SpritePose(int sprite, int frame, float& x, float& y, float& degrees);

// The floor of the synthetic scene: raw SDL_RenderGeometry calls drawing its geometry on a
// renderer, blended as the game draws everything, the sprite filtered (`linear`) as the game's
// quality filters it.
class BareScene {
public:
    BareScene(SDL_Renderer* renderer, bool linear, const std::string& spriteFile);
    ~BareScene();
    BareScene(const BareScene&) = delete;
    BareScene& operator=(const BareScene&) = delete;
    void Frame(int frame);   // draws and presents the scene at `frame` (the sprites' poses)
    int Triangles() const;

private:
    SDL_Renderer* renderer_;
    SDL_Texture* sprite_ = nullptr;
    std::vector<SDL_Vertex> lines_, sprites_;
    std::vector<int> lineIdx_, spriteIdx_;
};
double CpuNow();   // process CPU seconds (all threads: the GL driver renders on its own threads)
double WallNow();
// The real game on a level with its solution drawn and the water running, and its floor: raw SDL2
// drawing the same visible geometry, frame by frame in turns. Saves both pictures in `shots` ("" = none).
std::vector<FrameStats> RunLevel(int level, bool software, int frames, const std::string& shots);
// Draws recorded draws again with raw SDL2 calls on the same renderer, merged by texture and clip,
// and presents: the game's own geometry without the engine's frame around it.
void ReplayDraws(SdlRenderBackend& backend, const std::vector<SdlRenderBackend::RecordedDraw>& draws);
FrameStats Summarise(const std::string& name, std::vector<double> cpu, std::vector<double> wall);
