/*
 * Builds the picture from the text screen or the graphics surface, and works out its place in a
 * window. draw_frame chooses the source; the draw functions paint over what the last frame left.
 * window_to_surface takes the rectangle place_picture gives and maps a window position back to a
 * surface pixel.
 */
#include "platform/picture.h"

#include <algorithm>

#include "platform/font.h"

namespace platform {

void draw_text(const TextScreen& screen, bool cursor_visible, Picture& picture) {
    const auto& font = font::vga16();
    // Blacks the bands above and below the text, (480 - 400) / 2 = 40 rows each, since the picture
    // may still hold graphics there.
    std::fill(picture.begin(), picture.begin() + TEXT_TOP * PICTURE_WIDTH, BLACK);
    std::fill(picture.begin() + (TEXT_TOP + TEXT_ROWS * 16) * PICTURE_WIDTH, picture.end(), BLACK);
    for (int row = 0; row < TEXT_ROWS; ++row) {
        for (int line = 0; line < 16; ++line) {
            std::uint32_t* out = picture.data() + (TEXT_TOP + row * 16 + line) * PICTURE_WIDTH;
            for (int column = 0; column < TEXT_COLUMNS; ++column) {
                std::uint8_t bits = font[screen.at(column, row)][line];
                // The glyph's top bit is its leftmost pixel: a byte of 0xC0 lights the first two.
                for (int x = 0; x < 8; ++x) *out++ = (bits & (0x80 >> x)) ? TEXT_COLOUR : BLACK;
            }
        }
    }
    const int column = screen.cursor_column();
    const int row = screen.cursor_row();
    // A cursor off the screen is skipped, as its offset would land in another cell or outside the
    // picture.
    if (!cursor_visible || column < 0 || column >= TEXT_COLUMNS || row < 0 || row >= TEXT_ROWS) return;
    for (int line = CURSOR_FIRST_LINE; line <= CURSOR_LAST_LINE; ++line) {
        std::uint32_t* out = picture.data() + (TEXT_TOP + row * 16 + line) * PICTURE_WIDTH + column * 8;
        std::fill(out, out + 8, TEXT_COLOUR);
    }
}

void draw_graphics(const Surface& surface, Picture& picture) {
    std::array<std::uint32_t, 16> colours = surface.shown_palette();
    // Forces full opacity whatever the palette's top byte holds.
    for (auto& c : colours) c |= 0xFF000000;
    const auto& pixels = surface.pixels();
    for (std::size_t i = 0; i < pixels.size(); ++i) picture[i] = colours[pixels[i] & 15];
}

void draw_frame(const Frame& frame, bool cursor_visible, Picture& picture) {
    if (frame.graphics != nullptr) {
        draw_graphics(*frame.graphics, picture);
    } else if (frame.text != nullptr) {
        draw_text(*frame.text, cursor_visible, picture);
    } else {
        picture.fill(BLACK);
    }
}

Rect place_picture(int out_w, int out_h) {
    // Whole division rounds down: 1920x1080 gives min(3, 2) = 2, so a 1280x960 picture at (320,
    // 60).
    int scale = std::min(out_w / PICTURE_WIDTH, out_h / PICTURE_HEIGHT);
    Rect r;
    if (scale >= 1) {
        r.w = PICTURE_WIDTH * scale;
        r.h = PICTURE_HEIGHT * scale;
    } else if (out_w * PICTURE_HEIGHT <= out_h * PICTURE_WIDTH) {
        // Width is the tighter side here: 320x480 gives 320x240. The minimum of 1 keeps the
        // rectangle from being empty.
        r.w = std::max(out_w, 1);
        r.h = std::max(out_w * PICTURE_HEIGHT / PICTURE_WIDTH, 1);
    } else {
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
    int scale = std::min((usable_w - spare_w) / PICTURE_WIDTH, (usable_h - spare_h) / PICTURE_HEIGHT);
    // A desktop with too little room for even one picture still gets scale 1.
    return std::max(scale, 1);
}

void window_to_surface(const Rect& placed, int wx, int wy, int& sx, int& sy) {
    if (placed.w <= 0 || placed.h <= 0) {
        sx = sy = 0;
        return;
    }
    // Floor division, so that positions left of or above the picture clamp to 0.
    auto scaled = [](long long offset, long long size, long long length) {
        // The product is taken before the division to keep precision: at width 1280, offset 1279
        // gives 1279 * 640 / 1280 = 639.
        long long v = offset * size;
        v = v >= 0 ? v / length : -((-v + length - 1) / length);
        return static_cast<int>(std::clamp<long long>(v, 0, size - 1));
    };
    sx = scaled(wx - placed.x, PICTURE_WIDTH, placed.w);
    sy = scaled(wy - placed.y, PICTURE_HEIGHT, placed.h);
}

}  // namespace platform
