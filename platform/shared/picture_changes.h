#pragma once
// What changed between the picture on the screen and the next one, band by
// band of rows: in a stage only the car and the count change, and a host
// copies and shows only those parts.

#include <array>

#include "platform/shared/picture.h"

namespace platform {

constexpr int CHANGE_BAND_ROWS = 16;

struct PictureChanges {
    // Each band's changed columns, all its rows; bands with no change left out.
    std::array<Rect, PICTURE_MAX_HEIGHT / CHANGE_BAND_ROWS> parts{};
    int count = 0;
    // The next picture has another size (text and graphics): all of it
    // changed, and the one part is the whole picture.
    bool resized = false;
};

// Finds the parts of `next` that differ from `shown` and copies them into
// `shown`, so that afterwards the two are equal.
PictureChanges take_changes(Picture& shown, const Picture& next);

}  // namespace platform
