/*
 * Draws on a graphics surface and compares the stored pixels with a prediction worked out
 * independently: from geometry, a slow pixel-by-pixel fill, pattern tables, a shifted copy of the
 * same shape, or the font. Tests that draw usually get a fresh surface from entered_surface,
 * because drawing outside graphics mode throws, and read it back through at. No surface is shared
 * between tests, so colours, styles and position start from their defaults each time. The
 * parameterised suites keep their shapes and cases in tables, with lambdas that do the drawing.
 * The last group checks the mode itself: what entry resets, what the listener is told, and what
 * throws while graphics is off.
 */
#include "platform/surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "platform/exit.h"
#include "platform/font.h"

using namespace platform;

namespace {

// Pixels are stored row by row, so throughout this code (x, y) is found at index y * W + x.
constexpr int W = SCREEN_WIDTH;
constexpr int H = SCREEN_HEIGHT;

using Pattern = std::array<std::uint8_t, 8>;

// The standard 8x8 fill patterns, EMPTYFILL..CLOSEDOTFILL.
const std::array<Pattern, 12> STANDARD_FILLS = {{
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},
    {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},
}};

// What a fill paints at (x, y): the pattern is fixed to the screen.
std::uint8_t pattern_colour(const Pattern& p, std::uint8_t colour, int x, int y) {
    // The leftmost pixel is the high bit, and rows and columns repeat every 8. Pixel (14, 9) reads
    // row 9 & 7 = 1 with mask 0x80 >> 6 = 0x02. A clear bit paints 0 rather than leaving the pixel
    // alone.
    return (p[y & 7] & (0x80 >> (x & 7))) ? colour : 0;
}

// Surfaces are large; tests keep them on the heap.
std::unique_ptr<Surface> entered_surface() {
    auto s = std::make_unique<Surface>();
    // These are variables because INITGRAPH writes the chosen driver and mode back into them.
    std::int16_t driver = DETECT, mode = 0;
    s->INITGRAPH(driver, mode, "");
    return s;
}

// There is no range check, so callers must pass coordinates on the screen. An x of W would
// silently read the first pixel of the next row.
std::uint8_t at(const Surface& s, int x, int y) { return s.pixels()[static_cast<std::size_t>(y) * W + x]; }

using Pixels = std::array<std::uint8_t, W * H>;

// ---- Closed outlines hold a fill --------------------------------------------

// An outline case knows its ideal curve: which side of it a point lies on,
// and points along it close enough to find every pixel within 1.5 of it.
// Pixels farther than that inside must be filled and pixels farther outside
// must not; pixels in the band between may be either, or the outline.
struct Outline {
    // The name becomes part of the test's name, so it must differ from the other shapes' names.
    std::string name;
    std::function<void(Surface&)> draw;
    // Only the sign is used, so the ellipse and polygon formulas may return values of quite
    // different scale.
    std::function<double(double, double)> side;  // < 0 inside, > 0 outside
    std::vector<std::pair<double, double>> curve;
    // Points off the screen are allowed here; the test skips them.
    std::vector<std::pair<int, int>> on_outline;  // pixels the outline must hit
    // The seed must be on the screen and clear of the outline, or the inside fill would have
    // nothing to paint.
    int seed_x, seed_y;
    bool outside_connected = true;  // one fill from (outer_x, outer_y) reaches all of the outside
    // The default is the bottom left corner. A shape that covers it needs outer_seed.
    int outer_x = 0, outer_y = H - 1;
};

enum class Where { Inside, Outside, Edge };

std::vector<Where> classify(const Outline& o) {
    std::vector<Where> where(W * H);
    for (int y = 0; y < H; ++y) {
        // A point exactly on the curve gives 0 and counts as Outside for now; the pass below turns
        // it into Edge. That pass must therefore run second.
        for (int x = 0; x < W; ++x) where[y * W + x] = o.side(x, y) < 0 ? Where::Inside : Where::Outside;
    }
    for (const auto& [cx, cy] : o.curve) {
        // The window is a little larger than needed and the distance test trims it: for cy = 10.2
        // it covers rows 8 to 12. Curve points off the screen still mark nearby pixels that are on
        // it.
        for (int y = int(std::floor(cy - 1.5)); y <= int(std::ceil(cy + 1.5)); ++y) {
            for (int x = int(std::floor(cx - 1.5)); x <= int(std::ceil(cx + 1.5)); ++x) {
                if (x >= 0 && x < W && y >= 0 && y < H && std::hypot(x - cx, y - cy) <= 1.5) {
                    where[y * W + x] = Where::Edge;
                }
            }
        }
    }
    return where;
}

std::vector<std::pair<double, double>> ellipse_curve(int cx, int cy, int a, int b) {
    std::vector<std::pair<double, double>> curve;
    // One step moves at most 2 * pi * max(a, b) / n pixels, which is below 6.29 / 70, or about
    // 0.09. The added 8 gives the smallest shapes a few spare points.
    const int n = 70 * std::max(a, b) + 8;  // steps under 0.1 pixel
    for (int i = 0; i < n; ++i) {
        const double t = 2 * std::numbers::pi * i / n;
        curve.emplace_back(cx + a * std::cos(t), cy - b * std::sin(t));
    }
    return curve;
}

Outline ellipse(int cx, int cy, int a, int b) {
    // Equal radii are drawn with CIRCLE and others with ELLIPSE, so the shape list exercises both
    // calls. The names follow suit, such as circle_r7_at_300_225 and ellipse_300x200_at_325_225.
    const bool round = a == b;
    return {(round ? "circle_r" + std::to_string(a) : "ellipse_" + std::to_string(a) + "x" + std::to_string(b)) +
                "_at_" + std::to_string(cx) + "_" + std::to_string(cy),
            [=](Surface& s) {
                if (round) {
                    s.CIRCLE(cx, cy, static_cast<std::uint16_t>(a));
                } else {
                    s.ELLIPSE(cx, cy, 0, 360, static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b));
                }
            },
            [=](double x, double y) {
                // x and y are doubles, so these divisions keep their fractions. The result is -1
                // at the centre, 0 on the curve and positive beyond it. Both radii must be above
                // zero.
                const double u = (x - cx) / a, v = (y - cy) / b;
                return u * u + v * v - 1;
            },
            ellipse_curve(cx, cy, a, b),
            {{cx + a, cy}, {cx - a, cy}, {cx, cy + b}, {cx, cy - b}},
            cx,
            cy};
}

