#include "platform/shared/icon.h"

namespace platform {
namespace {

constexpr std::uint32_t GREEN = 0xFF00AA00;
constexpr std::uint32_t BROWN = 0xFFAA5500;
constexpr std::uint32_t BLUE = 0xFF0000AA;

// The drawing in units of the 32-pixel icon: a piece of the first stage's
// ring, the track between two circles around the icon's lower-left corner,
// and the car on it.
std::uint32_t colour_at(double x, double y) {
    constexpr double cx = 2, cy = 34;
    constexpr double inner = 14, outer = 28;
    constexpr double car_x = 17, car_y = 14, car_r = 6;
    const double car = (x - car_x) * (x - car_x) + (y - car_y) * (y - car_y);
    if (car <= car_r * car_r) return BLUE;
    const double ring = (x - cx) * (x - cx) + (y - cy) * (y - cy);
    return (ring >= inner * inner && ring <= outer * outer) ? BROWN : GREEN;
}

}  // namespace

Icon draw_icon(int size) {
    if (size < 1 || size > ICON_MAX_SIZE) return {};
    Icon icon(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    // n x n samples a pixel, at the centres of its parts; one sample is the
    // pixel's centre, which at 32 pixels is the unit point itself.
    const int n = size > ICON_SIZE ? 4 : 1;
    const double unit = static_cast<double>(ICON_SIZE) / size;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            unsigned r = 0, g = 0, b = 0;
            for (int sy = 0; sy < n; ++sy) {
                for (int sx = 0; sx < n; ++sx) {
                    const double ux = (x + (sx + 0.5) / n) * unit - 0.5;
                    const double uy = (y + (sy + 0.5) / n) * unit - 0.5;
                    const std::uint32_t c = colour_at(ux, uy);
                    r += c >> 16 & 0xFF;
                    g += c >> 8 & 0xFF;
                    b += c & 0xFF;
                }
            }
            const unsigned samples = static_cast<unsigned>(n * n);
            icon[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)] =
                0xFF000000u | (r + samples / 2) / samples << 16 | (g + samples / 2) / samples << 8 |
                (b + samples / 2) / samples;
        }
    }
    return icon;
}

}  // namespace platform
