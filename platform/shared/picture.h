#pragma once
// The picture a real-time host shows, in 0xAARRGGBB, and where it sits in a
// window or on a page. Graphics are 640x480 with square pixels. Text is
// drawn as a VGA showed it, 80x25 cells of 9x16 pixels in 720x400, which the
// screen stretched over the same 4:3 frame; or, for whole-number text
// scaling, as 8x16 cells in 640x400 with black bands above and below.
// Every picture fills the frame place_picture gives; sharp_scale.h scales it.

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/host.h"
#include "platform/surface.h"
#include "platform/text_screen.h"

namespace platform {

// The 4:3 frame of every picture at scale 1: the graphics surface's size.
constexpr int PICTURE_WIDTH = SCREEN_WIDTH;
constexpr int PICTURE_HEIGHT = SCREEN_HEIGHT;

// Text as a VGA showed it.
constexpr int VGA_CELL_WIDTH = 9;
constexpr int CELL_HEIGHT = 16;
constexpr int VGA_TEXT_WIDTH = TEXT_COLUMNS * VGA_CELL_WIDTH;  // 720
constexpr int VGA_TEXT_HEIGHT = TEXT_ROWS * CELL_HEIGHT;       // 400

// The largest picture.
constexpr int PICTURE_MAX_WIDTH = VGA_TEXT_WIDTH;
constexpr int PICTURE_MAX_HEIGHT = PICTURE_HEIGHT;

// Pixels in rows, at a size that changes with what is shown. The storage
// is that of the largest picture, so a change of size allocates nothing.
class Picture {
public:
    int width() const { return width_; }
    int height() const { return height_; }
    void resize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    std::uint32_t* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    const std::uint32_t* row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    std::uint32_t at(int x, int y) const { return row(y)[x]; }
    std::span<std::uint32_t> pixels() { return {pixels_.data(), static_cast<std::size_t>(width_) * height_}; }
    std::span<const std::uint32_t> pixels() const {
        return {pixels_.data(), static_cast<std::size_t>(width_) * height_};
    }
    void fill(std::uint32_t colour);
    bool operator==(const Picture& other) const;

private:
    int width_ = PICTURE_WIDTH;
    int height_ = PICTURE_HEIGHT;
    // Zero in a Picture made as a value (std::make_unique<Picture>());
    // untouched in one made for drawing over (picture_to_draw()).
    std::array<std::uint32_t, PICTURE_MAX_WIDTH * PICTURE_MAX_HEIGHT> pixels_;
};

// A picture to be drawn over before it is read: its pixels are left as they
// are, so that the memory of what is never drawn is never taken.
inline std::unique_ptr<Picture> picture_to_draw() { return std::unique_ptr<Picture>(new Picture); }

// How text is drawn: as a VGA showed it, or in square 8x16 cells.
enum class TextLook { Vga, Square };

// The square look's rows above and below the text stay black.
constexpr int SQUARE_TEXT_TOP = (PICTURE_HEIGHT - TEXT_ROWS * CELL_HEIGHT) / 2;
constexpr std::uint32_t TEXT_COLOUR = 0xFFAAAAAA;
constexpr std::uint32_t BLACK = 0xFF000000;
// The cursor: an underline on the cell's scan lines 13 and 14, as on a VGA.
constexpr int CURSOR_FIRST_LINE = 13;
constexpr int CURSOR_LAST_LINE = 14;

// The sixteen colours shown for the surface's indices, as 0xRRGGBB.
using Colours = std::array<std::uint32_t, 16>;

void draw_text(const TextScreen& screen, bool cursor_visible, TextLook look, Picture& picture);
// The surface in the given colours (the standard ones unless the player
// chose others); index 0 shows the colour of the background index.
void draw_graphics(const Surface& surface, const Colours& colours, Picture& picture);
inline void draw_graphics(const Surface& surface, Picture& picture) {
    draw_graphics(surface, STANDARD_PALETTE, picture);
}

struct Size {
    int w = 0, h = 0;
    bool operator==(const Size&) const = default;
};

// The picture at its own width and 4:3, as a screenshot keeps it: 640x480
// for graphics, 720x540 for VGA text.
Size shown_size(const Picture& picture);

// What the frame shows: the graphics surface while graphics mode is on, else
// the text screen (with the cursor in the given phase).
void draw_frame(const Frame& frame, bool cursor_visible, TextLook look, const Colours& colours, Picture& picture);

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Rect&) const = default;
};

// How the picture's frame takes an output larger than 640x480: the largest
// 4:3 area, through the sharp scaler (1366x768 shows 1024x768), or the
// largest whole-number scale, every picture pixel the same size (1366x768
// shows 640x480).
enum class Scaling { Sharp, Integer };

// Where the picture's 4:3 frame goes in an output of the given size, centred.
// An output smaller than 640x480 gets it shrunk to fit, still 4:3, either way.
// Where the output's shape leaves no exact 4:3, the frame is within a pixel of it.
Rect place_picture(int out_w, int out_h, Scaling scaling);

// The window scale to start with: the largest whole number at which the
// window and its frame fit the desktop's usable area with room to spare.
int default_scale(int usable_w, int usable_h);

// A window position (in the same units as the placement) to a surface pixel,
// clamped to the surface.
void window_to_surface(const Rect& placed, int wx, int wy, int& sx, int& sy);

}  // namespace platform
