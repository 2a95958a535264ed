// The graphics surface's drawing: fill patterns and bars, line styles, arcs,
// clipping at the edges, colours and text.

#include "platform/surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/exit.h"
#include "platform/font.h"
#include "tests/support/surface.h"

using namespace platform;
using namespace vorky_test;

namespace {

// ---- Fill patterns and BAR -----------------------------------------------------

class BarPattern : public ::testing::TestWithParam<int> {};

// Paints the whole surface in colour 1 first, so a pixel outside the bar that was touched shows
// up. Inside the bar the wanted colour comes from pattern_colour at the screen's own x and y, not
// from the bar's corner, so two bars side by side share one unbroken pattern.
TEST_P(BarPattern, FollowsTheScreenAlignedPattern) {
    const int pattern = GetParam();
    auto s = entered_surface();
    s->SETFILLSTYLE(SOLIDFILL, 1);
    s->BAR(0, 0, W - 1, H - 1);
    const Pattern& bits = pattern == USERFILL ? USER_PATTERN : STANDARD_FILLS[pattern];
    if (pattern == USERFILL) {
        s->SETFILLPATTERN(USER_PATTERN, 9);
    } else {
        s->SETFILLSTYLE(static_cast<std::uint16_t>(pattern), 9);
    }
    s->BAR(45, 37, 13, 3);  // corners in either order, not on the pattern grid
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 60; ++x) {
            // Both corners belong to the bar: columns 13 to 45 and rows 3 to 37 are 33 by 35
            // pixels. The scanned 60 by 50 area leaves a margin on every side to catch a bar drawn
            // too large.
            const bool in_bar = x >= 13 && x <= 45 && y >= 3 && y <= 37;
            ASSERT_EQ(at(*s, x, y), in_bar ? pattern_colour(bits, 9, x, y) : 1) << x << "," << y;
        }
    }
}

// Range leaves out its end, so the + 1 is what brings USERFILL itself in.
INSTANTIATE_TEST_SUITE_P(AllPatterns, BarPattern, ::testing::Range(0, int(USERFILL) + 1));

// ---- Line styles -------------------------------------------------------------

struct LineStyleCase {
    // pattern is what SETLINESTYLE is given, which is 0 except for USERBITLN; bits is the mask the
    // drawn line must show.
    std::uint16_t style, pattern, thickness, bits;
};

class LineStyle : public ::testing::TestWithParam<LineStyleCase> {};

// The line covers x 5 to 52, both ends included. That is 48 pixels, or three whole turns of the
// 16-bit mask, so a pattern that slips between turns is caught.
TEST_P(LineStyle, PatternRunsFromTheFirstPixel) {
    const auto c = GetParam();
    auto s = entered_surface();
    s->SETLINESTYLE(c.style, c.pattern, c.thickness);
    s->SETCOLOR(3);
    s->LINE(5, 20, 5 + 47, 20);
    for (int i = 0; i < 48; ++i) {
        // The highest bit is the first pixel. With 0x1234 the lit pixels are 3, 6, 10, 11 and 13,
        // then 19, 22 and so on in the next turn.
        const int want = (c.bits & (0x8000 >> (i % 16))) ? 3 : 0;
        EXPECT_EQ(at(*s, 5 + i, 20), want) << "pixel " << i;
        // A thick line is three rows high and repeats the same dashes in each row; a normal one
        // must leave the rows above and below at 0.
        EXPECT_EQ(at(*s, 5 + i, 19), c.thickness == THICKWIDTH ? want : 0) << "pixel " << i;
        EXPECT_EQ(at(*s, 5 + i, 21), c.thickness == THICKWIDTH ? want : 0) << "pixel " << i;
    }
    EXPECT_EQ(at(*s, 4, 20), 0);
    EXPECT_EQ(at(*s, 53, 20), 0);
}

// The dashed style comes twice, thin and thick, with one mask, to show that thickness does not
// change the dashes along the line.
INSTANTIATE_TEST_SUITE_P(Styles, LineStyle,
                         ::testing::Values(LineStyleCase{SOLIDLN, 0, NORMWIDTH, 0xFFFF},
                                           LineStyleCase{DOTTEDLN, 0, NORMWIDTH, 0xCCCC},
                                           LineStyleCase{CENTERLN, 0, NORMWIDTH, 0xFC78},
                                           LineStyleCase{DASHEDLN, 0, NORMWIDTH, 0xF8F8},
                                           LineStyleCase{USERBITLN, 0x1234, NORMWIDTH, 0x1234},
                                           LineStyleCase{DASHEDLN, 0, THICKWIDTH, 0xF8F8}));

