// The surface's fills: BAR and FLOODFILL, with the fill patterns.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "platform/flood_walk.h"
#include "platform/surface.h"

namespace platform {
namespace {

constexpr int W = SCREEN_WIDTH;
constexpr int H = SCREEN_HEIGHT;
static_assert(fill_walk::W == W && fill_walk::H == H, "the flood fill walks the surface's rows");

// Rows top to bottom; in each row the leftmost pixel is the highest bit.
constexpr std::array<std::array<std::uint8_t, 8>, USERFILL> FILL_PATTERNS = {{
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // EMPTYFILL
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // SOLIDFILL
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // LINEFILL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // LTSLASHFILL
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},  // SLASHFILL
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},  // BKSLASHFILL
    {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},  // LTBKSLASHFILL
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // HATCHFILL
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // XHATCHFILL
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // INTERLEAVEFILL
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // WIDEDOTFILL
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // CLOSEDOTFILL
}};

}  // namespace

const std::array<std::uint8_t, 8>& Surface::fill_pattern_bits() const {
    return fill_.PATTERN == USERFILL ? user_pattern_ : FILL_PATTERNS[fill_.PATTERN];
}

void Surface::fill_span(int x1, int x2, int y) {
    // The pattern is fixed to the screen: row y & 7, bit x & 7. A set bit
    // paints the fill colour, a clear one index 0.
    const std::uint8_t bits = fill_pattern_bits()[y & 7];
    const std::uint8_t fc = static_cast<std::uint8_t>(fill_.COLOR);
    std::uint8_t* row = pixels_.data() + static_cast<std::size_t>(y) * W;
    const std::size_t n = static_cast<std::size_t>(x2 - x1 + 1);
    if (bits == 0x00 || bits == 0xFF) {
        std::memset(row + x1, bits ? fc : 0, n);
        return;
    }
    std::array<std::uint8_t, 8> cells{};
    for (int i = 0; i < 8; ++i) cells[i] = (bits & (0x80 >> i)) ? fc : 0;
    int x = x1;
    for (; x <= x2 && (x & 7) != 0; ++x) row[x] = cells[x & 7];
    for (; x + 7 <= x2; x += 8) std::memcpy(row + x, cells.data(), 8);
    for (; x <= x2; ++x) row[x] = cells[x & 7];
}

void Surface::BAR(int x1, int y1, int x2, int y2) {
    require_graphics();
    const int left = std::max(std::min(x1, x2), 0);
    const int right = std::min(std::max(x1, x2), W - 1);
    const int top = std::max(std::min(y1, y2), 0);
    const int bottom = std::min(std::max(y1, y2), H - 1);
    if (left > right || top > bottom) return;
    for (int y = top; y <= bottom; ++y) fill_span(left, right, y);
}

// A scanline seed fill (flood_fill.h). The region is the 4-connected pixels
// that are not of the border colour; a pattern, or a fill in the region's
// own colour, paints pixels that still look like the region, and the fill
// keeps a picture of its own of where it has been.
void Surface::FLOODFILL(int x, int y, std::uint16_t border) {
    require_graphics();
    if (!on_surface(x, y)) return;
    flood_.fill(pixels_.data(), x, y, colour_index(border), fill_pattern_bits(),
                static_cast<std::uint8_t>(fill_.COLOR));
}

}  // namespace platform
