#pragma once
// The window's icon, drawn here: the blue car on a brown track between green
// verges.

#include <array>
#include <cstdint>

namespace platform {

constexpr int ICON_SIZE = 32;
using Icon = std::array<std::uint32_t, ICON_SIZE * ICON_SIZE>;  // 0xAARRGGBB

Icon draw_icon();

}  // namespace platform