Outline circle(int cx, int cy, int r) { return ellipse(cx, cy, r, r); }

// A convex polygon, drawn with RECTANGLE when it has four corners given as
// two, or else with MOVETO and LINETOs round its corners.
Outline polygon(std::string name, std::vector<std::pair<int, int>> corners, std::function<void(Surface&)> draw) {
    std::vector<std::pair<double, double>> curve;
    // This becomes twice the signed area, and its sign tells which way round the corners run. The
    // rectangle from (50, 50) to (550, 450) gives 400000, while the stage_outer triangle gives
    // -216500.
    double area = 0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const auto [ax, ay] = corners[i];
        // The remainder joins the last corner to the first, which closes the polygon.
        const auto [bx, by] = corners[(i + 1) % corners.size()];
        area += double(ax) * by - double(bx) * ay;
        // Ten points per pixel of length keep the curve dense enough for classify. The added 1
        // avoids dividing by zero on an edge without length.
        const int n = int(10 * std::hypot(bx - ax, by - ay)) + 1;
        for (int k = 0; k <= n; ++k) curve.emplace_back(ax + (bx - ax) * double(k) / n, ay + (by - ay) * double(k) / n);
    }
    auto side = [=](double x, double y) {
        // One edge with the point on its wrong side is enough to make the result positive, which
        // is right only for convex shapes. Starting at -1 keeps the answer negative when no edge
        // objects.
        double worst = -1;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const auto [ax, ay] = corners[i];
            const auto [bx, by] = corners[(i + 1) % corners.size()];
            const double cross = (bx - ax) * (y - ay) - (by - ay) * (x - ax);
            // The sign is flipped to suit the corner order. For the top edge from (50, 50) to
            // (550, 50), a point at y = 40 has cross = 500 * -10 = -5000, which becomes 5000 and
            // so outside. At y = 250 it becomes -100000.
            worst = std::max(worst, area > 0 ? -cross : cross);
        }
        return worst;
    };
    // The mean of the corners lies inside any convex shape, which makes it a natural seed. For
    // stage_outer it is (300, 305) after truncation.
    double sx = 0, sy = 0;
    for (const auto& [x, y] : corners) sx += x, sy += y;
    return {name, draw, side, curve, corners, int(sx / corners.size()), int(sy / corners.size())};
}

Outline rectangle(int x1, int y1, int x2, int y2) {
    Outline o = polygon("rectangle_" + std::to_string(x1) + "_" + std::to_string(y1) + "_" + std::to_string(x2) +
                            "_" + std::to_string(y2),
                        {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}},
                        [=](Surface& s) { s.RECTANGLE(x1, y1, x2, y2); });
    // A centre off the screen is pulled to one pixel within the edge, and the rectangle must still
    // cover that pixel. The rectangle from (-20, 300) to (200, 600) has its centre at (90, 450),
    // so it keeps its seed.
    o.seed_x = std::clamp(o.seed_x, 1, W - 2);
    o.seed_y = std::clamp(o.seed_y, 1, H - 2);
    return o;
}

Outline triangle(std::string name, std::array<int, 6> p) {
    return polygon(name, {{p[0], p[1]}, {p[2], p[3]}, {p[4], p[5]}}, [=](Surface& s) {
        // MOVETO sets the start and each LINETO continues from the previous end. The last one
        // returns to the first corner; without it, the triangle would be open and the fill would
        // leak.
        s.MOVETO(p[0], p[1]);
        s.LINETO(p[2], p[3]);
        s.LINETO(p[4], p[5]);
        s.LINETO(p[0], p[1]);
    });
}

// Works on its own copy and returns it, so it can wrap a shape inside the list of cases. In this
// suite the flag makes the outside test skip the shape.
Outline cut_by_edges(Outline o) {
    o.outside_connected = false;
    return o;
}

// Needed when the shape covers the default seed. The rectangle spanning columns -20 to 200 and
// rows 300 to 600 contains (0, 479), so its outside fill starts at the opposite side.
Outline outer_seed(Outline o, int x, int y) {
    o.outer_x = x;
    o.outer_y = y;
    return o;
}

class OutlineHoldsFill : public ::testing::TestWithParam<Outline> {};

// The pixels are sorted into inside, outside and edge from geometry alone, before anything is
// drawn, so the expectation does not depend on how the surface rounds its outlines.
TEST_P(OutlineHoldsFill, InsideFillStaysInside) {
    const Outline& o = GetParam();
    const auto where = classify(o);
    auto s = entered_surface();
    s->SETCOLOR(2);
    o.draw(*s);
    for (const auto& [x, y] : o.on_outline) {
        if (x >= 0 && x < W && y >= 0 && y < H) {
            EXPECT_EQ(at(*s, x, y), 2) << "outline misses (" << x << "," << y << ")";
        }
    }
    s->SETFILLSTYLE(SOLIDFILL, 5);
    // The third argument is the border colour and must match the SETCOLOR used for the outline, or
    // the fill would not stop there.
    s->FLOODFILL(o.seed_x, o.seed_y, 2);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const int p = at(*s, x, y);
            switch (where[y * W + x]) {
                case Where::Inside: ASSERT_EQ(p, 5) << "inside (" << x << "," << y << ")"; break;
                case Where::Outside: ASSERT_EQ(p, 0) << "leak at (" << x << "," << y << ")"; break;
                // The band may hold floor, outline or fill, but no fourth colour.
                case Where::Edge: ASSERT_TRUE(p == 0 || p == 2 || p == 5) << "(" << x << "," << y << ")"; break;
            }
        }
    }
}

