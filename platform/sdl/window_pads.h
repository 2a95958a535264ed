#pragma once
// The window's gamepads: every controller SDL knows, opened when it is
// plugged in (or found at start) and closed when it is pulled out. Their
// shoulders, triggers and d-pads are the two mouse buttons
// (platform/shared/steering.h).

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace platform::sdl {

class WindowPads {
public:
    // Without a controller subsystem (SDL could not start it) there are
    // simply no gamepads.
    WindowPads();
    ~WindowPads();
    WindowPads(const WindowPads&) = delete;
    WindowPads& operator=(const WindowPads&) = delete;

    // A controller's event: true when it was one, and the buttons the pads
    // hold may have changed.
    bool handle(const SDL_Event& event);
    // The buttons all the open pads hold together.
    std::int16_t held() const;
    std::size_t open_count() const { return pads_.size(); }

private:
    void open(int device_index);
    void close(SDL_JoystickID id);

    bool started_ = false;
    std::vector<SDL_GameController*> pads_;
};

}  // namespace platform::sdl
