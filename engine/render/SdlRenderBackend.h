#pragma once
// The SDL2 backend: an SDL_Renderer on the window (OpenGL preferred, the software renderer on
// request or when nothing else starts). Draws are batched: consecutive commands with the same
// texture and clip go to the GPU as one SDL_RenderGeometry call. Buffers are reused every frame.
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
    int OutputWidth() const override;
    int OutputHeight() const override;

    TextureId CreateTexture(int width, int height, const void* rgba, int pitch, bool linearFilter) override;
    void DestroyTexture(TextureId texture) override;
    bool TextureSize(TextureId texture, int& width, int& height) const override;

    void BeginFrame(Color clear, const RectI& viewport, Color background) override;
    void Draw(const DrawCommand& command) override;
    void EndFrame() override;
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
    };
    void RecordDraws(std::vector<RecordedDraw>* into) { record_ = into; }
    SDL_Texture* NativeTexture(TextureId texture) const;

private:
    void Flush();
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;   // the offscreen target
    std::unordered_map<TextureId, SDL_Texture*> textures_;
    TextureId nextTexture_ = 1;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    TextureId batchTexture_ = 0;
    bool batchClipped_ = false;
    RectI batchClip_;
    int batches_ = 0, lastBatches_ = 0;
    bool captureNext_ = false;
    std::vector<RecordedDraw>* record_ = nullptr;
    std::vector<uint8_t> captured_;
    int capturedW_ = 0, capturedH_ = 0;
};
