#pragma once
// The picture a real-time host shows, 640x480 in 0xAARRGGBB, and where it
// sits in a window or on a page: at a whole-number scale, centred, black
// around it.

#include <array>
#include <cstdint>
#include <span>

#include "platform/host.h"
#include "platform/surface.h"
#include "platform/text_screen.h"

namespace platform {

constexpr int PICTURE_WIDTH = SCREEN_WIDTH;
constexpr int PICTURE_HEIGHT = SCREEN_HEIGHT;
using Picture = std::array<std::uint32_t, PICTURE_WIDTH * PICTURE_HEIGHT>;

// The text screen's 80x25 cells of 8x16 pixels fill 640x400; the rows above
// and below stay black, so that text pixels are as square as graphics ones.
constexpr int TEXT_TOP = (PICTURE_HEIGHT - TEXT_ROWS * 16) / 2;
constexpr std::uint32_t TEXT_COLOUR = 0xFFAAAAAA;
constexpr std::uint32_t BLACK = 0xFF000000;
// The cursor: an underline on the cell's scan lines 13 and 14, as on a VGA.
constexpr int CURSOR_FIRST_LINE = 13;
constexpr int CURSOR_LAST_LINE = 14;

void draw_text(const TextScreen& screen, bool cursor_visible, Picture& picture);
void draw_graphics(const Surface& surface, Picture& picture);
// What the frame shows: the graphics surface while graphics mode is on, else
// the text screen (with the cursor in the given phase).
void draw_frame(const Frame& frame, bool cursor_visible, Picture& picture);

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Rect&) const = default;
};

// Where the picture goes in an output of the given size: the largest
// whole-number scale that fits, centred; an output smaller than the picture
// gets it shrunk to fit, still 4:3.
Rect place_picture(int out_w, int out_h);

// The window scale to start with: the largest whole number at which the
// window and its frame fit the desktop's usable area with room to spare.
int default_scale(int usable_w, int usable_h);

// A window position (in the same units as the placement) to a surface pixel,
// clamped to the surface.
void window_to_surface(const Rect& placed, int wx, int wy, int& sx, int& sy);

}  // namespace platform
