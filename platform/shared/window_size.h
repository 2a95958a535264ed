#pragma once
// The window's size and place on the desktop, worked out before SDL is
// asked for anything: the largest that fits, a scale that does not fit
// becomes the largest that does, and the window with its frame lies wholly
// on the usable area.

#include "platform/shared/picture.h"

namespace platform {

// Room left for a window frame that is not known until the window exists.
constexpr int FRAME_ALLOWANCE_W = 16;
constexpr int FRAME_ALLOWANCE_H = 48;

// The scale asked for, or the largest at which the window and a frame fit
// the usable area when that is smaller; never below 1.
int fitting_scale(int requested, int usable_w, int usable_h);

// The window's first size, when no scale is asked for: the largest 4:3
// size at which the window and a frame fit the usable area, exactly 4:3 and
// never below 640x480 (960x720 on a 1366x768 desktop).
Size first_window_size(int usable_w, int usable_h);

struct Borders {
    int top = 0, left = 0, bottom = 0, right = 0;
};

// Where the window's inside goes so that the window, frame included, is
// centred on the usable area, or starts at its top-left when larger.
void place_window(const Rect& usable, Size window, const Borders& frame, int& x, int& y);

// Where to ask for a new window, whose frame is not known yet: most window
// managers put the frame's top-left corner there, and a frame up to the
// allowance then fits, the window near the middle, with no move after.
void first_place(const Rect& usable, Size window, int& x, int& y);

}  // namespace platform
