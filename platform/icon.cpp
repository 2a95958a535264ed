#include "platform/icon.h"

namespace platform {
namespace {

constexpr std::uint32_t GREEN = 0xFF00AA00;
constexpr std::uint32_t BROWN = 0xFFAA5500;
constexpr std::uint32_t BLUE = 0xFF0000AA;

}  // namespace

Icon draw_icon() {
    Icon icon{};
    // A piece of the first stage's ring: the track between two circles
    // around the icon's lower-left corner, the car on it.
    constexpr int cx = 2, cy = 34;
    constexpr int inner = 14, outer = 28;
    constexpr int car_x = 17, car_y = 14, car_r = 6;
    for (int y = 0; y < ICON_SIZE; ++y) {
        for (int x = 0; x < ICON_SIZE; ++x) {
            int d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            std::uint32_t c = (d2 >= inner * inner && d2 <= outer * outer) ? BROWN : GREEN;
            int c2 = (x - car_x) * (x - car_x) + (y - car_y) * (y - car_y);
            if (c2 <= car_r * car_r) c = BLUE;
            icon[y * ICON_SIZE + x] = c;
        }
    }
    return icon;
}

}  // namespace platform
