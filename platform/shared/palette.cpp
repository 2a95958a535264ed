#include "platform/shared/palette.h"

#include <array>
#include <initializer_list>
#include <utility>

namespace platform {

namespace {

// Each set changes the fewest colours of the standard ones, and those no
// further than needed: the verge stays green and the track brown or grey.
// For red-green deficiencies the verge is lighter and the track and the
// red count darker, so that they differ in lightness where their hues look
// alike; for blue-yellow the car is a lighter blue and the grey track darker.
Colours with(std::initializer_list<std::pair<int, std::uint32_t>> changes) {
    Colours colours = STANDARD_PALETTE;
    for (auto [index, colour] : changes) colours[static_cast<std::size_t>(index)] = colour;
    return colours;
}

}  // namespace

const Colours& palette_colours(Palette palette) {
    static const Colours deuteranopia = with({{2, 0x44DD44}, {4, 0x880000}, {6, 0x703800}});
    static const Colours protanopia = with({{2, 0x33CC33}, {4, 0x990000}, {6, 0x884400}});
    static const Colours tritanopia = with({{1, 0x5555FF}, {2, 0x44DD44}, {8, 0x2A2A2A}});
    switch (palette) {
        case Palette::Standard: break;
        case Palette::Deuteranopia: return deuteranopia;
        case Palette::Protanopia: return protanopia;
        case Palette::Tritanopia: return tritanopia;
    }
    return STANDARD_PALETTE;
}

std::optional<Palette> palette_named(std::string_view name) {
    for (const PaletteName& entry : PALETTE_NAMES)
        if (entry.name == name) return entry.palette;
    return std::nullopt;
}

}  // namespace platform