TEST_P(OutlineHoldsFill, OutsideFillStaysOutside) {
    const Outline& o = GetParam();
    // One fill cannot reach an outside in several pieces, so comparing the whole outside would
    // fail even with a correct fill.
    if (!o.outside_connected) GTEST_SKIP() << "the outside is cut in pieces by the screen edge";
    const auto where = classify(o);
    auto s = entered_surface();
    s->SETCOLOR(2);
    o.draw(*s);
    s->SETFILLSTYLE(SOLIDFILL, 2);  // the verge: fill and border both green
    s->FLOODFILL(o.outer_x, o.outer_y, 2);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const Where w = where[y * W + x];
            // Edge pixels are not checked here: border and fill are both 2, and floor left inside
            // the curve is 0.
            if (w == Where::Inside) {
                ASSERT_EQ(at(*s, x, y), 0) << "leak at (" << x << "," << y << ")";
            } else if (w == Where::Outside) {
                ASSERT_EQ(at(*s, x, y), 2) << "(" << x << "," << y << ")";
            }
        }
    }
}

// Sizes run from radius 1 to shapes larger than the screen. The 310 by 3 and 4 by 230 ellipses
// leave very narrow insides, where an outline error would quickly block or leak the fill.
INSTANTIATE_TEST_SUITE_P(
    Shapes, OutlineHoldsFill,
    ::testing::Values(circle(300, 225, 7), circle(300, 225, 100), circle(300, 225, 225),
                      cut_by_edges(circle(300, 225, 300)),  // off the top and the bottom
                      circle(3, 3, 1), ellipse(325, 225, 300, 200), ellipse(325, 225, 200, 100),
                      ellipse(320, 240, 310, 3), ellipse(320, 240, 4, 230), ellipse(600, 60, 150, 120),
                      rectangle(50, 50, 550, 450), rectangle(500, 400, 100, 100),
                      outer_seed(rectangle(-20, 300, 200, 600), W - 1, H - 1),
                      triangle("stage_outer", {50, 450, 550, 450, 300, 17}),
                      triangle("stage_inner", {225, 325, 375, 325, 300, 195}),
                      triangle("steep", {560, 470, 630, 10, 636, 470})),
    [](const auto& info) {
        std::string name = info.param.name;
        // For example, rectangle_-20_300_200_600 becomes rectangle_m20_300_200_600, since
        // GoogleTest rejects a minus sign in a parameter name.
        std::replace(name.begin(), name.end(), '-', 'm');
        return name;
    });

// ---- The region a fill reaches ------------------------------------------------

struct FillCase {
    std::string name;
    // Draws what is on the screen before the fill. It may change colours and styles, because the
    // test sets the fill style afterwards.
    std::function<void(Surface&)> board;
    int seed_x, seed_y;
    std::uint16_t border;
    // Unless it is USERFILL, this value indexes STANDARD_FILLS, so it must be below 12.
    std::uint16_t pattern;  // a standard pattern or USERFILL
    std::uint16_t colour;
};

// The same bytes go to SETFILLPATTERN and to pattern_colour, so the drawing and its prediction
// cannot drift apart.
const Pattern USER_PATTERN = {0x3C, 0x42, 0x81, 0x00, 0xFF, 0x18, 0x24, 0x5A};

// The 4-connected region of the seed without a border pixel, found one pixel
// at a time, and the picture painting it should give.
Pixels reference_fill(const Pixels& before, const FillCase& c) {
    // Two pictures are kept apart: before decides where walls are and after collects the paint.
    // With a single picture, a fill in the border's colour would wall itself in after the first
    // pixel.
    Pixels after = before;
    const std::uint8_t border = c.border & 15;
    // A seed off the surface reaches nothing, so the picture comes back unchanged. Row H is
    // already outside.
    if (c.seed_x < 0 || c.seed_x >= W || c.seed_y < 0 || c.seed_y >= H) return after;
    // Visited pixels are tracked separately from colour, because a pattern may paint a pixel with
    // the value it already had.
    std::vector<bool> seen(W * H, false);
    std::deque<std::pair<int, int>> queue{{c.seed_x, c.seed_y}};
    const Pattern& p = c.pattern == USERFILL ? USER_PATTERN : STANDARD_FILLS[c.pattern];
    while (!queue.empty()) {
        const auto [x, y] = queue.front();
        queue.pop_front();
        if (x < 0 || x >= W || y < 0 || y >= H) continue;
        const int i = y * W + x;
        // A pixel can be queued by several neighbours; only its first visit counts, which also
        // guarantees that the loop ends. A seed on the border stops here at once.
        if (seen[i] || before[i] == border) continue;
        seen[i] = true;
        after[i] = pattern_colour(p, static_cast<std::uint8_t>(c.colour), x, y);
        // Positions off the screen are queued too and are discarded when they are taken out.
        queue.insert(queue.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
    }
    return after;
}

// Random walls of one colour; the floor between them is 0 or, when mixed,
// any other colour. The seed pixel is kept clear.
void noise(Surface& s, unsigned seed, double density, std::uint16_t wall, bool mixed_floor, int sx, int sy) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            // The floor colour is drawn from the generator before the wall decision, in a
            // statement of its own, so the order of random numbers is fixed.
            const auto floor = static_cast<std::uint16_t>(mixed_floor ? rng() % 16 : 0);
            // With wall colour 2, a drawn floor of 2 is stored as 0, so density alone sets how
            // many walls there are.
            s.PUTPIXEL(x, y, u(rng) < density ? wall : floor == wall ? 0 : floor);
        }
    }
    // Without this, a case with density 0.38 would often start on a wall and test nothing.
    s.PUTPIXEL(sx, sy, 0);
}

// Leaves the drawing colour set to border. The sides are columns 100 and 400 and rows 80 and 300.
void boxed(Surface& s, std::uint16_t border) {
    s.SETCOLOR(border);
    s.RECTANGLE(100, 80, 400, 300);
}

// Vertical walls, open alternately at the top and the bottom: the fill has
// to turn back up and down through every gap.
void serpentine(Surface& s) {
    s.SETCOLOR(2);
    s.RECTANGLE(10, 10, 630, 470);
    // The step of 20 raises x / 20 by one per wall, which is what makes the openings alternate.
    // The walls stand at 30, 50 and so on up to 610, leaving lanes 19 pixels wide.
    for (int x = 30; x < 620; x += 20) {
        const bool open_top = (x / 20) % 2 == 0;
        s.LINE(x, open_top ? 30 : 10, x, open_top ? 470 : 450);
    }
}

