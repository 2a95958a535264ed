// The window's size and place before it opens: at first the largest 4:3
// that fits the desktop, a scale that does not fit becomes the largest that
// does, and the framed window lies wholly on the usable area.

#include <gtest/gtest.h>

#include "platform/shared/window_size.h"

using namespace platform;

namespace {

TEST(WindowSize, AScaleThatDoesNotFitBecomesTheLargestThatDoes) {
    struct Case {
        int requested, usable_w, usable_h, scale;
    };
    const Case cases[] = {
        {3, 1920, 1080, 2},  {3, 1920, 1050, 2}, {2, 1920, 1080, 2}, {1, 1920, 1080, 1},
        {16, 3840, 2160, 4}, {4, 3840, 2160, 4}, {2, 1280, 1024, 1}, {2, 800, 600, 1},
        {3, 640, 480, 1},    {2, 1296, 1008, 2}, {2, 1295, 1008, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fitting_scale(c.requested, c.usable_w, c.usable_h), c.scale)
            << c.requested << " on " << c.usable_w << "x" << c.usable_h;
    }
}

TEST(WindowSize, FirstIsTheLargestFourToThreeThatFitsWithAFrame) {
    struct Case {
        int usable_w, usable_h, w, h;
    };
    const Case cases[] = {
        {1366, 768, 960, 720},
        {1920, 1080, 1376, 1032},
        {1920, 1050, 1336, 1002},
        {1600, 1200, 1536, 1152},
        {1366, 740, 920, 690},
        {1280, 1024, 1264, 948},
        {1024, 768, 960, 720},
        {3840, 2160, 2816, 2112},
        // Tall and narrow: the width is the limit.
        {1080, 1920, 1064, 798},
        {1080, 1919, 1064, 798},
        // Never below 640x480.
        {800, 600, 736, 552},
        {700, 500, 640, 480},
        {640, 480, 640, 480},
        {100, 100, 640, 480},
    };
    for (const Case& c : cases) {
        const Size got = first_window_size(c.usable_w, c.usable_h);
        EXPECT_EQ(got.w, c.w) << c.usable_w << "x" << c.usable_h;
        EXPECT_EQ(got.h, c.h) << c.usable_w << "x" << c.usable_h;
        EXPECT_EQ(got.w * 3, got.h * 4) << c.usable_w << "x" << c.usable_h;
    }
}

TEST(WindowSize, AsksForANewWindowWhereAFrameOfTheAllowanceFits) {
    struct Case {
        Rect usable;
        Size window;
        int x, y;
    };
    const Case cases[] = {
        {{0, 0, 1366, 768}, {960, 720}, 195, 0},        {{0, 0, 1920, 1080}, {1376, 1032}, 264, 0},
        {{0, 0, 1920, 1080}, {640, 480}, 632, 276},     {{0, 40, 1920, 1040}, {1280, 960}, 312, 56},
        {{1920, 0, 1280, 1024}, {1920, 1440}, 1920, 0},
    };
    for (const Case& c : cases) {
        int x = -1, y = -1;
        first_place(c.usable, c.window, x, y);
        EXPECT_EQ(x, c.x) << c.window.w << "x" << c.window.h;
        EXPECT_EQ(y, c.y) << c.window.w << "x" << c.window.h;
        // The frame's corner there, a frame of the allowance fits.
        if (c.window.w + FRAME_ALLOWANCE_W <= c.usable.w && c.window.h + FRAME_ALLOWANCE_H <= c.usable.h) {
            EXPECT_LE(x + c.window.w + FRAME_ALLOWANCE_W, c.usable.x + c.usable.w);
            EXPECT_LE(y + c.window.h + FRAME_ALLOWANCE_H, c.usable.y + c.usable.h);
        }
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
