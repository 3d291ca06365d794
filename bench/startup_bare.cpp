// The start-up floor: a bare SDL2 program that opens the window and the renderer the game opens
// (same size, flags and hints), clears to the game's background colour and presents once. It prints
// the monotonic clock right after that present, the moment startup_bench reads from the game too.
//   startup_bare [--software]
#include "bare_window.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <ctime>

int main(int argc, char** argv) {
    bool software = argc > 1 && std::strcmp(argv[1], "--software") == 0;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = OpenBareWindow("startup_bare", 540, 960, software, window);
    if (!renderer) return 1;
    SDL_SetRenderDrawColor(renderer, 234, 246, 251, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("first frame: %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stdout);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
