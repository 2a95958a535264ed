/*
 * Finds what differs between two pictures, one band of rows at a time, and returns a rectangle for
 * each changed band. It copies those parts into shown, which then equals next and serves the
 * following call. CHANGE_BAND_ROWS must divide the picture's height, as the inner loops don't
 * check for its end.
 */
#include "platform/picture_changes.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace platform {

PictureChanges take_changes(Picture& shown, const Picture& next) {
    PictureChanges changes;
    for (int y0 = 0; y0 < PICTURE_HEIGHT; y0 += CHANGE_BAND_ROWS) {
        int x_min = PICTURE_WIDTH, x_max = -1;
        for (int y = y0; y < y0 + CHANGE_BAND_ROWS; ++y) {
            const std::uint32_t* a = shown.data() + y * PICTURE_WIDTH;
            const std::uint32_t* b = next.data() + y * PICTURE_WIDTH;
            if (std::memcmp(a, b, PICTURE_WIDTH * 4) == 0) continue;
            // The rows are known to differ, so both scans stop at a differing pixel without a
            // bounds check.
            int l = 0, r = PICTURE_WIDTH - 1;
            while (a[l] == b[l]) ++l;
            while (a[r] == b[r]) --r;
            x_min = std::min(x_min, l);
            x_max = std::max(x_max, r);
        }
        if (x_max < 0) continue;
        for (int y = y0; y < y0 + CHANGE_BAND_ROWS; ++y) {
            std::memcpy(shown.data() + y * PICTURE_WIDTH + x_min, next.data() + y * PICTURE_WIDTH + x_min,
                        static_cast<std::size_t>(x_max - x_min + 1) * 4);
        }
        changes.parts[static_cast<std::size_t>(changes.count++)] = {x_min, y0, x_max - x_min + 1, CHANGE_BAND_ROWS};
    }
    return changes;
}

}  // namespace platform