class FillReaches : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillReaches, PaintsExactlyTheRegion) {
    const FillCase& c = GetParam();
    auto s = entered_surface();
    c.board(*s);
    // A copy is taken here because the fill is about to change the surface's pixels, and the
    // reference needs the picture from before it.
    const Pixels before = s->pixels();
    if (c.pattern == USERFILL) {
        // The user pattern is passed as bytes through a call of its own; standard patterns are
        // chosen by number.
        s->SETFILLPATTERN(USER_PATTERN, c.colour);
    } else {
        s->SETFILLSTYLE(c.pattern, c.colour);
    }
    s->FLOODFILL(c.seed_x, c.seed_y, c.border);
    const Pixels expected = reference_fill(before, c);
    int wrong = 0;
    for (int i = 0; i < W * H; ++i) {
        // The order in this condition matters: wrong goes up for mismatches only, and messages
        // stop after five while the count goes on to the total below.
        if (s->pixels()[i] != expected[i] && ++wrong <= 5) {
            ADD_FAILURE() << "at (" << i % W << "," << i / W << ") got " << int(s->pixels()[i]) << " want "
                          << int(expected[i]);
        }
    }
    EXPECT_EQ(wrong, 0);
}

// The first cases put the seed on the border or just off the surface, where nothing may change.
// The later ones vary the old content, the pattern and the shape of the region, up to random walls
// with many small pockets.
INSTANTIATE_TEST_SUITE_P(
    Regions, FillReaches,
    ::testing::Values(
        FillCase{"seed_on_border", [](Surface& s) { boxed(s, 2); }, 100, 150, 2, SOLIDFILL, 5},
        FillCase{"seed_left_of_surface", [](Surface&) {}, -1, 10, 2, SOLIDFILL, 5},
        FillCase{"seed_below_surface", [](Surface&) {}, 10, H, 2, SOLIDFILL, 5},
        FillCase{"fill_colour_is_border_colour", [](Surface& s) { boxed(s, 2); }, 200, 200, 2, SOLIDFILL, 2},
        FillCase{"fill_colour_differs_from_border", [](Surface& s) { boxed(s, 6); }, 0, 0, 6, SOLIDFILL, 2},
        FillCase{"hatch_over_mixed_content",
                 [](Surface& s) {
                     boxed(s, 2);
                     s.SETFILLSTYLE(INTERLEAVEFILL, 3);
                     // The bar ends at row 200, so the box holds stripes of 3 above and plain 0
                     // below. A fill that followed only the seed's colour would stop between them.
                     s.BAR(101, 81, 399, 200);
                 },
                 250, 150, 2, HATCHFILL, 4},
        FillCase{"region_already_fill_colour_with_pattern",
                 [](Surface& s) {
                     boxed(s, 2);
                     s.SETFILLSTYLE(SOLIDFILL, 5);
                     // A fill that took its own colour for finished work would stop at the seed
                     // and leave the hatch unpainted.
                     s.BAR(101, 81, 399, 299);
                 },
                 250, 150, 2, HATCHFILL, 5},
        FillCase{"empty_fill_paints_zero",
                 [](Surface& s) {
                     s.SETFILLSTYLE(SOLIDFILL, 9);
                     s.BAR(0, 0, W - 1, H - 1);
                     // The order matters, since the bar would paint over the box. The floor of 9
                     // inside must turn to 0 although the fill's colour is 5.
                     boxed(s, 2);
                 },
                 250, 150, 2, EMPTYFILL, 5},
        FillCase{"whole_screen_without_border", [](Surface&) {}, 320, 240, 15, LTSLASHFILL, 9},
        FillCase{"user_pattern", [](Surface& s) { boxed(s, 2); }, 250, 150, 2, USERFILL, 12},
        FillCase{"serpentine", serpentine, 20, 240, 2, SOLIDFILL, 7},
        FillCase{"serpentine_border_colour_fill", serpentine, 600, 460, 2, SOLIDFILL, 2},
        FillCase{"noise_solid_in_border_colour", [](Surface& s) { noise(s, 1, 0.38, 2, false, 320, 240); }, 320, 240, 2,
                 SOLIDFILL, 2},
        FillCase{"noise_pattern_over_mixed_floor", [](Surface& s) { noise(s, 2, 0.35, 2, true, 11, 7); }, 11, 7, 2,
                 XHATCHFILL, 7},
        FillCase{"noise_dense", [](Surface& s) { noise(s, 3, 0.45, 1, true, 300, 200); }, 300, 200, 1, WIDEDOTFILL,
                 1}),
    [](const auto& info) { return info.param.name; });

TEST(Fill, MarksAreClearedBetweenFills) {
    // A second fill of a region the first one painted must paint it again.
    auto s = entered_surface();
    boxed(*s, 2);
    s->SETFILLSTYLE(SOLIDFILL, 5);
    // Repeating the same seed shows that nothing remembered from one fill blocks the next. The
    // colour changes each time, so the last fill to reach a pixel can be read from it.
    s->FLOODFILL(200, 200, 2);
    s->SETFILLSTYLE(SOLIDFILL, 6);
    s->FLOODFILL(200, 200, 2);
    s->SETFILLSTYLE(SOLIDFILL, 7);
    s->FLOODFILL(0, 0, 2);
    // (101, 81) and (399, 299) are opposite corners just inside the box. The two screen corners
    // show that the outside fill went all the way round it.
    EXPECT_EQ(at(*s, 101, 81), 6);
    EXPECT_EQ(at(*s, 399, 299), 6);
    EXPECT_EQ(at(*s, 0, 0), 7);
    EXPECT_EQ(at(*s, 639, 479), 7);
}

// ---- Fill patterns and BAR -----------------------------------------------------

class BarPattern : public ::testing::TestWithParam<int> {};

