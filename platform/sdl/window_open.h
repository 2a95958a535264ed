#pragma once
// Opening the window: SDL's hints, the choice of video driver and the check
// that it shows something, the desktop's character set, the watch on the X
// server, the scale that fits the desktop and the place on it, the icon,
// the display's refresh and the timer's slack. The window host gets back
// the window and what it needs to know of it.

#include <SDL.h>

#include <ostream>
#include <string>

#include "platform/host.h"
#include "platform/sdl/sdl_host.h"

namespace platform::sdl {

struct OpenedWindow {
    SDL_Window* window = nullptr;
    // The window's size at its scale, to go back to from full screen.
    int windowed_w = 0;
    int windowed_h = 0;
    // The display's refresh interval, 0 when the display does not tell it.
    Micros refresh_interval = 0;
    // The desktop's typed text comes with its keys for certain (X11).
    bool text_sure = false;
};

// Starts SDL's video and opens the window (throws NoDisplay, with SDL shut
// down again). A scale that does not fit the desktop is told on err.
OpenedWindow open_sdl_window(const Options& options, std::ostream& err);

// Sets the title bar's text, which may go beyond ASCII ("Vorky — paused").
void set_window_title(SDL_Window* window, const std::string& title);

}  // namespace platform::sdl
