#pragma once
// A surface in graphics mode for the tests, its pixels, and the fill
// patterns as they should look.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/surface.h"

namespace vorky_test {

constexpr int W = platform::SCREEN_WIDTH;
constexpr int H = platform::SCREEN_HEIGHT;

using Pattern = std::array<std::uint8_t, 8>;
using Pixels = std::array<std::uint8_t, W * H>;

// A surface just entered into graphics mode. Surfaces are large: tests keep
// them on the heap.
inline std::unique_ptr<platform::Surface> entered_surface() {
    auto s = std::make_unique<platform::Surface>();
    std::int16_t driver = platform::DETECT, mode = 0;
    s->INITGRAPH(driver, mode, "");
    return s;
}

inline std::uint8_t at(const platform::Surface& s, int x, int y) {
    return s.pixels()[static_cast<std::size_t>(y) * W + static_cast<std::size_t>(x)];
}

// The standard 8x8 fill patterns, EMPTYFILL..CLOSEDOTFILL.
inline const std::array<Pattern, 12> STANDARD_FILLS = {{
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},
    {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},
}};

inline const Pattern USER_PATTERN = {0x3C, 0x42, 0x81, 0x00, 0xFF, 0x18, 0x24, 0x5A};

// The fill's lanes by name, for the names of tests and benchmarks.
inline std::string lanes_name(platform::FillLanes lanes) {
    switch (lanes) {
        case platform::FillLanes::base: return "base";
        case platform::FillLanes::avx2: return "avx2";
        case platform::FillLanes::avx512: return "avx512";
    }
    return "?";
}

// What a fill paints at (x, y): the pattern is fixed to the screen.
inline std::uint8_t pattern_colour(const Pattern& p, std::uint8_t colour, int x, int y) {
    return (p[y & 7] & (0x80 >> (x & 7))) ? colour : 0;
}

}  // namespace vorky_test