TEST_P(BarPattern, FollowsTheScreenAlignedPattern) {
    const int pattern = GetParam();
    auto s = entered_surface();
    s->SETFILLSTYLE(SOLIDFILL, 1);
    // With a floor of 1, the zeros painted by clear pattern bits can be told from pixels the bar
    // never touched.
    s->BAR(0, 0, W - 1, H - 1);
    const Pattern& bits = pattern == USERFILL ? USER_PATTERN : STANDARD_FILLS[pattern];
    if (pattern == USERFILL) {
        s->SETFILLPATTERN(USER_PATTERN, 9);
    } else {
        s->SETFILLSTYLE(static_cast<std::uint16_t>(pattern), 9);
    }
    // The bar's top left pixel (13, 3) must use row 3 and bit 5 of the pattern. A pattern started
    // from the bar's own corner would use row 0 and bit 0.
    s->BAR(45, 37, 13, 3);  // corners in either order, not on the pattern grid
    // The window extends past the bar on all four sides, so a bar drawn one pixel too large is
    // caught.
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 60; ++x) {
            const bool in_bar = x >= 13 && x <= 45 && y >= 3 && y <= 37;
            ASSERT_EQ(at(*s, x, y), in_bar ? pattern_colour(bits, 9, x, y) : 1) << x << "," << y;
        }
    }
}

// The end of Range is exclusive, so the added 1 brings USERFILL itself into the run.
INSTANTIATE_TEST_SUITE_P(AllPatterns, BarPattern, ::testing::Range(0, int(USERFILL) + 1));

// ---- Line styles -------------------------------------------------------------

struct LineStyleCase {
    // style, pattern and thickness are passed to SETLINESTYLE, and bits is the 16-pixel pattern
    // expected on the screen. The named styles pass 0 as pattern and still expect their own bits;
    // USERBITLN expects the word it was given.
    std::uint16_t style, pattern, thickness, bits;
};

class LineStyle : public ::testing::TestWithParam<LineStyleCase> {};

TEST_P(LineStyle, PatternRunsFromTheFirstPixel) {
    const auto c = GetParam();
    auto s = entered_surface();
    s->SETLINESTYLE(c.style, c.pattern, c.thickness);
    s->SETCOLOR(3);
    // Both ends are drawn, so this is 48 pixels, or three full runs of the 16-bit pattern.
    s->LINE(5, 20, 5 + 47, 20);
    for (int i = 0; i < 48; ++i) {
        // The high bit belongs to the first pixel. For 0xCCCC, pixels 0 and 1 are drawn and 2 and
        // 3 are not; pixel 16 starts over with 0x8000.
        const int want = (c.bits & (0x8000 >> (i % 16))) ? 3 : 0;
        EXPECT_EQ(at(*s, 5 + i, 20), want) << "pixel " << i;
        // A thick line is three rows high, and the rows above and below carry the same pattern in
        // step with the middle one.
        EXPECT_EQ(at(*s, 5 + i, 19), c.thickness == THICKWIDTH ? want : 0) << "pixel " << i;
        EXPECT_EQ(at(*s, 5 + i, 21), c.thickness == THICKWIDTH ? want : 0) << "pixel " << i;
    }
    // Columns 4 and 53 lie just before and just after the line, so it must not grow at either end.
    EXPECT_EQ(at(*s, 4, 20), 0);
    EXPECT_EQ(at(*s, 53, 20), 0);
}

INSTANTIATE_TEST_SUITE_P(Styles, LineStyle,
                         ::testing::Values(LineStyleCase{SOLIDLN, 0, NORMWIDTH, 0xFFFF},
                                           LineStyleCase{DOTTEDLN, 0, NORMWIDTH, 0xCCCC},
                                           LineStyleCase{CENTERLN, 0, NORMWIDTH, 0xFC78},
                                           LineStyleCase{DASHEDLN, 0, NORMWIDTH, 0xF8F8},
                                           LineStyleCase{USERBITLN, 0x1234, NORMWIDTH, 0x1234},
                                           LineStyleCase{DASHEDLN, 0, THICKWIDTH, 0xF8F8}));

// ---- Arcs --------------------------------------------------------------------

struct ArcCase {
    // Angles are in degrees, with 0 to the right and 90 at the top, and they may be negative.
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
            // Pixels on the two axes are left out because an arc's ends may fall on them and
            // belong to no quadrant.
            if (at(*s, x, y) == 0 || x == 320 || y == 240) continue;
            const int q = y < 240 ? (x > 320 ? 0 : 1) : (x < 320 ? 2 : 3);
            ++count[q];
        }
    }
    // Only the presence or absence of pixels is compared, so this test does not show that an arc
    // is complete within its quadrant.
    for (int q = 0; q < 4; ++q) EXPECT_EQ(count[q] > 0, c.quadrants[q]) << "quadrant " << q;
}

// The last case has its end before its start: from 90 the arc runs on through 180 and 270 to 360,
// which covers three quadrants.
INSTANTIATE_TEST_SUITE_P(Ranges, Arc,
                         ::testing::Values(ArcCase{0, 360, {true, true, true, true}},
                                           ArcCase{0, 90, {true, false, false, false}},
                                           ArcCase{90, 180, {false, true, false, false}},
                                           ArcCase{-90, 0, {false, false, false, true}},
                                           ArcCase{180, 360, {false, false, true, true}},
                                           ArcCase{90, 0, {false, true, true, true}}));

TEST(Arc, QuarterEndsOnTheAxes) {
    auto s = entered_surface();
    s->ELLIPSE(320, 240, 0, 90, 150, 90);
    // Radii 150 and 90 put the ends at 320 + 150 = 470 and 240 - 90 = 150. No colour was set, so
    // the arc is drawn in the default 15.
    EXPECT_EQ(at(*s, 470, 240), 15);
    EXPECT_EQ(at(*s, 320, 150), 15);
}

// ---- Clipping ----------------------------------------------------------------

struct ClipShape {
    std::string name;
    // Must set any style it needs by itself, because each shift is drawn on a fresh surface.
    // Unshifted, the shape has to fit on the screen completely.
    std::function<void(Surface&, int, int)> draw;  // drawn shifted by (dx, dy)
};

class Clipping : public ::testing::TestWithParam<ClipShape> {};