// ---- Arcs --------------------------------------------------------------------

struct ArcCase {
    // Degrees, counted anticlockwise from the right. A start greater than the end runs on through
    // 360, so 90 to 0 covers three quadrants.
    int start, end;
    std::array<bool, 4> quadrants;  // strictly inside: upper right, upper left, lower left, lower right
};

class Arc : public ::testing::TestWithParam<ArcCase> {};

TEST_P(Arc, DrawsTheQuadrantsOfItsRange) {
    const auto c = GetParam();
    auto s = entered_surface();
    s->ELLIPSE(320, 240, c.start, c.end, 150, 90);
    std::array<int, 4> count{};
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            // Pixels on the two axes belong to no quadrant. An arc from 0 to 90 ends on both axes,
            // and its end pixels must not count for a neighbour.
            if (at(*s, x, y) == 0 || x == 320 || y == 240) continue;
            // Screen rows grow downwards, so y below 240 in number is the upper half.
            const int q = y < 240 ? (x > 320 ? 0 : 1) : (x < 320 ? 2 : 3);
            ++count[q];
        }
    }
    for (int q = 0; q < 4; ++q) EXPECT_EQ(count[q] > 0, c.quadrants[q]) << "quadrant " << q;
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, Arc,
    ::testing::Values(ArcCase{0, 360, {true, true, true, true}}, ArcCase{0, 90, {true, false, false, false}},
                      ArcCase{90, 180, {false, true, false, false}}, ArcCase{-90, 0, {false, false, false, true}},
                      ArcCase{180, 360, {false, false, true, true}}, ArcCase{90, 0, {false, true, true, true}}));

// The arc's ends lie a full radius from the centre: 320 + 150 = 470 to the right and 240 - 90 =
// 150 upwards. No colour is set here, so the arc is expected in 15.
TEST(Arc, QuarterEndsOnTheAxes) {
    auto s = entered_surface();
    s->ELLIPSE(320, 240, 0, 90, 150, 90);
    EXPECT_EQ(at(*s, 470, 240), 15);
    EXPECT_EQ(at(*s, 320, 150), 15);
}

// ---- Clipping ----------------------------------------------------------------

struct ClipShape {
    std::string name;
    // One function draws both the whole and the shifted picture, and it sets any style it needs
    // itself, because each picture starts on a fresh surface.
    std::function<void(Surface&, int, int)> draw;  // drawn shifted by (dx, dy)
};

class Clipping : public ::testing::TestWithParam<ClipShape> {};

