#pragma once
// The game's SDL2 window: portrait, resizable, high-DPI back buffer; F11 toggles fullscreen. Its size
// is remembered in the preference store ("window_w", "window_h") for the next start.
#include <string>

struct SDL_Window;

class Window {
public:
    ~Window();
    // Opens the window at the remembered size, else width × height. False with SDL's message.
    bool Open(const std::string& title, int width, int height, std::string& error);
    SDL_Window* Handle() const { return window_; }
    uint32_t Id() const;

    void ToggleFullscreen();
    bool IsFullscreen() const { return fullscreen_; }
    // Window size in window pixels.
    void Size(int& width, int& height) const;
    // Stores the current size (not while fullscreen) for the next start.
    void RememberSize() const;

private:
    SDL_Window* window_ = nullptr;
    bool fullscreen_ = false;
};