// A shape drawn shifted is the same shape, cut at the edges: every pixel of
// the shifted picture is the unshifted picture's pixel it came from, and 0
// where that lies off the surface.
TEST_P(Clipping, ShiftedShapeIsTheShapeCut) {
    const auto& shape = GetParam();
    auto whole = entered_surface();
    // This uncut picture serves as the reference for every shift below.
    shape.draw(*whole, 0, 0);
    // Multiples of 8 keep the fill patterns in step.
    const std::vector<std::pair<int, int>> shifts = {{-304, -200}, {304, 200},   {-632, 0},
                                                     {0, 472},     {8, -464},    {100000, 0},
                                                     {0, -99992},  {-1600000000, 1600000000}};
    // The small shifts leave part of a shape visible at different edges. The largest push it far
    // away, yet adding a screen coordinate to 1600000000 still fits in an int.
    for (const auto& [dx, dy] : shifts) {
        auto cut = entered_surface();
        shape.draw(*cut, dx, dy);
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                // This goes back from a shifted pixel to its origin. With a shift of (304, 200),
                // pixel (310, 205) must equal pixel (6, 5) of the uncut picture.
                const long ox = long(x) - dx, oy = long(y) - dy;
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
                      // The dashes also check that clipping does not restart the line pattern: the
                      // visible part must continue as it would from the original first pixel.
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
    // Says for each screen pixel whether the line must cover it, so stray pixels are caught as
    // well as gaps.
    std::function<bool(int, int)> on_line;
};

class FarLines : public ::testing::TestWithParam<FarLine> {};

TEST_P(FarLines, CrossTheScreenWhereTheyShould) {
    const auto& c = GetParam();
    auto s = entered_surface();
    s->LINE(c.x1, c.y1, c.x2, c.y2);
    for (int y = 0; y < H; ++y) {
        // No colour or style is set, so the line is solid, one pixel wide and in colour 15.
        for (int x = 0; x < W; ++x) ASSERT_EQ(at(*s, x, y), c.on_line(x, y) ? 15 : 0) << x << "," << y;
    }
}

// The distances between these ends do not fit in an int: from INT_MIN to INT_MAX is 4294967295. In
// half_slope, exact halves round up, so x = 1 gives row 1 and x = 3 gives row 2. passes_by crosses
// the screen's columns near row 2000000000 and must draw nothing.
INSTANTIATE_TEST_SUITE_P(
    Lines, FarLines,
    ::testing::Values(FarLine{"row", INT_MIN, 100, INT_MAX, 100, [](int, int y) { return y == 100; }},
                      FarLine{"column", 100, INT_MAX, 100, INT_MIN, [](int x, int) { return x == 100; }},
                      FarLine{"diagonal", -2000000000, -2000000000, 2000000000, 2000000000,
                              [](int x, int y) { return x == y; }},
                      FarLine{"half_slope", -2000000000, -1000000000, 2000000000, 1000000000,
                              [](int x, int y) { return y == (x + 1) / 2; }},
                      FarLine{"passes_by", -2000000000, 2000000000, 2000000000, 1999999000,
                              [](int, int) { return false; }}),
    [](const auto& info) { return info.param.name; });

TEST(Clipping, BarOffTheSurfacePaintsOnlyWhatIsOnIt) {
    auto s = entered_surface();
    s->SETFILLSTYLE(SOLIDFILL, 3);
    // Three bars miss the screen on different sides: past the right edge, from row 480, one below
    // the last, and up to column -1.
    s->BAR(700, -50, 900, 500);
    s->BAR(-10, 480, 700, 600);
    s->BAR(INT_MIN, INT_MIN, -1, INT_MAX);
    EXPECT_EQ(std::count(s->pixels().begin(), s->pixels().end(), 3), 0);
    // The corners are swapped and as far apart as an int allows, yet the bar must cover rows 10 to
    // 12 across the full width.
    s->BAR(INT_MAX, 10, INT_MIN, 12);
    for (int y = 0; y < H; ++y) {
        // Every seventh column is enough of a sample here, while each row is still checked.
        for (int x = 0; x < W; x += 7) ASSERT_EQ(at(*s, x, y), (y >= 10 && y <= 12) ? 3 : 0);
    }
}

TEST(Clipping, PixelsOffTheSurfaceReadAsTheBackgroundIndex) {
    auto s = entered_surface();
    s->SETFILLSTYLE(SOLIDFILL, 5);
    // With 5 everywhere, a 0 cannot come from a real pixel. Reading (W, 0) by plain index would
    // give pixel (0, 1) and so 5.
    s->BAR(0, 0, W - 1, H - 1);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{
             {-1, 0}, {W, 0}, {0, -1}, {0, H}, {W, H - 1}, {-1, 1}, {INT_MIN, INT_MAX}, {INT_MAX, 0}}) {
        EXPECT_EQ(s->GETPIXEL(x, y), platform::OFF_SURFACE_PIXEL) << x << "," << y;
    }
    // This pins the constant itself; the loop alone would also accept another value for it.
    EXPECT_EQ(platform::OFF_SURFACE_PIXEL, 0);
    EXPECT_EQ(s->GETPIXEL(W - 1, H - 1), 5);
}

// ---- Colours ------------------------------------------------------------------

TEST(Colours, BackgroundChangesTheShownColourNotTheStoredIndex) {
    auto s = entered_surface();
    s->SETBKCOLOR(6);
    // The pixel now looks like the background around it but is stored as 6, while its neighbour is
    // stored as 0.
    s->PUTPIXEL(10, 10, 6);
    EXPECT_EQ(s->GETPIXEL(10, 10), 6);
    EXPECT_EQ(s->GETPIXEL(11, 10), 0);
    EXPECT_EQ(s->GETBKCOLOR(), 6);
    const auto shown = s->shown_palette();
    // Entry 0 of the shown palette takes the standard colour of index 6, and the other fifteen
    // entries stay as they were.
    EXPECT_EQ(shown[0], 0xAA5500u);
    for (int i = 1; i < 16; ++i) EXPECT_EQ(shown[i], STANDARD_PALETTE[i]) << i;
    EXPECT_EQ(STANDARD_PALETTE,
              (std::array<std::uint32_t, 16>{0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500,
                                             0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF,
                                             0xFFFF55, 0xFFFFFF}));
}

// ---- Text ---------------------------------------------------------------------

