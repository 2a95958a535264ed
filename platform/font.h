#pragma once
// The console's 8x16 font and the graphics text's 8x8 font, indexed by
// code-page-437 byte. Generated at build time from Debian's console fonts.
// Each row is one byte, the leftmost pixel in the highest bit.

#include <array>
#include <cstdint>

namespace platform::font {

using Glyph8x16 = std::array<std::uint8_t, 16>;
using Glyph8x8 = std::array<std::uint8_t, 8>;

const std::array<Glyph8x16, 256>& vga16();
const std::array<Glyph8x8, 256>& vga8();

}  // namespace platform::font
