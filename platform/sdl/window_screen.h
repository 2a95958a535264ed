#pragma once
// The picture in an SDL window: drawn from the frame, compared with what the
// window shows, and only the changed bands scaled into the window's own
// pixels and shown. The window's pixels live in shared memory rather than a
// texture: a fraction of the memory, and quick for the few pixels that change.

#include <SDL.h>

#include <memory>

#include "platform/host.h"
#include "platform/picture.h"

namespace platform::sdl {

class WindowScreen {
public:
    // Throws NoDisplay when SDL cannot give the window's pixels.
    explicit WindowScreen(SDL_Window* window);
    ~WindowScreen();
    WindowScreen(const WindowScreen&) = delete;
    WindowScreen& operator=(const WindowScreen&) = delete;

    // Draws the frame and puts what changed on the window.
    void show(const Frame& frame, bool cursor_on);
    // Puts the whole picture on the window again (it was covered, resized or
    // changed to full screen), or only shows the window's pixels again when
    // they are still the picture's.
    void redraw(bool everything);
    // Where the picture sits, in the window's coordinates.
    Rect placement_in_window() const;
    // The picture last put on the window, 640x480.
    const Picture& picture() const { return *picture_; }

private:
    bool surface_is_new(const SDL_Surface* target) const;
    // Nearest-neighbour at a whole-number scale, straight into the window's
    // pixels when they are 32-bit; SDL's blitter for anything else.
    void scale_to_window(SDL_Surface* target, const Rect& placed, const Rect& part);

    SDL_Window* window_;
    // What the window shows, and the next picture drawn beside it.
    std::unique_ptr<Picture> picture_;
    std::unique_ptr<Picture> next_picture_;
    SDL_Surface* picture_surface_ = nullptr;  // picture_ seen by SDL's blitter
    // The window's own pixels, as SDL keeps them, and the size they had when
    // the picture was last put on them.
    SDL_Surface* window_surface_ = nullptr;
    int surface_w_ = 0;
    int surface_h_ = 0;
    // A change could not be copied on its own: the next show copies all.
    bool fresh_needed_ = false;
};

}  // namespace platform::sdl
