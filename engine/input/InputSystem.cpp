/*
 * Feeds SDL events into Input and runs the input step of each frame. BeginFrame pumps SDL, has
 * Input::Update build the snapshot and then runs the event system on it, in this order so that a
 * press can reach the UI in the frame it is pumped. Quit, window and pause events act at once in
 * HandleEvent instead of going through the queue. Between frames WaitForEvent can sleep, but not
 * while Input still holds queued events.
 */
#include "engine/input/InputSystem.h"

#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/render/PointerHandlers.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/UISelection.h"
#include "engine/render/Window.h"

#include <SDL.h>

#include <limits>

namespace {
// Keys missing here become None, which HandleEvent drops, so a new key needs an entry before Input
// can report it.
KeyCode MapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_AC_BACK: return KeyCode::Back;
        case SDLK_F11: return KeyCode::F11;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_LEFT: return KeyCode::Left;
        case SDLK_RIGHT: return KeyCode::Right;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_UP: return KeyCode::Up;
        case SDLK_DOWN: return KeyCode::Down;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_r: return KeyCode::R;
        case SDLK_t: return KeyCode::T;
        case SDLK_z: return KeyCode::Z;
        default: return KeyCode::None;
    }
}

// Other buttons give -1, which the caller filters out.
int MapButton(Uint8 b) { return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : -1; }

bool HasWindow() { return RenderSystem::Get().GetWindow() != nullptr; }
}  // namespace

InputSystem& InputSystem::Get() {
    static InputSystem system;
    return system;
}

bool InputSystem::HandleEvent(const SDL_Event& e) {
    Window* window = RenderSystem::Get().GetWindow();
    switch (e.type) {
        case SDL_QUIT: App::Quit(); return true;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    RenderSystem::Get().OnWindowResized();
                    RenderSystem::Get().Invalidate();
                    if (window) window->RememberSize();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN: RenderSystem::Get().Invalidate(); break;
                case SDL_WINDOWEVENT_MINIMIZED: App::ReportPause(true); break;
                case SDL_WINDOWEVENT_RESTORED:
                    RenderSystem::Get().Invalidate();
                    // SDL also sends RESTORED when a window leaves the maximised state, so the
                    // resume is reported only if the app is paused.
                    if (App::IsPaused()) App::ReportPause(false);
                    break;
                default: break;
            }
            return true;
        // What was drawn into render targets may be lost here, so the picture has to be drawn
        // again.
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: RenderSystem::Get().Invalidate(); return true;
        case SDL_APP_WILLENTERBACKGROUND: App::ReportPause(true); return true;
        case SDL_APP_DIDENTERFOREGROUND: App::ReportPause(false); return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            // Repeats are skipped so that holding F11 does not flip the mode back and forth. The
            // key is still queued below like any other.
            if (down && !e.key.repeat && e.key.keysym.sym == SDLK_F11 && window) window->ToggleFullscreen();
            KeyCode k = MapKey(e.key.keysym.sym);
            // Editing keys repeat while held; others report the first press only.
            bool editing = k == KeyCode::Backspace || k == KeyCode::Delete || k == KeyCode::Left || k == KeyCode::Right;
            if (k != KeyCode::None) {
                // Input ignores a press of a key it already holds, so a repeat is queued as
                // release plus press. The two land in successive frames, and GetKeyDown fires once
                // more for each repeat.
                if (down && e.key.repeat && editing) Input::QueueKey(k, false);
                if (!(down && e.key.repeat && !editing)) Input::QueueKey(k, down);
            }
            return true;
        }
        case SDL_TEXTINPUT: Input::QueueText(e.text.text); return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also makes mouse events out of touches; the finger events already report those,
            // and taking both would press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            if (int b = MapButton(e.button.button); b >= 0)
                Input::QueueMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN, {float(e.button.x), float(e.button.y)});
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            Input::QueueMouseMove({float(e.motion.x), float(e.motion.y)});
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int w = 0, h = 0;
            if (window) window->Size(w, h);
            TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                               : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                        : TouchPhase::Moved;
            // SDL gives finger positions as fractions of the window, so x = 0.5 in a window 800
            // wide becomes 400. Without a window the size stays 0 and so does the position.
            Input::QueueFinger(static_cast<long long>(e.tfinger.fingerId), phase, {e.tfinger.x * w, e.tfinger.y * h});
            return true;
        }
        default: return false;
    }
}

void InputSystem::PumpSdlEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
}

void InputSystem::BeginFrame() {
    // Without a window SDL is not polled; injected events are already in the queue that Update
    // reads.
    if (HasWindow()) PumpSdlEvents();
    Input::Update();
    EventSystem::Process();
    if (HasWindow()) {
        // Keyboard text (and an on-screen keyboard) only while an input field has the focus.
        bool wantText = dynamic_cast<ISelectHandler*>(UISelection::Current()) != nullptr;
        // Comparing with SDL's own state means start and stop are called only on a change, not
        // every frame.
        if (wantText != (SDL_IsTextInputActive() == SDL_TRUE)) wantText ? SDL_StartTextInput() : SDL_StopTextInput();
    }
}

// Events held back by the last Update ask for a frame at once; otherwise input sets no deadline.
double InputSystem::SecondsUntilDue() const {
    return Input::HasPendingEvents() ? 0.0 : std::numeric_limits<double>::infinity();
}

bool InputSystem::WaitForEvent(double seconds) {
    if (Input::HasPendingEvents()) return true;
    if (!HasWindow() || seconds <= 0) return false;
    SDL_Event e;
    // The cap keeps long waits, and the infinity that SecondsUntilDue can return, within the range
    // of int; 0.25 s becomes 250 ms.
    int ms = seconds > 1e6 ? 1000000000 : static_cast<int>(seconds * 1000.0);
    if (!SDL_WaitEventTimeout(&e, ms)) return false;
    // Only the event that ended the wait is handled here; the others stay with SDL until the next
    // BeginFrame.
    HandleEvent(e);
    return true;
}

void InputSystem::Wake() {
    // Without SDL's event subsystem there is no wait to end.
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    SDL_Event e{};
    e.type = SDL_USEREVENT;   // handled as nothing: it only ends the wait
    SDL_PushEvent(&e);
}

// Events still in SDL's own queue are not dropped and arrive with the next pump.
void InputSystem::Reset() {
    Input::Reset();
    EventSystem::Reset();
}
