#pragma once
// What SDL leaves undone on X11: a request the X server refuses while SDL
// shuts down, the window destroyed by another client (xdotool windowclose,
// a window manager's kill), and the ICCCM title that older clients read.
// Xlib is SDL's, loaded at run time, and reached the same way; without X11
// these do nothing.

#include <SDL.h>

#include <string>

namespace platform::sdl {

// Before SDL starts: SDL puts back, as it shuts down, the X error handler it
// found, so the one that lets a refused request pass must be there first.
// Otherwise an error that comes to light as the display closes (a window
// already destroyed, an event sent to a window let go of) ends the process
// with exit code 1 after all.
void let_refused_requests_pass_to_the_end();

// After the window opens: the X server's DestroyNotify for it becomes an
// SDL event that window_destroyed() recognises.
void watch_destruction(SDL_Window* window);
bool window_destroyed(const SDL_Event& event);

// WM_NAME in the locale's own encoding (STRING, or COMPOUND_TEXT beyond
// Latin-1), as the ICCCM has it; SDL types it UTF8_STRING, which clients
// that read the ICCCM title cannot read. _NET_WM_NAME stays SDL's, in UTF-8.
void set_icccm_title(SDL_Window* window, const std::string& title);

}  // namespace platform::sdl
