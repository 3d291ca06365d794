#pragma once
// The SDL2 backend: an SDL_Renderer on the window (OpenGL preferred, the software renderer on
// request or when nothing else starts). A frame's draws are recorded and drawn at EndFrame, batched:
// consecutive commands with the same texture and clip go to the GPU as one SDL_RenderGeometry call.
// A frame whose record equals the one on the screen is neither drawn nor presented (a still screen
// costs no rasterising); one that changes a part of the screen draws only that part where the
// screen keeps its pixels (see keepsPixels_). Buffers are reused every frame. On the software
// renderer lines are not triangles: the backend draws them itself into the surface the renderer
// draws into (LineRaster), in their place among the draws.
#include "engine/render/RenderBackend.h"

#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

class SdlRenderBackend : public RenderBackend {
public:
    ~SdlRenderBackend() override;
    bool Init(SDL_Window* window, bool software, bool vsync, std::string& error);
    // A software renderer drawing into memory, with no window or video driver (headless pictures).
    bool InitOffscreen(int width, int height, std::string& error);
    // "opengl", "software", …
    std::string DriverName() const;
    SDL_Renderer* Handle() const { return renderer_; }

    bool IsHeadless() const override { return false; }
    bool WantsPixels() const override { return true; }
    bool DrawsLines() const override { return drawsLines_; }
    int OutputWidth() const override;
    int OutputHeight() const override;

    TextureId CreateTexture(int width, int height, const void* rgba, int pitch, bool linearFilter) override;
    void DestroyTexture(TextureId texture) override;
    bool TextureSize(TextureId texture, int& width, int& height) const override;

    void BeginFrame(Color clear, const RectI& viewport, Color background) override;
    void Draw(const DrawCommand& command) override;
    void EndFrame() override;
    bool LastFramePresented() const override { return presented_; }
    void Invalidate() override { shownValid_ = false; }
    bool LastFrameHeldToDisplay() const override { return heldToDisplay_; }
    // The part of the screen the last presented frame drew (all of it for a whole frame).
    RectI LastDrawnArea() const { return lastArea_; }
    // Whether a frame that changes a part of the screen draws only that part.
    bool DrawsInPart() const { return keepsPixels_; }
    // Every frame is drawn and presented, changed or not (benchmarks of what a frame costs).
    void SetRedrawUnchanged(bool on) { redrawUnchanged_ = on; }
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
    int LastBatchCount() const override { return lastBatches_; }

    void CaptureNextFrame() override { captureNext_ = true; }

    // Every draw as it arrives, before batching (the render benchmark draws a frame's geometry
    // again with raw SDL2 calls); null stops recording.
    struct RecordedDraw {
        TextureId texture = 0;
        bool clipped = false;
        RectI clip;
        const Object* source = nullptr;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        bool line = false;
        LineShape shape;
    };
    void RecordDraws(std::vector<RecordedDraw>* into) { record_ = into; }
    SDL_Texture* NativeTexture(TextureId texture) const;
    // Draws a line (a line draw's points and shape) into the pixels at once, after what the
    // renderer holds queued, inside `clip` when there is one. Only where DrawsLines().
    void DrawLineNow(const Vertex* points, int count, const LineShape& shape, const RectI* clip);

private:
    // One recorded draw; its indices count from its own first vertex, so that an unchanged draw
    // reads the same whatever changed before it.
    struct Item {
        TextureId texture = 0;
        bool clipped = false;
        RectI clip;
        int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        RectI bounds;   // the pixels it can touch
        bool line = false;   // drawn by DrawLineNow
        LineShape shape;
    };
    // A frame as recorded. Textures never change after they are made (a new picture is a new id,
    // ids are not reused), so equal records draw equal pixels.
    struct FrameRecord {
        Color clear, background;
        RectI viewport;
        int width = 0, height = 0;
        std::vector<Item> items;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
    };
    static bool SameItem(const FrameRecord& a, const Item& x, const FrameRecord& b, const Item& y);
    // Pixels that may differ between the frame shown and this one (empty: none): the bounds of the
    // draws that differ, where they were and where they are. Outside them every pixel meets the
    // same draws in the same order, so it keeps its value.
    RectI Damage() const;
    void FindCopySubBuffer(SDL_Window* window);
    SDL_Texture* Lookup(TextureId texture) const;
    // Draws frame_: whole, or only `area` over the pixels of the frame shown.
    void DrawFrame(const RectI& area, bool whole);
    void Flush(TextureId texture, bool clipped, const RectI& clip, int firstVertex, int vertexEnd);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;   // the offscreen target
    SDL_Window* window_ = nullptr;      // the window whose surface the software renderer draws into
    bool drawsLines_ = false;           // the target's pixels are 32-bit with 8-bit channels
    std::unordered_map<TextureId, SDL_Texture*> textures_;
    // Destroyed while a frame that may use them is being recorded: freed once it is drawn.
    std::vector<std::pair<TextureId, SDL_Texture*>> doomed_;
    TextureId nextTexture_ = 1;
    FrameRecord frame_, shown_;
    bool inFrame_ = false;
    bool shownValid_ = false;   // shown_ is what the screen holds
    bool presented_ = false;
    bool redrawUnchanged_ = false;
    bool vsync_ = false;
    bool heldToDisplay_ = true;
    // The screen keeps the shown frame's pixels between frames (the software renderer's surface, or
    // a GL back buffer that is copied to the window instead of swapped): a change draws only its part.
    bool keepsPixels_ = false;
    bool software_ = false;   // SDL's own rasteriser
    void* copySubBuffer_ = nullptr;   // glXCopySubBufferMESA
    bool backKept_ = false;   // the GL back buffer holds the shown frame (copied, not swapped since)
    void* glxDisplay_ = nullptr;
    unsigned long glxWindow_ = 0;
    RectI lastArea_;
    std::vector<int> indices_;   // one batch's indices
    int batches_ = 0, lastBatches_ = 0;
    bool captureNext_ = false;
    std::vector<RecordedDraw>* record_ = nullptr;
    std::vector<uint8_t> captured_;
    int capturedW_ = 0, capturedH_ = 0;
};
