/*
 * Compares two pictures in bands of rows and brings the first up to date with the second, noting
 * one rectangle for each band that differs. A change of size skips the comparison and copies
 * everything.
 */
#include "platform/shared/picture_changes.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace platform {

PictureChanges take_changes(Picture& shown, const Picture& next) {
    PictureChanges changes;
    const int width = next.width(), height = next.height();
    if (shown.width() != width || shown.height() != height) {
        shown.resize(width, height);
        // The copy must follow the resize, because pixels() spans the current size.
        std::copy(next.pixels().begin(), next.pixels().end(), shown.pixels().begin());
        changes.parts[0] = {0, 0, width, height};
        changes.count = 1;
        changes.resized = true;
        return changes;
    }
    const auto row_bytes = static_cast<std::size_t>(width) * 4;
    for (int y0 = 0; y0 < height; y0 += CHANGE_BAND_ROWS) {
        const int y1 = std::min(y0 + CHANGE_BAND_ROWS, height);
        int x_min = width, x_max = -1;
        for (int y = y0; y < y1; ++y) {
            const std::uint32_t* a = shown.row(y);
            const std::uint32_t* b = next.row(y);
            if (std::memcmp(a, b, row_bytes) == 0) continue;
            // memcmp has found a difference in this row, so both scans stop inside it without a
            // bounds check.
            int l = 0, r = width - 1;
            while (a[l] == b[l]) ++l;
            while (a[r] == b[r]) --r;
            x_min = std::min(x_min, l);
            x_max = std::max(x_max, r);
        }
        if (x_max < 0) continue;
        // The columns span the changes of all the band's rows, so rows that were equal are copied
        // too, which does no harm.
        for (int y = y0; y < y1; ++y) {
            std::memcpy(shown.row(y) + x_min, next.row(y) + x_min, static_cast<std::size_t>(x_max - x_min + 1) * 4);
        }
        changes.parts[static_cast<std::size_t>(changes.count++)] = {x_min, y0, x_max - x_min + 1, y1 - y0};
    }
    return changes;
}

}  // namespace platform
