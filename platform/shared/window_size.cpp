/*
 * Integer arithmetic that sizes the window from the usable area less the frame allowance, then
 * centres the framed window on that area.
 */
#include "platform/shared/window_size.h"

#include <algorithm>

namespace platform {

int fitting_scale(int requested, int usable_w, int usable_h) {
    const int fits =
        std::min((usable_w - FRAME_ALLOWANCE_W) / PICTURE_WIDTH, (usable_h - FRAME_ALLOWANCE_H) / PICTURE_HEIGHT);
    return std::max(1, std::min(requested, fits));
}

// On 1366x768 the steps are min(1350 / 4, 720 / 3) = 240, giving 960x720.
Size first_window_size(int usable_w, int usable_h) {
    // In steps of 4x3, so that the size is 4:3 to the pixel.
    const int steps = std::min((usable_w - FRAME_ALLOWANCE_W) / 4, (usable_h - FRAME_ALLOWANCE_H) / 3);
    const int least = PICTURE_WIDTH / 4;
    return {4 * std::max(steps, least), 3 * std::max(steps, least)};
}

void place_window(const Rect& usable, Size window, const Borders& frame, int& x, int& y) {
    const int outer_w = window.w + frame.left + frame.right;
    const int outer_h = window.h + frame.top + frame.bottom;
    x = usable.x + std::max(0, (usable.w - outer_w) / 2) + frame.left;
    y = usable.y + std::max(0, (usable.h - outer_h) / 2) + frame.top;
}

void first_place(const Rect& usable, Size window, int& x, int& y) {
    // Borders lists top, left, bottom, right: with the whole allowance at bottom and right, x and
    // y come out as the frame's outer corner.
    place_window(usable, window, {0, 0, FRAME_ALLOWANCE_H, FRAME_ALLOWANCE_W}, x, y);
}

}  // namespace platform
