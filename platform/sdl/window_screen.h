#pragma once
// The picture in an SDL window: drawn from the frame, compared with what the
// window shows, and only the changed bands scaled into the window's own
// pixels and shown. On X11 the window's pixels live in shared memory rather
// than a texture: a fraction of the memory, and quick for the few pixels that
// change (Wayland's driver has only a texture).
// A window whose size changed (full screen, a resize) needs all of its
// pixels drawn anew, which costs more than a pause between frames: the host
// does it band by band in the pauses (redraw_whole), and frames shown in the
// meantime go to the window as their bands are reached.

#include <SDL.h>

#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/host.h"
#include "platform/shared/crt_look.h"
#include "platform/shared/ghost.h"
#include "platform/shared/overlay.h"
#include "platform/shared/picture.h"
#include "platform/shared/picture_changes.h"
#include "platform/shared/sharp_scale.h"

namespace platform::sdl {

class WindowScreen {
public:
    // Throws NoDisplay when SDL cannot give the window's pixels.
    // The look (plain or CRT) is the window's pixels' and the screenshots'.
    WindowScreen(SDL_Window* window, TextLook text, const Colours& colours, Scaling scaling = Scaling::Sharp,
                 Look look = Look::Plain);
    WindowScreen(const WindowScreen&) = delete;
    WindowScreen& operator=(const WindowScreen&) = delete;

    // Draws the frame (and over it the ghost) and puts what changed on the
    // window, with the overlay's layers as they are at `now` over it.
    void show(const Frame& frame, bool cursor_on, Micros now = 0);
    // The ghost drawn over the shown picture; none for no ghost.
    void set_ghost(const Ghost* ghost) { ghost_ = ghost; }
    // A layer drawn over the picture from now on (overlay.h); it must
    // outlive the screen.
    void add_layer(const OverlayLayer& layer) { overlay_.add(layer); }
    // Puts on the window what the layers changed by `now`.
    void update_overlay(Micros now);
    // The window was uncovered or changed: shows its pixels again, or notes
    // that they must all be drawn anew when its size changed.
    void refresh();
    // Whether the window's pixels wait to be drawn anew, and drawing them:
    // band after band until `budget` microseconds on `now` are spent (at
    // least one band); true when all are done.
    bool whole_pending() const { return whole_pending_; }
    bool redraw_whole(const std::function<Micros()>& now, Micros budget);
    void redraw_whole() {
        redraw_whole([] { return Micros{0}; }, 1);
    }
    // Where the picture's 4:3 frame sits, in the window's coordinates.
    Rect placement_in_window() const;
    // The game's picture last put on the window: 640x480, or 720x400 for
    // VGA text; and what the window shows of it, the layers over it.
    const Picture& picture() const { return *picture_; }
    const Picture& shown() const { return composing_ ? *shown_ : *picture_; }
    // The picture at its own width and 4:3, as a screenshot keeps it, in
    // the window's look.
    std::vector<std::uint32_t> picture_at_four_to_three(Size& size);

private:
    void window_size_in_pixels(int& w, int& h) const;
    // Scales a part of the picture into the window's pixels; returns the
    // window pixels written.
    Rect scale_to_window(SDL_Surface* target, const Rect& placed, const Rect& part);
    // Scales the parts into the window, to be shown with show_scaled();
    // put_parts shows them at once.
    void scale_parts(SDL_Surface* target, const Rect* parts, int count);
    void show_scaled();
    void put_parts(SDL_Surface* target, const Rect* parts, int count);
    void put_changes(const PictureChanges& changes);
    // A layer comes over the picture: the composed picture is kept from now
    // on, and starts as the game's picture, before its changes are taken.
    void start_composing(Micros now);
    // The game's changes as the window shows them, the layers over them.
    PictureChanges compose(const PictureChanges& changes, Micros now);
    void start_redraw();
    // The first step of a redraw: the window's size, and the black strips
    // around the picture to draw.
    void begin_redraw(const SDL_Surface* target);
    // The black around the picture is drawn in strips of about this many
    // pixels: new window pixels are slow to touch the first time.
    static constexpr int BORDER_STRIP_PIXELS = 65536;

    SDL_Window* window_;
    const Ghost* ghost_ = nullptr;
    TextLook text_;
    Colours colours_;
    Scaling scaling_;
    // The game's picture on the window, the next one drawn beside it (and,
    // its changes taken, the overlay's scratch), and the game's picture with
    // the overlay over it; 0x0 until the first. While nothing is over the
    // picture, the game's is what is scaled, and the composed one is neither
    // drawn nor kept (composing_ false).
    std::unique_ptr<Picture> picture_;
    std::unique_ptr<Picture> next_picture_;
    std::unique_ptr<Picture> shown_;
    bool composing_ = false;
    Overlay overlay_;
    SharpScaler scaler_;
    SharpScaler screenshot_scaler_;
    // For window pixels of another layout than 0xXXRRGGBB.
    std::vector<std::uint32_t> converted_;
    // The window pixels written and not yet shown.
    std::vector<SDL_Rect> to_show_;
    // The size of the window's pixels when the picture was last put on them.
    int surface_w_ = 0;
    int surface_h_ = 0;
    bool whole_pending_ = true;
    // The window has had a whole picture of the game's.
    bool drawn_ = false;
    // A redraw of the whole window under way: the strips of black it has
    // still to draw, the next band of picture rows, and the bands drawn
    // already that changed since.
    bool redraw_started_ = false;
    std::vector<SDL_Rect> border_strips_;
    int redraw_band_ = 0;
    std::bitset<PICTURE_MAX_HEIGHT / 16> changed_since_{};
};

}  // namespace platform::sdl
