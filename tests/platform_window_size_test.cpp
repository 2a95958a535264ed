// The window's size and place before it opens: a scale that does not fit
// the desktop becomes the largest that does, and the framed window lies
// wholly on the usable area.

#include <gtest/gtest.h>

#include "platform/shared/window_size.h"

using namespace platform;

namespace {

TEST(WindowSize, AScaleThatDoesNotFitBecomesTheLargestThatDoes) {
    struct Case {
        int requested, usable_w, usable_h, scale;
    };
    const Case cases[] = {
        {3, 1920, 1080, 2}, {3, 1920, 1050, 2}, {2, 1920, 1080, 2}, {1, 1920, 1080, 1}, {16, 3840, 2160, 4},
        {4, 3840, 2160, 4}, {2, 1280, 1024, 1}, {2, 800, 600, 1},   {3, 640, 480, 1},   {2, 1296, 1008, 2},
        {2, 1295, 1008, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fitting_scale(c.requested, c.usable_w, c.usable_h), c.scale)
            << c.requested << " on " << c.usable_w << "x" << c.usable_h;
    }
}

TEST(WindowSize, PlacesTheFramedWindowWhollyOnTheUsableArea) {
    struct Case {
        Rect usable;
        Size window;
        Borders frame;
        int x, y;
    };
    const Case cases[] = {
        // Centred, frame included.
        {{0, 0, 1920, 1080}, {1280, 960}, {30, 2, 2, 2}, 320, 74},
        // A panel at the top: the usable area starts lower.
        {{0, 40, 1920, 1040}, {1280, 960}, {30, 2, 2, 2}, 320, 94},
        // Larger than the desktop: its top-left corner stays on it.
        {{0, 0, 1920, 1080}, {1920, 1440}, {30, 2, 2, 2}, 2, 30},
        {{1920, 0, 1280, 1024}, {640, 480}, {}, 2240, 272},
    };
    for (const Case& c : cases) {
        int x = -1, y = -1;
        place_window(c.usable, c.window, c.frame, x, y);
        EXPECT_EQ(x, c.x) << c.window.w << "x" << c.window.h;
        EXPECT_EQ(y, c.y) << c.window.w << "x" << c.window.h;
    }
}

}  // namespace
