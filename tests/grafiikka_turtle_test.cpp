// The turtle: its steps, turns and headings, and the pixels it hands to the
// surface. The game's tracks drawn with it are tested with the game.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>
#include <sstream>
#include <utility>

#include "grafiikka/grafiikka.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/script.h"

namespace {

using grafiikka::to_pixel;
constexpr double PI = std::numbers::pi;

// A unit on a headless machine, in graphics mode with the turtle at home.
class Turtle : public ::testing::Test {
protected:
    // Members are built in the order they are declared, and each takes a reference to the one
    // before: the host writes to transcript, pc runs on host, g draws on pc. Reordering the
    // declarations would hand out references to objects not yet built.
    Turtle() { g.GRAFIIKKATILAAN(); }

    std::uint16_t pixel(int x, int y) const { return pc.surface.GETPIXEL(x, y); }
    // Counts every pixel that is not 0, the background, so a test can show that nothing at all was
    // drawn, not just that one chosen pixel stayed dark.
    int lit_pixels() const {
        int n = 0;
        for (auto p : pc.surface.pixels()) n += p != 0;
        return n;
    }
    void expect_cursor(int x, int y) const {
        EXPECT_EQ(pc.surface.GETX(), x);
        EXPECT_EQ(pc.surface.GETY(), y);
    }

