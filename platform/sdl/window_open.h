#pragma once
// Opening the window: SDL's hints, the choice of video driver and the check
// that it shows something, the desktop's character set, the watch on the X
// server, the size that fits the desktop and the place on it, typed text
// and the timer's slack; and, once the first picture is shown, what it need
// not wait for: the least size, the place wholly on the desktop, the icon,
// the hidden pointer and the display's refresh. The window host gets back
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
    // The display's refresh interval, 0 when the display does not tell it
    // (known once the window is finished).
    Micros refresh_interval = 0;
    // The desktop's typed text comes with its keys for certain (X11).
    bool text_sure = false;
    // What finishing the window needs: its title, and the usable area of
    // the desktop that it is kept on, unless full screen or none is known.
    std::string title;
    bool keep_on_desktop = false;
    SDL_Rect usable{};
};

// Starts SDL's video and opens the window (throws NoDisplay, with SDL shut
// down again). A scale that does not fit the desktop is told on err.
OpenedWindow open_sdl_window(const Options& options, std::ostream& err);
// The rest, after the first picture: a window manager's frame and the
// place it gave the window take a moment to come, and the first picture
// need wait for none of it.
void finish_sdl_window(OpenedWindow& opened);

// Sets the title bar's text, which may go beyond ASCII ("Vorky — paused").
void set_window_title(SDL_Window* window, const std::string& title);

}  // namespace platform::sdl
