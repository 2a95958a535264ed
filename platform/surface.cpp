/*
 * Holds the drawing surface's pixel storage, its mode switch, its settings, and its pixel and text
 * output. INITGRAPH clears the pixels, restores the default settings and turns the surface on;
 * before that, and again after CLOSEGRAPH, the settings and drawing calls throw
 * GraphicsNotInitialized. Setters reduce colours to 0-15 and keep them for later drawing. Pixels
 * store indices, not colours, so the background colour has no effect on them until shown_palette
 * builds the colours to display.
 */
#include "platform/surface.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "platform/exit.h"
#include "platform/font.h"

namespace platform {

const std::array<std::uint32_t, 16> STANDARD_PALETTE = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

namespace {

constexpr int W = SCREEN_WIDTH;
constexpr int H = SCREEN_HEIGHT;

// Bit patterns of the predefined line styles; the first pixel of a line is
// the highest bit.
constexpr std::array<std::uint16_t, USERBITLN> LINE_PATTERNS = {0xFFFF, 0xCCCC, 0xFC78, 0xF8F8};

constexpr std::uint64_t BYTES_01 = 0x0101010101010101ull;

}  // namespace

// calloc does not promise 64-byte alignment, so 63 spare bytes leave room to move the start up to
// the next multiple of 64. block_ keeps the original address, because that is the one free must be
// given.
Surface::Pixels::Pixels() : block_(std::calloc(sizeof(Bytes) + 63, 1)) {
    if (block_ == nullptr) throw std::bad_alloc();
    void* start = block_;
    std::size_t room = sizeof(Bytes) + 63;
    bytes_ = static_cast<Bytes*>(std::align(64, sizeof(Bytes), start, room));
}

Surface::Pixels::~Pixels() { std::free(block_); }

// The pixels start black, as the system hands them out; entering graphics
// mode clears them again.
Surface::Surface() { reset_state(); }

void Surface::require_graphics() const {
    if (!on_) throw GraphicsNotInitialized{};
}

void Surface::reset_state() {
    color_ = 15;
    bkcolor_ = 0;
    fill_ = FILLSETTINGSTYPE{SOLIDFILL, 15};
    // Until SETFILLPATTERN is called, choosing USERFILL therefore fills solid.
    user_pattern_.fill(0xFF);
    line_ = LINESETTINGSTYPE{SOLIDLN, 0xFFFF, NORMWIDTH};
    line_bits_ = 0xFFFF;
    cp_x_ = 0;
    cp_y_ = 0;
}

// ---- Mode -----------------------------------------------------------------

void Surface::INITGRAPH(std::int16_t& driver, std::int16_t& mode, std::string_view /*path*/) {
    // A refusal returns before anything changes: driver, mode, pixels and settings stay as they
    // were, and entries_ does not count it.
    if (listener_ && !listener_->can_enter_graphics()) return;
    if (driver == DETECT) {
        driver = VGA;
        mode = VGAHI;
    }
    pixels_.fill(0);
    reset_state();
    on_ = true;
    ++entries_;
}

void Surface::CLOSEGRAPH() {
    // A second close does nothing, so the listener hears of each exit once. It is handed the
    // surface while the mode is still on, when checked calls such as GETPIXEL still work, and
    // left_graphics follows once the mode is off.
    if (!on_) return;
    if (listener_) listener_->leaving_graphics(*this);
    on_ = false;
    if (listener_) listener_->left_graphics();
}

// ---- Settings -------------------------------------------------------------

void Surface::SETCOLOR(std::uint16_t c) {
    require_graphics();
    color_ = colour_index(c);
}

std::uint16_t Surface::GETCOLOR() const {
    require_graphics();
    return color_;
}

void Surface::SETBKCOLOR(std::uint16_t c) {
    require_graphics();
    bkcolor_ = colour_index(c);
}

std::uint16_t Surface::GETBKCOLOR() const {
    require_graphics();
    return bkcolor_;
}

void Surface::SETFILLSTYLE(std::uint16_t pattern, std::uint16_t color) {
    require_graphics();
    // An unknown pattern is refused and leaves the settings as they were.
    // USERFILL is accepted and takes up the last user pattern again, so that
    // settings read back can always be set again.
    if (pattern > USERFILL) return;
    fill_ = FILLSETTINGSTYPE{pattern, colour_index(color)};
}

void Surface::SETFILLPATTERN(const std::array<std::uint8_t, 8>& pattern, std::uint16_t color) {
    require_graphics();
    user_pattern_ = pattern;
    fill_ = FILLSETTINGSTYPE{USERFILL, colour_index(color)};
}

void Surface::GETFILLSETTINGS(FILLSETTINGSTYPE& settings) const {
    require_graphics();
    settings = fill_;
}

void Surface::SETLINESTYLE(std::uint16_t style, std::uint16_t pattern, std::uint16_t thickness) {
    require_graphics();
    // This check also keeps the table lookup below in range: styles 0 to 3 index LINE_PATTERNS,
    // and 4 (USERBITLN) takes the caller's pattern instead.
    if (style > USERBITLN || (thickness != NORMWIDTH && thickness != THICKWIDTH)) return;
    // line_ keeps the pattern just as passed, for reading back, while line_bits_ holds the one
    // drawn with: DOTTEDLN with pattern 0 reads back 0 but draws 0xCCCC.
    line_ = LINESETTINGSTYPE{style, pattern, thickness};
    line_bits_ = style == USERBITLN ? pattern : LINE_PATTERNS[style];
}

void Surface::GETLINESETTINGS(LINESETTINGSTYPE& settings) const {
    require_graphics();
    settings = line_;
}

void Surface::GETASPECTRATIO(std::uint16_t& xasp, std::uint16_t& yasp) const {
    require_graphics();
    // Equal values mean square pixels.
    xasp = 10000;
    yasp = 10000;
}

std::array<std::uint32_t, 16> Surface::shown_palette(const std::array<std::uint32_t, 16>& colours) const {
    auto palette = colours;
    // With background 1 and the standard colours, entry 0 becomes 0x0000AA. Pixels already stored
    // as 0 change on screen with it, though GETPIXEL still reads them as 0.
    palette[0] = colours[bkcolor_];
    return palette;
}

// ---- Pixels ---------------------------------------------------------------

void Surface::plot(std::int64_t x, std::int64_t y, std::uint8_t c) {
    // Clipping happens here, so callers may pass points that lie off the surface.
    if (on_surface(x, y)) pixels_[static_cast<std::size_t>(y * W + x)] = c;
}

void Surface::PUTPIXEL(int x, int y, std::uint16_t c) {
    require_graphics();
    plot(x, y, colour_index(c));
}

std::uint16_t Surface::GETPIXEL(int x, int y) const {
    require_graphics();
    if (!on_surface(x, y)) return OFF_SURFACE_PIXEL;
    return pixels_[static_cast<std::size_t>(y) * W + static_cast<std::size_t>(x)];
}

// ---- Text -----------------------------------------------------------------

namespace {

// For each row of a glyph's bits, the bytes of the eight pixels it sets (the
// leftmost pixel, bit 7, in the lowest byte, as it lies in memory).
constexpr std::array<std::uint64_t, 256> glyph_row_masks() {
    std::array<std::uint64_t, 256> masks{};
    // Bits 0x81, for example, give 0xFF000000000000FF: the first and the last pixel of the row.
    for (int bits = 0; bits < 256; ++bits)
        for (int c = 0; c < 8; ++c)
            if (bits & (0x80 >> c)) masks[static_cast<std::size_t>(bits)] |= 0xFFull << (8 * c);
    return masks;
}
constexpr std::array<std::uint64_t, 256> GLYPH_ROW_MASKS = glyph_row_masks();
static_assert(std::endian::native == std::endian::little, "the masks are laid out for a little-endian machine");

}  // namespace

// x and y are the top-left corner of the first 8x8 character. Clear glyph bits leave the pixels
// beneath as they are, and the current position does not move.
void Surface::OUTTEXTXY(int x, int y, std::string_view text) {
    require_graphics();
    const auto& glyphs = font::vga8();
    std::int64_t gx = x;
    for (const char ch : text) {
        // gx only grows, so no later character can show either.
        if (gx >= W) break;
        if (gx >= 0 && gx + 7 < W && y >= 0 && y + 7 < H) {
            // Wholly on the surface: row by row, without clipping each pixel.
            const auto& glyph = glyphs[static_cast<std::uint8_t>(ch)];
            std::uint8_t* row = pixels_.data() + static_cast<std::size_t>(y) * W + static_cast<std::size_t>(gx);
            // The multiplication copies the colour into all eight bytes: 15 becomes
            // 0x0F0F0F0F0F0F0F0F.
            const std::uint64_t colour = BYTES_01 * color_;
            for (int r = 0; r < 8; ++r, row += W) {
                const std::uint64_t mask = GLYPH_ROW_MASKS[glyph[r]];
                std::uint64_t pixels;
                // Copied with memcpy because gx can be any column, so the row address need not be
                // aligned for a 64-bit access.
                std::memcpy(&pixels, row, 8);
                pixels = (pixels & ~mask) | (colour & mask);
                std::memcpy(row, &pixels, 8);
            }
        } else if (gx + 7 >= 0 && std::int64_t{y} + 7 >= 0 && y < H) {
            // Partly on the surface: plot drops the pixels outside. A character at x = -3 shows
            // only its columns 3 to 7.
            const auto& glyph = glyphs[static_cast<std::uint8_t>(ch)];
            for (int r = 0; r < 8; ++r) {
                const std::uint8_t bits = glyph[r];
                if (bits == 0) continue;
                for (int c = 0; c < 8; ++c) {
                    if (bits & (0x80 >> c)) plot(gx + c, std::int64_t{y} + r, color_);
                }
            }
        }
        gx += 8;
    }
}

}  // namespace platform