// A shape drawn shifted is the same shape, cut at the edges: every pixel of
// the shifted picture is the unshifted picture's pixel it came from, and 0
// where that lies off the surface.
TEST_P(Clipping, ShiftedShapeIsTheShapeCut) {
    const auto& shape = GetParam();
    auto whole = entered_surface();
    shape.draw(*whole, 0, 0);
    // Multiples of 8 keep the fill patterns in step.
    const std::vector<std::pair<int, int>> shifts = {{-304, -200}, {304, 200},  {-632, 0},   {0, 472},
                                                     {8, -464},    {100000, 0}, {0, -99992}, {-1600000000, 1600000000}};
    // The shifts range from shapes partly cut to shapes wholly gone. The last one takes the
    // coordinates near the limits of int while every sum, such as 630 - 1600000000, still fits.
    for (const auto& [dx, dy] : shifts) {
        auto cut = entered_surface();
        shape.draw(*cut, dx, dy);
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                const long ox = long(x) - dx, oy = long(y) - dy;
                // With shift (304, 200), the pixel at (310, 205) must equal the whole picture's
                // (6, 5), while (10, 205) would come from x = -294 and must be 0.
                const int want = (ox >= 0 && ox < W && oy >= 0 && oy < H) ? at(*whole, int(ox), int(oy)) : 0;
                ASSERT_EQ(at(*cut, x, y), want) << "shift " << dx << "," << dy << " at " << x << "," << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Clipping,
    ::testing::Values(
        ClipShape{"circle", [](Surface& s, int dx, int dy) { s.CIRCLE(320 + dx, 240 + dy, 200); }},
        ClipShape{"ellipse", [](Surface& s, int dx, int dy) { s.ELLIPSE(320 + dx, 240 + dy, 0, 360, 300, 150); }},
        ClipShape{"arc", [](Surface& s, int dx, int dy) { s.ELLIPSE(320 + dx, 240 + dy, 30, 250, 250, 200); }},
        ClipShape{"rectangle", [](Surface& s, int dx, int dy) { s.RECTANGLE(20 + dx, 30 + dy, 600 + dx, 450 + dy); }},
        ClipShape{"line", [](Surface& s, int dx, int dy) { s.LINE(10 + dx, 470 + dy, 630 + dx, 5 + dy); }},
        ClipShape{"steep_thick_dashed_line",
                  [](Surface& s, int dx, int dy) {
                      // The dashes count from the line's first point even when that point is off
                      // the surface. Clipping that restarted the pattern at the screen's edge
                      // would fail here.
                      s.SETLINESTYLE(DASHEDLN, 0, THICKWIDTH);
                      s.LINE(500 + dx, 3 + dy, 100 + dx, 476 + dy);
                  }},
        ClipShape{"patterned_bar",
                  [](Surface& s, int dx, int dy) {
                      s.SETFILLSTYLE(LTBKSLASHFILL, 11);
                      s.BAR(100 + dx, 90 + dy, 520 + dx, 400 + dy);
                  }},
        ClipShape{"text", [](Surface& s, int dx, int dy) { s.OUTTEXTXY(300 + dx, 236 + dy, "Vorky 1234"); }},
        ClipShape{"pixel", [](Surface& s, int dx, int dy) { s.PUTPIXEL(7 + dx, 9 + dy, 4); }}),
    [](const auto& info) { return info.param.name; });

struct FarLine {
    std::string name;
    int x1, y1, x2, y2;
    // Says for a pixel on the surface whether the line must cover it. These lines reach too far
    // for a shifted comparison, so the wanted picture is given as a formula.
    std::function<bool(int, int)> on_line;
};

class FarLines : public ::testing::TestWithParam<FarLine> {};

TEST_P(FarLines, CrossTheScreenWhereTheyShould) {
    const auto& c = GetParam();
    auto s = entered_surface();
    s->LINE(c.x1, c.y1, c.x2, c.y2);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) ASSERT_EQ(at(*s, x, y), c.on_line(x, y) ? 15 : 0) << x << "," << y;
    }
}

// The row and column span the full range of int, so their length does not fit in an int. In
// half_slope the halves go to the larger y: x = 1 gives y = 1, x = 2 gives 1 and x = 3 gives 2.
// The line that passes by drops just 1000 rows over its whole length and stays far below the
// screen.
INSTANTIATE_TEST_SUITE_P(
    Lines, FarLines,
    ::testing::Values(
        FarLine{"row", INT_MIN, 100, INT_MAX, 100, [](int, int y) { return y == 100; }},
        FarLine{"column", 100, INT_MAX, 100, INT_MIN, [](int x, int) { return x == 100; }},
        FarLine{"diagonal", -2000000000, -2000000000, 2000000000, 2000000000, [](int x, int y) { return x == y; }},
        FarLine{"half_slope", -2000000000, -1000000000, 2000000000, 1000000000,
                [](int x, int y) { return y == (x + 1) / 2; }},
        FarLine{"passes_by", -2000000000, 2000000000, 2000000000, 1999999000, [](int, int) { return false; }}),
    [](const auto& info) { return info.param.name; });

// The first three bars lie to the right, just below and just left of the surface, so no pixel of
// colour 3 may appear. The last has its x corners swapped and at the limits of int, and must paint
// rows 10 to 12 from edge to edge.
TEST(Clipping, BarOffTheSurfacePaintsOnlyWhatIsOnIt) {
    auto s = entered_surface();
    s->SETFILLSTYLE(SOLIDFILL, 3);
    s->BAR(700, -50, 900, 500);
    s->BAR(-10, 480, 700, 600);
    s->BAR(INT_MIN, INT_MIN, -1, INT_MAX);
    EXPECT_EQ(std::count(s->pixels().begin(), s->pixels().end(), 3), 0);
    s->BAR(INT_MAX, 10, INT_MIN, 12);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; x += 7) ASSERT_EQ(at(*s, x, y), (y >= 10 && y <= 12) ? 3 : 0);
    }
}

