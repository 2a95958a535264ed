#pragma once
// The colours the graphics screen is shown in. Besides the standard PC
// colours there are sets for players with a colour-vision deficiency, in
// which the verge, the track, the car and the running count stay told
// apart. Only what is shown changes: the surface keeps its indices, and
// the game, its pixel tests and its recordings are the same in every set.

#include <array>
#include <optional>
#include <string_view>

#include "platform/shared/picture.h"

namespace platform {

enum class Palette { Standard, Deuteranopia, Protanopia, Tritanopia };

// The sets' names, as the command line and the settings have them.
struct PaletteName {
    Palette palette;
    std::string_view name;
};
constexpr std::array<PaletteName, 4> PALETTE_NAMES{{
    {Palette::Standard, "standard"},
    {Palette::Deuteranopia, "deuteranopia"},
    {Palette::Protanopia, "protanopia"},
    {Palette::Tritanopia, "tritanopia"},
}};

const Colours& palette_colours(Palette palette);
// "standard", "deuteranopia", "protanopia" or "tritanopia".
std::optional<Palette> palette_named(std::string_view name);

}  // namespace platform
