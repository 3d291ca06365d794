#pragma once
// The bare floors' window: opened as the game opens its own (same size, flags and hints), on OpenGL
// or, with `software`, on SDL's own rasteriser with the window's pixels put on screen as they are
// (not through a GL texture). Null renderer, the reason printed under `program`'s name, when SDL
// cannot start it.
#include <SDL.h>

#include <cstdio>

inline SDL_Renderer* OpenBareWindow(const char* program, int width, int height, bool software, SDL_Window*& window) {
    window = nullptr;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "%s: %s\n", program, SDL_GetError());
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "2");
    window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = nullptr;
    if (window && !software) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_ACCELERATED);
    }
    if (window && !renderer) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) std::fprintf(stderr, "%s: %s\n", program, SDL_GetError());
    return renderer;
}