// The surface is filled with 5 so that a 0 can't come from a stored pixel. Without a bounds check
// on x, (-1, 1) would give the index W - 1 and read the end of the row above.
TEST(Clipping, PixelsOffTheSurfaceReadAsTheBackgroundIndex) {
    auto s = entered_surface();
    s->SETFILLSTYLE(SOLIDFILL, 5);
    s->BAR(0, 0, W - 1, H - 1);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{
             {-1, 0}, {W, 0}, {0, -1}, {0, H}, {W, H - 1}, {-1, 1}, {INT_MIN, INT_MAX}, {INT_MAX, 0}}) {
        EXPECT_EQ(s->GETPIXEL(x, y), platform::OFF_SURFACE_PIXEL) << x << "," << y;
    }
    EXPECT_EQ(platform::OFF_SURFACE_PIXEL, 0);
    EXPECT_EQ(s->GETPIXEL(W - 1, H - 1), 5);
}

// ---- Colours ------------------------------------------------------------------

TEST(Colours, BackgroundChangesTheShownColourNotTheStoredIndex) {
    // Colour 6 as background changes entry 0 of the shown palette to 0xAA5500. Pixels stored as 0
    // and as 6 then look alike but must still read back as different, which fills and their
    // borders depend on.
    auto s = entered_surface();
    s->SETBKCOLOR(6);
    s->PUTPIXEL(10, 10, 6);
    EXPECT_EQ(s->GETPIXEL(10, 10), 6);
    EXPECT_EQ(s->GETPIXEL(11, 10), 0);
    EXPECT_EQ(s->GETBKCOLOR(), 6);
    const auto shown = s->shown_palette();
    EXPECT_EQ(shown[0], 0xAA5500u);
    for (int i = 1; i < 16; ++i) EXPECT_EQ(shown[i], STANDARD_PALETTE[i]) << i;
    EXPECT_EQ(STANDARD_PALETTE, (std::array<std::uint32_t, 16>{
                                    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF}));
}

// ---- Text ---------------------------------------------------------------------

class Text : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(Text, ChangesOnlyGlyphPixelsAndNotThePosition) {
    const auto [tx, ty] = GetParam();
    // The hex escape ends before the g, which is no hex digit, so this is four characters. 0x84
    // lies above 127 and tests the upper half of the font.
    const std::string text = "A\x84g1";
    auto s = entered_surface();
    // A hatched ground shows whether the gaps in the glyphs are left as they were, which a plain
    // ground of 0 would hide.
    s->SETFILLSTYLE(XHATCHFILL, 3);
    s->BAR(0, 0, W - 1, H - 1);
    const Pixels before = s->pixels();
    s->MOVETO(17, 23);
    s->SETCOLOR(14);
    s->OUTTEXTXY(tx, ty, text);
    EXPECT_EQ(s->GETX(), 17);
    EXPECT_EQ(s->GETY(), 23);
    const auto& font = font::vga8();
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const long gx = long(x) - tx, gy = long(y) - ty;
            bool ink = false;
            if (gx >= 0 && gx < long(8 * text.size()) && gy >= 0 && gy < 8) {
                // The cast keeps 0x84 from becoming a negative index where char is signed. Column
                // 12 of the text, for example, is in the second glyph, at bit 0x80 >> 4.
                const auto& glyph = font[static_cast<std::uint8_t>(text[gx / 8])];
                ink = glyph[gy] & (0x80 >> (gx % 8));
            }
            ASSERT_EQ(at(*s, x, y), ink ? 14 : before[y * W + x]) << x << "," << y;
        }
    }
}

// Besides a text wholly on the surface, the positions cut it at the upper left, where (-4, -3)
// puts the first glyph's column 4 and row 3 at the origin, and at the lower right, where 13
// columns and 5 rows remain. The rest lie off the surface, one so near INT_MAX that its 32 columns
// run past it.
INSTANTIATE_TEST_SUITE_P(Positions, Text,
                         ::testing::Values(std::pair{5, 9}, std::pair{-4, -3}, std::pair{W - 13, H - 5},
                                           std::pair{-100000, 5}, std::pair{INT_MAX - 3, 0},
                                           std::pair{INT_MIN, INT_MIN}));

TEST(Text, FontHasInk) {
    // Guards the text tests against an empty font.
    const auto& glyph = font::vga8()['A'];
    EXPECT_NE(std::count(glyph.begin(), glyph.end(), 0), 8);
}

}  // namespace
