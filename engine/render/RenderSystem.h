#pragma once
// Draws the frame at the end of every frame that runs: the main camera's world (renderers sorted by
// sortingOrder, then hierarchy order, clipped by sprite masks) and then the UI canvases by their
// sorting order. Headless runs use the null backend on the virtual 720×1280 screen.
#include "engine/core/App.h"
#include "engine/render/RenderBackend.h"

#include <memory>
#include <string>

struct RenderOptions {
    bool headless = false;
    int width = 540, height = 960;   // window size in window pixels
    bool software = false;           // software renderer instead of OpenGL
    int quality = 2;                 // 0 low … 2 high: texture filtering and line edge smoothing
    bool vsync = true;
    // Headless frames build no geometry unless asked: only tests that read the null backend's
    // record of draws (and the frame-cost benchmark) need it.
    bool headlessDraws = false;
    // Every frame is drawn and presented even when it equals the one shown (benchmarks of a frame).
    bool redrawUnchanged = false;
    std::string title = "Mirelo";
};

class Window;

class RenderSystem : public EngineSystem {
public:
    static RenderSystem& Get();
    ~RenderSystem() override;

    // Opens the window and the SDL2 renderer (or the null backend when headless).
    bool Init(const RenderOptions& options);
    void Shutdown();
    bool IsInitialized() const { return backend_ != nullptr; }
    bool IsHeadless() const;
    const RenderOptions& Options() const { return options_; }

    // The backend of the running system; null before Init. Never store it past Shutdown.
    RenderBackend* Backend() const { return backend_.get(); }
    Window* GetWindow() const { return window_.get(); }

    void SetQuality(int quality);   // 0..2
    int Quality() const { return options_.quality; }
    // Soft edge width of lines in back-buffer pixels for the current quality (0 = hard edges).
    float LineFringe() const;

    // Draws one frame now (EndFrame does this every frame).
    void RenderFrameNow();
    // Writes the last drawn frame as a PNG at the back buffer's size.
    bool SaveScreenshot(const std::string& path);
    // The window changed size or density: re-read the back buffer and the letterbox.
    void OnWindowResized();
    // The window's pixels may be lost (shown again, exposed): the next frame draws whole.
    void Invalidate();
    // Whether the last frame waited for the display's rate (false: an unchanged frame was not
    // presented, or a present does not wait, and the loop keeps the rate itself).
    bool FrameHeldToDisplay() const;
    // Seconds between two pictures of the display the window is on (1/60 when unknown).
    double RefreshSeconds() const;

    void BeginFrame() override;
    void EndFrame() override;
    double SecondsUntilDue() const override;

private:
    RenderSystem() = default;
    struct Impl;
    RenderOptions options_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<RenderBackend> backend_;
    std::unique_ptr<Impl> impl_;
    bool shownFirstFrame_ = false;
    bool rasteriserChecked_ = false;
};