class Text : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(Text, ChangesOnlyGlyphPixelsAndNotThePosition) {
    const auto [tx, ty] = GetParam();
    // \x84 lies above 127 and so tests characters that are negative where char is signed. The g
    // after it is not a hexadecimal digit, so it ends the escape.
    const std::string text = "A\x84g1";
    auto s = entered_surface();
    s->SETFILLSTYLE(XHATCHFILL, 3);
    // A patterned floor shows whether the text erases the cells behind its letters; it must change
    // only the pixels with ink.
    s->BAR(0, 0, W - 1, H - 1);
    const Pixels before = s->pixels();
    // A position away from the text makes any movement by OUTTEXTXY visible.
    s->MOVETO(17, 23);
    s->SETCOLOR(14);
    s->OUTTEXTXY(tx, ty, text);
    EXPECT_EQ(s->GETX(), 17);
    EXPECT_EQ(s->GETY(), 23);
    const auto& font = font::vga8();
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            // Widening comes before the subtraction because tx can be INT_MIN, and x - INT_MIN is
            // at least 2147483648, too large for an int.
            const long gx = long(x) - tx, gy = long(y) - ty;
            bool ink = false;
            if (gx >= 0 && gx < long(8 * text.size()) && gy >= 0 && gy < 8) {
                // Each character is 8 pixels wide: gx = 10 falls in the second one, column 2, with
                // mask 0x80 >> 2 = 0x20. The cast keeps the index for \x84 at 132 instead of a
                // negative number.
                const auto& glyph = font[static_cast<std::uint8_t>(text[gx / 8])];
                ink = glyph[gy] & (0x80 >> (gx % 8));
            }
            ASSERT_EQ(at(*s, x, y), ink ? 14 : before[y * W + x]) << x << "," << y;
        }
    }
}

// W - 13 leaves room for one whole character and five columns of the next, and H - 5 shows five of
// the eight rows. From INT_MAX - 3 the text's right end lies beyond the int range.
INSTANTIATE_TEST_SUITE_P(Positions, Text,
                         ::testing::Values(std::pair{5, 9}, std::pair{-4, -3}, std::pair{W - 13, H - 5},
                                           std::pair{-100000, 5}, std::pair{INT_MAX - 3, 0},
                                           std::pair{INT_MIN, INT_MIN}));

TEST(Text, FontHasInk) {
    // Guards the text tests against an empty font.
    const auto& glyph = font::vga8()['A'];
    // A glyph has eight rows, and eight zero rows would mean a blank letter. With a blank font the
    // test above would expect no change and pass without any text being drawn.
    EXPECT_NE(std::count(glyph.begin(), glyph.end(), 0), 8);
}

// ---- Mode ---------------------------------------------------------------------

struct ListenerLog : GraphicsModeListener {
    // The answer given when the surface asks whether it may enter graphics mode.
    bool allow = true;
    std::vector<std::string> calls;
    // Must point to the surface before it closes, because left_graphics uses it without a null
    // check.
    const Surface* watched = nullptr;
    bool can_enter_graphics() override {
        calls.push_back("can_enter");
        return allow;
    }
    void leaving_graphics(const Surface& s) override {
        // Checks two things in one entry: the callback names the right surface, and it comes while
        // graphics is still on.
        calls.push_back(std::string("leaving:") + (&s == watched && s.graphics_on() ? "on" : "wrong"));
    }
    void left_graphics() override { calls.push_back(std::string("left:") + (watched->graphics_on() ? "on" : "off")); }
};

TEST(Mode, EveryEntryResetsTheState) {
    auto s = std::make_unique<Surface>();
    std::int16_t driver = DETECT, mode = 0;
    s->INITGRAPH(driver, mode, "");
    EXPECT_EQ(driver, VGA);
    EXPECT_EQ(mode, VGAHI);
    // The settings are moved away from their defaults before the close, so the checks after the
    // second entry can tell a reset from a value that never changed.
    s->SETCOLOR(4);
    s->SETBKCOLOR(8);
    s->SETFILLSTYLE(HATCHFILL, 3);
    s->SETLINESTYLE(USERBITLN, 0x1234, THICKWIDTH);
    s->BAR(0, 0, 100, 100);
    s->MOVETO(300, 200);
    s->CLOSEGRAPH();
    // driver and mode now hold VGA and VGAHI from the first entry, so this also covers an explicit
    // request instead of DETECT.
    s->INITGRAPH(driver, mode, "");
    EXPECT_EQ(driver, VGA);
    EXPECT_EQ(mode, VGAHI);
    EXPECT_EQ(s->entries(), 2u);
    EXPECT_TRUE(s->graphics_on());
    EXPECT_EQ(s->GETCOLOR(), 15);
    EXPECT_EQ(s->GETBKCOLOR(), 0);
    FILLSETTINGSTYPE fill;
    s->GETFILLSETTINGS(fill);
    EXPECT_EQ(fill.PATTERN, SOLIDFILL);
    EXPECT_EQ(fill.COLOR, 15);
    LINESETTINGSTYPE line;
    s->GETLINESETTINGS(line);
    EXPECT_EQ(line.LINESTYLE, SOLIDLN);
    EXPECT_EQ(line.PATTERN, 0xFFFF);
    EXPECT_EQ(line.THICKNESS, NORMWIDTH);
    EXPECT_EQ(s->GETX(), 0);
    EXPECT_EQ(s->GETY(), 0);
    // Zeros over the whole screen mean the old bar is gone too.
    EXPECT_EQ(std::count(s->pixels().begin(), s->pixels().end(), 0), W * H);
    std::uint16_t xasp = 0, yasp = 0;
    s->GETASPECTRATIO(xasp, yasp);
    // Equal values mean square pixels, which lets a circle use one radius in both directions.
    EXPECT_EQ(xasp, 10000);
    EXPECT_EQ(yasp, 10000);
}