    std::ostringstream transcript;
    platform::headless::HeadlessHost host{platform::headless::parse_script(""), transcript, {}};
    platform::Pc pc{host};
    grafiikka::Grafiikka g{pc};
};

// Builds its own machine instead of using the fixture, whose constructor enters graphics mode. The
// values checked here are therefore those the unit has before any entry. The last one is pi / 180,
// the factor that turns degrees into radians.
TEST(TurtleStartUp, PenDownSquareAspectAndDegreeFactor) {
    std::ostringstream transcript;
    platform::headless::HeadlessHost host(platform::headless::parse_script(""), transcript, {});
    platform::Pc pc(host);
    grafiikka::Grafiikka g(pc);
    EXPECT_FALSE(g._KYNAYLHAALLA);
    EXPECT_EQ(g._SIVUSUHDE, 1.0);
    EXPECT_DOUBLE_EQ(g._ASRAD, 0.0174532925199432957);
}

// ------------------------------------------------------ pixel conversion

struct Rounding {
    double value;
    int pixel;
    friend std::ostream& operator<<(std::ostream& os, const Rounding& r) { return os << r.value << " -> " << r.pixel; }
};

class PixelConversion : public ::testing::TestWithParam<Rounding> {};

// The value is repeated in the failure message because several cases share an expected pixel, such
// as 32767 for 32767.4, 40000 and infinity.
TEST_P(PixelConversion, NearestHalvesAwayFromZeroWithinSixteenBits) {
    EXPECT_EQ(to_pixel(GetParam().value), GetParam().pixel) << GetParam().value;
}

// Halves move away from zero on both sides: 2.5 gives 3 and -0.5 gives -1, while -0.49 gives 0.
// Beyond the 16-bit range the result sticks at the nearer end, so -32768.6 gives -32768 and not
// -32769, and the infinities land on the ends as well. NaN has no nearer end and becomes 0.
INSTANTIATE_TEST_SUITE_P(Values, PixelConversion,
                         ::testing::Values(Rounding{2.5, 3}, Rounding{-2.5, -3}, Rounding{2.49, 2}, Rounding{7.5, 8},
                                           Rounding{0.49, 0}, Rounding{-0.5, -1}, Rounding{-0.49, 0},
                                           Rounding{16.987298107780647, 17}, Rounding{32766.5, 32767},
                                           Rounding{32767.4, 32767}, Rounding{40000.0, 32767}, Rounding{1e300, 32767},
                                           Rounding{-32768.4, -32768}, Rounding{-32768.6, -32768},
                                           Rounding{-1e300, -32768}, Rounding{INFINITY, 32767},
                                           Rounding{-INFINITY, -32768}, Rounding{NAN, 0}));

TEST_F(Turtle, PlacedTurtleReachesTheSurfaceRounded) {
    struct Case {
        double x, y;
        int px, py;
    };
    // The third case leaves the 16-bit range on both axes at once: the turtle keeps 1e6 and -1e6,
    // while the cursor stops at 32767 and -32768.
    for (Case c : {Case{2.5, -2.5, 3, -3}, Case{2.49, 7.5, 2, 8}, Case{1e6, -1e6, 32767, -32768}}) {
        g.PAIKKAAN(c.x, c.y);
        EXPECT_EQ(g._KONNAX, c.x);  // the turtle itself stays unrounded
        EXPECT_EQ(g._KONNAY, c.y);
        expect_cursor(c.px, c.py);
    }
}

// Only the cursor is clamped; the turtle keeps 1000100. That is why the step back by 1e6 ends at
// exactly 100. Were the clamped 32767 stored as the position, the return would end far to the
// left. The lit pixel at x 639 shows that the part of the line on the surface is drawn although
// its end lies outside.
TEST_F(Turtle, StepFarOffTheSurfaceIsClampedAndComesBack) {
    g.PAIKKAAN(100, 100);
    g.ETEEN(1e6);
    expect_cursor(32767, 100);
    EXPECT_DOUBLE_EQ(g._KONNAX, 1e6 + 100);
    g.ETEEN(-1e6);  // back along the same line
    expect_cursor(100, 100);
    EXPECT_EQ(pixel(639, 100), 15);
    EXPECT_EQ(pixel(100, 100), 15);
}

// ----------------------------------------------------------- steps and turns

TEST_F(Turtle, TriangleOfSide500) {
    g.PAIKKAAN(50, 450);
    g.ETEEN(500);
    expect_cursor(550, 450);
    EXPECT_EQ(pixel(300, 450), 15);

    // Headings grow to the left while y grows downwards, so after 120 degrees the step goes up and
    // to the left: x = 550 - 250 = 300 and y = 450 - 433.01 = 16.987, which the cursor shows as
    // 17.
    g.VASEMMALLE(120);
    g.ETEEN(500);
    expect_cursor(300, 17);
    EXPECT_NEAR(g._KONNAY, 450 - 250 * std::sqrt(3.0), 1e-9);  // 16.987..., not 17
    EXPECT_NEAR(g._KONNAX, 300, 1e-9);
    EXPECT_EQ(pixel(300, 17), 15);

    // This side starts from the unrounded 16.987. Starting from the cursor's 17 would carry a
    // rounding error from side to side, and the figure would not be sure to close at (50, 450).
    g.VASEMMALLE(120);
    g.ETEEN(500);
    expect_cursor(50, 450);
    // On the way down the left side: its pixel in row 234 is near x 175.
    EXPECT_EQ(pixel(174, 234) + pixel(175, 234) + pixel(176, 234), 15);

    // Three turns of 120 degrees add up to 360, which the heading keeps as a full 2 * PI.
    g.VASEMMALLE(120);
    EXPECT_NEAR(g._KONNAK, 2 * PI, 1e-12);  // not reduced to 0
}

TEST_F(Turtle, TurnsAgainstTheScreen) {
    struct Case {
        bool left;
        double angle;
        double dx, dy;  // of one step of 10
    };
    // A left turn raises the heading and a right turn lowers it, and a negative angle swaps the
    // two: left by -90 moves down just like right by 90. At 45 degrees both parts of the step are
    // 10 * cos(45) = 5 * sqrt(2), about 7.07.
    for (Case c : {Case{false, 90, 0, 10}, Case{true, 90, 0, -10}, Case{true, -90, 0, 10}, Case{false, 180, -10, 0},
                   Case{true, 45, 5 * std::sqrt(2.0), -5 * std::sqrt(2.0)}}) {
        SCOPED_TRACE(testing::Message() << (c.left ? "VASEMMALLE " : "OIKEALLE ") << c.angle);
        g.PAIKKAAN(100, 100);
        // Turns add to the current heading and the turtle is shared by the cases, so each case has
        // to start again from heading 0.
        g.SUUNTAAN(0);
        c.left ? g.VASEMMALLE(c.angle) : g.OIKEALLE(c.angle);
        g.ETEEN(10);
        EXPECT_NEAR(g._KONNAX, 100 + c.dx, 1e-9);
        EXPECT_NEAR(g._KONNAY, 100 + c.dy, 1e-9);
    }
}

TEST_F(Turtle, LeftIsRightMirroredAndHeadingsAccumulate) {
    g.SUUNTAAN(30);
    g.VASEMMALLE(50);
    const double left = g._KONNAK;
    g.SUUNTAAN(30);
    g.OIKEALLE(-50);
    // Compared exactly, not within a tolerance: both paths must do the same arithmetic to reach 80
    // degrees.
    EXPECT_EQ(g._KONNAK, left);

    g.SUUNTAAN(0);
    // 36 turns of 20 degrees to the right make -720 degrees, or -4 * PI. The heading is not
    // wrapped in the negative direction either.
    for (int i = 0; i < 36; ++i) g.OIKEALLE(20);
    EXPECT_NEAR(g._KONNAK, -4 * PI, 1e-12);
    g.SUUNTAAN(450);  // absolute, and kept as given
    EXPECT_NEAR(g._KONNAK, 2.5 * PI, 1e-12);
}

// Heading 90 points straight up, so the whole step is vertical and is halved by the factor: 200 -
// 0.5 * 100 = 150. The factor is set after the fixture has entered graphics mode, because sending
// the turtle home puts it back to the surface's own value.
TEST_F(Turtle, AspectFactorScalesVerticalSteps) {
    g._SIVUSUHDE = 0.5;
    g.PAIKKAAN(100, 200);
    g.SUUNTAAN(90);
    g.ETEEN(100);
    EXPECT_NEAR(g._KONNAX, 100, 1e-9);
    EXPECT_NEAR(g._KONNAY, 150, 1e-9);
    expect_cursor(100, 150);
}

// The factor is the first value divided by the second, so 5000 over 10000 gives 0.5. A zero second
// value must not reach the division and yields 1.0.
TEST(AspectFactor, FromTheSurfaceValues) {
    EXPECT_EQ(grafiikka::aspect_factor(10000, 10000), 1.0);
    EXPECT_EQ(grafiikka::aspect_factor(5000, 10000), 0.5);
    EXPECT_EQ(grafiikka::aspect_factor(7, 0), 1.0);  // no vertical value: square pixels
}

TEST_F(Turtle, NegativeDistanceDrawsBackwards) {
    g.PAIKKAAN(100, 100);
    g.ETEEN(-50);
    expect_cursor(50, 100);
    EXPECT_EQ(pixel(75, 100), 15);
    // The heading stays 0, so a pixel lit to the right of the start would mean that the sign of
    // the distance was lost.
    EXPECT_EQ(pixel(101, 100), 0);
}

// The pen is down for both placements, so a placement that drew would leave a line between (400,
// 300) and (10, 10) on the surface.
TEST_F(Turtle, PlacingDrawsNothingAndRaisedPenMovesWithoutDrawing) {
    g.KYNAALAS();
    g.PAIKKAAN(400, 300);
    g.PAIKKAAN(10, 10);
    EXPECT_EQ(lit_pixels(), 0);

    g.KYNAYLOS();
    g.ETEEN(100);
    expect_cursor(110, 10);
    EXPECT_EQ(lit_pixels(), 0);

    g.KYNAALAS();
    g.ETEEN(10);
    // A line includes both of its ends: a step of 10 from x 110 lights 110 to 120, which is 11
    // pixels. The raised step before it adds none.
    EXPECT_EQ(lit_pixels(), 11);
}

TEST_F(Turtle, StepStartsAtTheTurtleWhateverMovedTheCursor) {
    g.PAIKKAAN(200, 200);
    pc.surface.LINE(0, 0, 10, 0);  // moves nothing
    pc.surface.MOVETO(500, 400);
    g.ETEEN(20);
    EXPECT_EQ(pixel(200, 200), 15);
    EXPECT_EQ(pixel(220, 200), 15);
    EXPECT_EQ(pixel(450, 350), 0);  // no line from where the cursor was
    EXPECT_EQ(pixel(499, 399), 0);
    expect_cursor(220, 200);
}

TEST_F(Turtle, LineTakesTheSurfaceColour) {
    // The unit keeps no pen colour of its own in this test: the colour is set on the surface
    // directly and the next step must pick it up.
    pc.surface.SETCOLOR(4);
    g.PAIKKAAN(10, 10);
    g.ETEEN(5);
    EXPECT_EQ(pixel(12, 10), 4);
}

TEST_F(Turtle, GoingHomeKeepsThePen) {
    // Both pen states are tried, since a home that forced the pen up or down would pass with one
    // of them. Position, heading and aspect factor are all moved off their home values first, so
    // each check below depends on the call having reset them.
    for (bool raised : {true, false}) {
        raised ? g.KYNAYLOS() : g.KYNAALAS();
        g.PAIKKAAN(10, 20);
        g.SUUNTAAN(77);
        g._SIVUSUHDE = 0.25;
        g.KONNANALUSTUS();
        EXPECT_EQ(g._KYNAYLHAALLA, raised);
        EXPECT_EQ(g._KONNAX, 300);
        EXPECT_EQ(g._KONNAY, 200);
        EXPECT_EQ(g._KONNAK, 0);
        EXPECT_EQ(g._SIVUSUHDE, 1.0);  // the surface's pixels are square
        expect_cursor(300, 200);
    }
}

}  // namespace
