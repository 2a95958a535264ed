#pragma once
// The window's gamepads: every controller SDL knows, opened when it is
// plugged in (or found at start) and closed when it is pulled out. Their
// buttons chosen by the player (by default the shoulders, triggers and
// d-pads) are the two mouse buttons (platform/shared/steering.h).

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/shared/steering.h"

namespace platform::sdl {

class WindowPads {
public:
    // Without a controller subsystem (SDL could not start it) there are
    // simply no gamepads.
    WindowPads();
    ~WindowPads();
    WindowPads(const WindowPads&) = delete;
    WindowPads& operator=(const WindowPads&) = delete;

    // Reads the controllers (their events then come with the next ones):
    // at once when the game reads its buttons, otherwise at most every
    // PADS_POLL_US, for pads plugged in or pulled out and buttons pressed
    // during a pause. SDL would read them at every look at its events, two
    // system calls each time.
    void update(std::int64_t now_us, bool at_once);
    static constexpr std::int64_t PADS_POLL_US = 4000;

    // A controller's event: true when it was one, and the buttons the pads
    // hold may have changed.
    bool handle(const SDL_Event& event);
    // The buttons all the open pads hold together, the chosen pad buttons
    // holding each.
    std::int16_t held(const PadChoice& choice) const;
    std::size_t open_count() const { return pads_.size(); }

private:
    void open(int device_index);
    void close(SDL_JoystickID id);

    bool started_ = false;
    std::int64_t updated_at_ = -PADS_POLL_US;
    std::vector<SDL_GameController*> pads_;
};

}  // namespace platform::sdl
