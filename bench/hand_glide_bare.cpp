// The floor of level 1 before a touch: a bare SDL2 program that moves the hand guide's two sprites
// (the ring and the hand, at the size the game draws them) along level 1's first solution line as
// the game does (straight down the middle of a 540x960 window, one pass a second, 60 frames a
// second), on the renderer the game opens. Each frame fills the hand's old and new place with the
// background and draws the sprites clipped to it where the pixels are kept, as the game does:
// under GLX with glXCopySubBufferMESA the rectangle is copied from the back buffer to the window
// (never swapped after the first frame); the software renderer keeps its window surface and
// presents it. Any other GL draws and swaps whole frames. Between frames it waits
// for events until the next refresh, as the game's loop does. It runs until killed
// (bench/idle_cpu.sh samples its CPU share beside the game's).
//   hand_glide_bare RESOURCE_DIR [--software]
#include "bare_window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
constexpr int kW = 540, kH = 960;
constexpr float kPixelsPerUnit = kH / 12.8f;   // the game camera's view is 12.8 units high
constexpr float kPathTop = 3.5f, kPathBottom = -3.5f;
constexpr int kPathPoints = 29;   // one pass visits them all in a second

SDL_Texture* LoadSprite(SDL_Renderer* renderer, const std::string& file, int w, int h) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
    if (surface) SDL_FreeSurface(surface);
    if (texture) SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

using CopySubBuffer = void (*)(Display*, unsigned long, int, int, int, int);

CopySubBuffer FindCopySubBuffer(SDL_Window* window, Display*& display, unsigned long& xwindow) {
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return nullptr;
    void* gl = SDL_LoadObject("libGL.so.1");
    if (!gl) return nullptr;
    using GetProc = void* (*)(const unsigned char*);
    using QueryExtensions = const char* (*)(Display*, int);
    auto getProc = reinterpret_cast<GetProc>(SDL_LoadFunction(gl, "glXGetProcAddressARB"));
    auto query = reinterpret_cast<QueryExtensions>(SDL_LoadFunction(gl, "glXQueryExtensionsString"));
    const char* extensions = query ? query(wm.info.x11.display, DefaultScreen(wm.info.x11.display)) : nullptr;
    CopySubBuffer copy = nullptr;
    if (getProc && extensions && std::strstr(extensions, "GLX_MESA_copy_sub_buffer"))
        copy = reinterpret_cast<CopySubBuffer>(getProc(reinterpret_cast<const unsigned char*>("glXCopySubBufferMESA")));
    SDL_UnloadObject(gl);
    display = wm.info.x11.display;
    xwindow = wm.info.x11.window;
    return copy;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r;
    SDL_UnionRect(&a, &b, &r);
    return r;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: hand_glide_bare RESOURCE_DIR [--software]\n");
        return 2;
    }
    const std::string ui = std::string(argv[1]) + "/Mirelo/UI/";
    const bool software = argc > 2 && std::strcmp(argv[2], "--software") == 0;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = OpenBareWindow("hand_glide_bare", kW, kH, software, window);
    if (!renderer) return 1;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    // The sprites' pictures are 100 pixels a unit; the hand's pivot is its fingertip.
    const float scale = kPixelsPerUnit / 100;
    const SDL_FRect ringSize{-60 * scale, -60 * scale, 120 * scale, 120 * scale};
    const SDL_FRect handSize{-0.33f * 110 * scale, -0.03f * 140 * scale, 110 * scale, 140 * scale};
    SDL_Texture* ring = LoadSprite(renderer, ui + "touch_ring.svg", static_cast<int>(ringSize.w), static_cast<int>(ringSize.h));
    SDL_Texture* hand = LoadSprite(renderer, ui + "hand.svg", static_cast<int>(handSize.w), static_cast<int>(handSize.h));
    if (!ring || !hand) {
        std::fprintf(stderr, "hand_glide_bare: cannot load the hand's sprites from %s\n", ui.c_str());
        return 1;
    }
    SDL_SetTextureAlphaMod(ring, 204);

    Display* display = nullptr;
    unsigned long xwindow = 0;
    SDL_RendererInfo info;
    const bool gl = SDL_GetRendererInfo(renderer, &info) == 0 && std::strcmp(info.name, "opengl") == 0;
    CopySubBuffer copy = gl ? FindCopySubBuffer(window, display, xwindow) : nullptr;
    std::printf("hand_glide_bare: %s, %s\n", info.name, copy ? "copies the changed part" : "presents whole frames");
    std::fflush(stdout);

    const double refresh = 1.0 / 60;
    const Uint64 start = SDL_GetPerformanceCounter();
    const double tick = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    SDL_Rect shown{0, 0, kW, kH};   // the first frame is whole
    bool first = true;
    for (;;) {
        const double frameStart = (SDL_GetPerformanceCounter() - start) * tick;
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) return 0;
        // One pass a second from the top of the line to its bottom, a point every 1/29 s.
        const double pass = std::fmod(frameStart, 1.0) * kPathPoints / (kPathPoints - 1);
        const float y = kPathTop + static_cast<float>(std::min(pass, 1.0)) * (kPathBottom - kPathTop);
        const float px = kW / 2.f, py = kH / 2.f - y * kPixelsPerUnit;
        const SDL_FRect r{px + ringSize.x, py + ringSize.y, ringSize.w, ringSize.h};
        const SDL_FRect h{px + handSize.x, py + handSize.y, handSize.w, handSize.h};
        SDL_Rect now{static_cast<int>(std::floor(std::min(r.x, h.x))) - 1, static_cast<int>(std::floor(std::min(r.y, h.y))) - 1,
                     0, 0};
        now.w = static_cast<int>(std::ceil(std::max(r.x + r.w, h.x + h.w))) + 1 - now.x;
        now.h = static_cast<int>(std::ceil(std::max(r.y + r.h, h.y + h.h))) + 1 - now.y;
        const bool partial = (copy || !gl) && !first;
        SDL_Rect area = partial ? Union(shown, now) : SDL_Rect{0, 0, kW, kH};
        SDL_RenderSetClipRect(renderer, &area);
        SDL_SetRenderDrawColor(renderer, 234, 246, 251, 255);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer, &area);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_RenderCopyF(renderer, ring, nullptr, &r);
        SDL_RenderCopyF(renderer, hand, nullptr, &h);
        if (copy && partial) {
            SDL_RenderFlush(renderer);
            copy(display, xwindow, area.x, kH - area.y - area.h, area.w, area.h);   // GL's origin is bottom left
        } else {
            SDL_RenderPresent(renderer);
        }
        first = false;
        shown = now;
        const double left = refresh - ((SDL_GetPerformanceCounter() - start) * tick - frameStart);
        if (left > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(left * 1000));
    }
}
