#include "engine/render/Window.h"

#include "engine/platform/Prefs.h"

#include <SDL.h>

#include <algorithm>

namespace {
constexpr int kTitleBar = 40;  // room left for a window manager's title bar
}

Window::~Window() {
    if (window_) SDL_DestroyWindow(window_);
}

bool Window::Open(const std::string& title, int width, int height, std::string& error) {
    if (Prefs::IsOpen()) {
        int w = Prefs::GetInt("window_w", 0), h = Prefs::GetInt("window_h", 0);
        // A remembered size that no longer fits (another monitor) falls back to the default.
        SDL_DisplayMode mode;
        bool fits = SDL_GetDesktopDisplayMode(0, &mode) != 0 || (w <= mode.w && h <= mode.h);
        if (w >= 180 && h >= 320 && fits) width = w, height = h;
    }
    // A window larger than the screen opens with its top off it, the title bar and the top row of
    // buttons out of reach: shrink it, keeping its shape, to fit the usable area below a title bar.
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > kTitleBar) {
        double scale = std::min({1.0, double(usable.w) / std::max(width, 1),
                                 double(usable.h - kTitleBar) / std::max(height, 1)});
        width = std::max(1, int(width * scale));
        height = std::max(1, int(height * scale));
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(width, 1),
                               std::max(height, 1), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 180, 320);
    return true;
}

uint32_t Window::Id() const { return window_ ? SDL_GetWindowID(window_) : 0; }

void Window::ToggleFullscreen() {
    if (!window_) return;
    if (!fullscreen_) RememberSize();
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::Size(int& width, int& height) const {
    width = height = 0;
    if (window_) SDL_GetWindowSize(window_, &width, &height);
}

void Window::RememberSize() const {
    if (!window_ || fullscreen_ || !Prefs::IsOpen()) return;
    int w = 0, h = 0;
    Size(w, h);
    if (w <= 0 || h <= 0) return;
    if (Prefs::GetInt("window_w", 0) != w) Prefs::SetInt("window_w", w);
    if (Prefs::GetInt("window_h", 0) != h) Prefs::SetInt("window_h", h);
}
