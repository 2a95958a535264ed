#pragma once
// The picture in an SDL window: drawn from the frame, compared with what the
// window shows, and only the changed bands scaled into the window's own
// pixels and shown. The window's pixels live in shared memory rather than a
// texture: a fraction of the memory, and quick for the few pixels that change.
// A window whose size changed (full screen, a resize) needs all of its
// pixels drawn anew; that costs more than a frame, so it waits until the
// host has a pause long enough for it (redraw_whole), and frames shown in
// the meantime are only kept.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/host.h"
#include "platform/picture.h"
#include "platform/sharp_scale.h"

namespace platform::sdl {

class WindowScreen {
public:
    // Throws NoDisplay when SDL cannot give the window's pixels.
    WindowScreen(SDL_Window* window, TextLook text, const Colours& colours);
    WindowScreen(const WindowScreen&) = delete;
    WindowScreen& operator=(const WindowScreen&) = delete;

    // Draws the frame and puts what changed on the window.
    void show(const Frame& frame, bool cursor_on);
    // The window was uncovered or changed: shows its pixels again, or notes
    // that they must all be drawn anew when its size changed.
    void refresh();
    // Whether the window's pixels wait to be drawn anew, and doing it.
    bool whole_pending() const { return whole_pending_; }
    void redraw_whole();
    // Where the picture's 4:3 frame sits, in the window's coordinates.
    Rect placement_in_window() const;
    // The picture last put on the window: 640x480, or 720x400 for VGA text.
    const Picture& picture() const { return *picture_; }
    // The picture at its own width and 4:3, as a screenshot keeps it.
    std::vector<std::uint32_t> picture_at_four_to_three(Size& size);

private:
    void window_size_in_pixels(int& w, int& h) const;
    // Scales a part of the picture into the window's pixels; returns the
    // window pixels written.
    Rect scale_to_window(SDL_Surface* target, const Rect& placed, const Rect& part);

    SDL_Window* window_;
    TextLook text_;
    Colours colours_;
    // What the window shows, and the next picture drawn beside it.
    std::unique_ptr<Picture> picture_;
    std::unique_ptr<Picture> next_picture_;
    SharpScaler scaler_;
    SharpScaler screenshot_scaler_;
    // For window pixels of another layout than 0xXXRRGGBB.
    std::vector<std::uint32_t> converted_;
    // The size of the window's pixels when the picture was last put on them.
    int surface_w_ = 0;
    int surface_h_ = 0;
    bool whole_pending_ = true;
};

}  // namespace platform::sdl
