/*
 * Turns a frame into 32-bit pixels and works out where they sit in a window. Text and graphics
 * drawing set the picture's size first, because row() and pixels() are computed from it, and then
 * write over the old pixels. The placement functions deal in sizes alone: a rectangle such as
 * place_picture returns lets window_to_surface map a pointer position back to a surface pixel.
 */
#include "platform/shared/picture.h"

#include <algorithm>

#include "platform/font.h"

namespace platform {

namespace {

// The VGA's ninth column of a cell is blank, except for the line-drawing
// bytes, whose eighth column it repeats so that their lines join.
bool repeats_eighth_column(std::uint8_t byte) { return byte >= 0xC0 && byte <= 0xDF; }

// The picture must already be TEXT_COLUMNS * cell_width wide: each scan line is written straight
// through all the cells, with no skip at its end.
void draw_cells(const TextScreen& screen, bool cursor_visible, int cell_width, int top, Picture& picture) {
    const auto& font = font::vga16();
    const int cursor_column = screen.cursor_column();
    const int cursor_row = screen.cursor_row();
    // A cursor outside the text is not drawn; its row pointer would land outside the cells.
    const bool cursor = cursor_visible && cursor_column >= 0 && cursor_column < TEXT_COLUMNS && cursor_row >= 0 &&
                        cursor_row < TEXT_ROWS;
    for (int row = 0; row < TEXT_ROWS; ++row) {
        for (int line = 0; line < CELL_HEIGHT; ++line) {
            std::uint32_t* out = picture.row(top + row * CELL_HEIGHT + line);
            for (int column = 0; column < TEXT_COLUMNS; ++column) {
                const std::uint8_t byte = screen.at(column, row);
                const std::uint8_t bits = font[byte][line];
                // The high bit is the leftmost pixel: bits 0xC0 light the first two of the eight.
                for (int x = 0; x < 8; ++x) *out++ = (bits & (0x80 >> x)) ? TEXT_COLOUR : BLACK;
                if (cell_width == VGA_CELL_WIDTH) {
                    *out++ = repeats_eighth_column(byte) && (bits & 1) ? TEXT_COLOUR : BLACK;
                }
            }
        }
    }
    // The cursor goes on after the cells, which would otherwise paint over it.
    if (!cursor) return;
    for (int line = CURSOR_FIRST_LINE; line <= CURSOR_LAST_LINE; ++line) {
        std::uint32_t* out = picture.row(top + cursor_row * CELL_HEIGHT + line) + cursor_column * cell_width;
        std::fill(out, out + cell_width, TEXT_COLOUR);
    }
}

}  // namespace

void Picture::fill(std::uint32_t colour) {
    auto p = pixels();
    std::fill(p.begin(), p.end(), colour);
}

bool Picture::operator==(const Picture& other) const {
    // Sizes are compared first, so std::equal cannot run past the other's pixels; storage beyond
    // the current size does not count.
    return width_ == other.width_ && height_ == other.height_ &&
           std::equal(pixels().begin(), pixels().end(), other.pixels().begin());
}

void draw_text(const TextScreen& screen, bool cursor_visible, TextLook look, Picture& picture) {
    if (look == TextLook::Vga) {
        picture.resize(VGA_TEXT_WIDTH, VGA_TEXT_HEIGHT);
        draw_cells(screen, cursor_visible, VGA_CELL_WIDTH, 0, picture);
        return;
    }
    picture.resize(PICTURE_WIDTH, PICTURE_HEIGHT);
    auto all = picture.pixels();
    // (480 - 400) / 2 = 40 rows of 640, so 25600 pixels in each band. draw_cells writes only rows
    // 40 to 439, so old pixels would stay in the bands without these fills.
    const auto band = static_cast<std::size_t>(SQUARE_TEXT_TOP) * PICTURE_WIDTH;
    std::fill(all.begin(), all.begin() + band, BLACK);
    std::fill(all.end() - band, all.end(), BLACK);
    draw_cells(screen, cursor_visible, 8, SQUARE_TEXT_TOP, picture);
}

void draw_graphics(const Surface& surface, const Colours& colours, Picture& picture) {
    picture.resize(PICTURE_WIDTH, PICTURE_HEIGHT);
    std::array<std::uint32_t, 16> shown = surface.shown_palette(colours);
    // The colours come as 0xRRGGBB; making the sixteen entries opaque here saves doing it for each
    // pixel.
    for (auto& c : shown) c |= 0xFF000000;
    const auto& pixels = surface.pixels();
    auto out = picture.pixels();
    for (std::size_t i = 0; i < pixels.size(); ++i) out[i] = shown[pixels[i] & 15];
}

// The height comes from the width, not from the picture's rows: 720x400 text gives 720 * 3 / 4 =
// 540.
Size shown_size(const Picture& picture) { return {picture.width(), picture.width() * 3 / 4}; }

void draw_frame(const Frame& frame, bool cursor_visible, TextLook look, const Colours& colours, Picture& picture) {
    if (frame.graphics != nullptr) {
        draw_graphics(*frame.graphics, colours, picture);
    } else if (frame.text != nullptr) {
        draw_text(*frame.text, cursor_visible, look, picture);
    } else {
        // With nothing to show, the picture keeps the size it had.
        picture.fill(BLACK);
    }
}

Rect place_picture(int out_w, int out_h, Scaling scaling) {
    // Zero when the output is smaller than 640x480 either way; Integer then falls through to the
    // fitted sizes below.
    int scale = std::min(out_w / PICTURE_WIDTH, out_h / PICTURE_HEIGHT);
    Rect r;
    if (scaling == Scaling::Integer && scale >= 1) {
        r.w = PICTURE_WIDTH * scale;
        r.h = PICTURE_HEIGHT * scale;
    } else if (out_w * PICTURE_HEIGHT <= out_h * PICTURE_WIDTH) {
        r.w = std::max(out_w, 1);
        r.h = std::max(out_w * PICTURE_HEIGHT / PICTURE_WIDTH, 1);
    } else {
        // The height is the limit here: 1366x768 gives h = 768, w = 768 * 640 / 480 = 1024 and x =
        // 171. The minimum of 1 keeps the rectangle from being empty.
        r.h = std::max(out_h, 1);
        r.w = std::max(out_h * PICTURE_WIDTH / PICTURE_HEIGHT, 1);
    }
    r.x = (out_w - r.w) / 2;
    r.y = (out_h - r.h) / 2;
    return r;
}

int default_scale(int usable_w, int usable_h) {
    // Room for the window's frame and a little desktop around it.
    const int spare_w = std::max(48, usable_w / 20);
    const int spare_h = std::max(48, usable_h / 20);
    // For a usable 1920x1040 the spare is 96 and 52, leaving 1824 / 640 = 2 and 988 / 480 = 2, so
    // scale 2.
    int scale = std::min((usable_w - spare_w) / PICTURE_WIDTH, (usable_h - spare_h) / PICTURE_HEIGHT);
    return std::max(scale, 1);
}

void window_to_surface(const Rect& placed, int wx, int wy, int& sx, int& sy) {
    // An empty placement would mean dividing by zero below.
    if (placed.w <= 0 || placed.h <= 0) {
        sx = sy = 0;
        return;
    }
    // Floor division, so that positions left of or above the picture clamp to 0.
    auto scaled = [](long long offset, long long size, long long length) {
        long long v = offset * size;
        v = v >= 0 ? v / length : -((-v + length - 1) / length);
        // With x = 171 and w = 1024, wx = 683 gives 512 * 640 / 1024 = 320; wx = 1195, just past
        // the right edge, gives 640 and is held to 639.
        return static_cast<int>(std::clamp<long long>(v, 0, size - 1));
    };
    sx = scaled(wx - placed.x, PICTURE_WIDTH, placed.w);
    sy = scaled(wy - placed.y, PICTURE_HEIGHT, placed.h);
}

}  // namespace platform