TEST(Mode, SettingsReadBackSetAgainChangeNothing) {
    auto s = entered_surface();
    s->SETLINESTYLE(DOTTEDLN, 0xABCD, THICKWIDTH);
    s->SETFILLPATTERN(USER_PATTERN, 6);
    LINESETTINGSTYPE line;
    FILLSETTINGSTYPE fill;
    s->GETLINESETTINGS(line);
    s->GETFILLSETTINGS(fill);
    s->SETLINESTYLE(line.LINESTYLE, line.PATTERN, line.THICKNESS);
    // SETFILLSTYLE receives USERFILL without its bytes, so this works only if the surface keeps
    // the pattern from SETFILLPATTERN.
    s->SETFILLSTYLE(fill.PATTERN, fill.COLOR);
    LINESETTINGSTYPE line2;
    FILLSETTINGSTYPE fill2;
    s->GETLINESETTINGS(line2);
    s->GETFILLSETTINGS(fill2);
    EXPECT_EQ(line2.LINESTYLE, DOTTEDLN);
    EXPECT_EQ(line2.PATTERN, 0xABCD);
    EXPECT_EQ(line2.THICKNESS, THICKWIDTH);
    EXPECT_EQ(fill2.PATTERN, USERFILL);
    EXPECT_EQ(fill2.COLOR, 6);
    // Reading back the number would not prove that the bytes survived; drawing one full 8x8 cell
    // does.
    s->BAR(0, 0, 7, 7);  // still the user pattern
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) EXPECT_EQ(at(*s, x, y), pattern_colour(USER_PATTERN, 6, x, y));
    }
}

TEST(Mode, RefusedEntryLeavesGraphicsOff) {
    ListenerLog log;
    log.allow = false;
    auto s = std::make_unique<Surface>();
    log.watched = s.get();
    s->set_listener(&log);
    std::int16_t driver = DETECT, mode = 0;
    // The caller learns of the refusal from graphics_on, not from an exception; drawing afterwards
    // is what throws.
    EXPECT_NO_THROW(s->INITGRAPH(driver, mode, ""));
    EXPECT_FALSE(s->graphics_on());
    EXPECT_EQ(s->entries(), 0u);
    EXPECT_THROW(s->GETPIXEL(0, 0), GraphicsNotInitialized);
    s->CLOSEGRAPH();
    // With no entry there is nothing to leave, so the close adds no leaving or left message.
    EXPECT_EQ(log.calls, std::vector<std::string>{"can_enter"});
}

TEST(Mode, CloseTellsTheListenerBeforeAndAfter) {
    ListenerLog log;
    auto s = std::make_unique<Surface>();
    log.watched = s.get();
    s->set_listener(&log);
    s->CLOSEGRAPH();  // not on: nothing to tell
    std::int16_t driver = DETECT, mode = 0;
    s->INITGRAPH(driver, mode, "");
    s->CLOSEGRAPH();
    s->CLOSEGRAPH();
    // The exact list also fixes the order: the question before entry, one message before the mode
    // ends and one after it. The first and the last close add nothing.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"can_enter", "leaving:on", "left:off"}));
    EXPECT_FALSE(s->graphics_on());
}

struct Operation {
    std::string name;
    // One surface call, wrapped so that the test can run it against surfaces in different states.
    std::function<void(Surface&)> call;
};

class WhileOff : public ::testing::TestWithParam<Operation> {};

TEST_P(WhileOff, Throws) {
    auto never = std::make_unique<Surface>();
    EXPECT_THROW(GetParam().call(*never), GraphicsNotInitialized);
    // Having been in the mode once must not leave the operations usable, so a closed surface is
    // tried as well as a new one.
    auto closed = entered_surface();
    closed->CLOSEGRAPH();
    EXPECT_THROW(GetParam().call(*closed), GraphicsNotInitialized);
    // The palette and pixels are exempt: they can still be read after the close.
    EXPECT_NO_THROW(closed->shown_palette());
    EXPECT_NO_THROW(closed->pixels());
}

// The name labels the test, so a failure points at the operation that did not throw. Queries such
// as GETX are listed next to drawing calls because they too need the mode.
INSTANTIATE_TEST_SUITE_P(
    AllOperations, WhileOff,
    ::testing::Values(
        Operation{"SETCOLOR", [](Surface& s) { s.SETCOLOR(1); }},
        Operation{"GETCOLOR", [](Surface& s) { s.GETCOLOR(); }},
        Operation{"SETBKCOLOR", [](Surface& s) { s.SETBKCOLOR(1); }},
        Operation{"GETBKCOLOR", [](Surface& s) { s.GETBKCOLOR(); }},
        Operation{"SETFILLSTYLE", [](Surface& s) { s.SETFILLSTYLE(SOLIDFILL, 1); }},
        Operation{"SETFILLPATTERN", [](Surface& s) { s.SETFILLPATTERN(USER_PATTERN, 1); }},
        Operation{"GETFILLSETTINGS", [](Surface& s) { FILLSETTINGSTYPE f; s.GETFILLSETTINGS(f); }},
        Operation{"SETLINESTYLE", [](Surface& s) { s.SETLINESTYLE(SOLIDLN, 0, NORMWIDTH); }},
        Operation{"GETLINESETTINGS", [](Surface& s) { LINESETTINGSTYPE l; s.GETLINESETTINGS(l); }},
        Operation{"GETASPECTRATIO", [](Surface& s) { std::uint16_t a, b; s.GETASPECTRATIO(a, b); }},
        Operation{"PUTPIXEL", [](Surface& s) { s.PUTPIXEL(1, 1, 1); }},
        Operation{"GETPIXEL", [](Surface& s) { s.GETPIXEL(1, 1); }},
        Operation{"CIRCLE", [](Surface& s) { s.CIRCLE(100, 100, 7); }},
        Operation{"ELLIPSE", [](Surface& s) { s.ELLIPSE(100, 100, 0, 360, 7, 5); }},
        Operation{"RECTANGLE", [](Surface& s) { s.RECTANGLE(1, 1, 5, 5); }},
        Operation{"BAR", [](Surface& s) { s.BAR(0, 0, 200, 7); }},
        Operation{"LINE", [](Surface& s) { s.LINE(0, 0, 5, 5); }},
        Operation{"FLOODFILL", [](Surface& s) { s.FLOODFILL(0, 0, 2); }},
        Operation{"OUTTEXTXY", [](Surface& s) { s.OUTTEXTXY(0, 0, "1"); }},
        Operation{"MOVETO", [](Surface& s) { s.MOVETO(1, 1); }},
        Operation{"LINETO", [](Surface& s) { s.LINETO(1, 1); }},
        Operation{"GETX", [](Surface& s) { s.GETX(); }},
        Operation{"GETY", [](Surface& s) { s.GETY(); }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
