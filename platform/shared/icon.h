#pragma once
// The program's icon, drawn here at any size: the blue car on a brown track
// between green verges. The window carries it at 32x32; the build writes it
// as the PNGs a desktop's menus show.

#include <cstdint>
#include <vector>

namespace platform {

constexpr int ICON_SIZE = 32;  // the window's icon
constexpr int ICON_MAX_SIZE = 1024;
using Icon = std::vector<std::uint32_t>;  // size x size pixels, 0xAARRGGBB, row by row

// The icon at size x size pixels (1 to ICON_MAX_SIZE; other sizes give an
// empty icon). At 32 and below each pixel is one of the three colours; larger
// icons smooth the edges of the track and the car.
Icon draw_icon(int size = ICON_SIZE);

}  // namespace platform
