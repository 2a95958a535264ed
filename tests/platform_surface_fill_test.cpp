// The graphics surface's fills: closed outlines hold them, and a fill paints
// exactly the region it reaches.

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
#include "platform/flood_fill.h"
#include "platform/font.h"
#include "tests/support/outline.h"
#include "tests/support/surface.h"

using namespace platform;
using namespace vorky_test;

namespace {

// ---- Closed outlines hold a fill --------------------------------------------

class OutlineHoldsFill : public ::testing::TestWithParam<Outline> {};

// classify gives the expected side of each pixel, and the drawn outline and fill are held against
// it. Outline 2, fill 5 and ground 0 are three different colours, so a gap in the outline shows as
// a leak and not as a stray border pixel.
TEST_P(OutlineHoldsFill, InsideFillStaysInside) {
    const Outline& o = GetParam();
    const auto where = classify(o);
    auto s = entered_surface();
    s->SETCOLOR(2);
    o.draw(*s);
    for (const auto& [x, y] : o.on_outline) {
        // Shapes that reach over the edges have outline points off the surface, which cannot be
        // looked up.
        if (x >= 0 && x < W && y >= 0 && y < H) {
            EXPECT_EQ(at(*s, x, y), 2) << "outline misses (" << x << "," << y << ")";
        }
    }
    s->SETFILLSTYLE(SOLIDFILL, 5);
    s->FLOODFILL(o.seed_x, o.seed_y, 2);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const int p = at(*s, x, y);
            switch (where[y * W + x]) {
                case Where::Inside: ASSERT_EQ(p, 5) << "inside (" << x << "," << y << ")"; break;
                case Where::Outside: ASSERT_EQ(p, 0) << "leak at (" << x << "," << y << ")"; break;
                // Next to the outline, rounding decides which side a pixel falls on, so ground,
                // outline and fill are all accepted there.
                case Where::Edge: ASSERT_TRUE(p == 0 || p == 2 || p == 5) << "(" << x << "," << y << ")"; break;
            }
        }
    }
}

// The same outlines, filled from the other side and in the border's own colour. Inside pixels must
// still be 0, so a leak inwards shows even though fill and outline can't be told apart; edge
// pixels are not checked.
TEST_P(OutlineHoldsFill, OutsideFillStaysOutside) {
    const Outline& o = GetParam();
    const auto where = classify(o);
    auto s = entered_surface();
    s->SETCOLOR(2);
    o.draw(*s);
    s->SETFILLSTYLE(SOLIDFILL, 2);  // the verge: fill and border both green
    s->FLOODFILL(o.outer_x, o.outer_y, 2);
    // An outside the screen's edges cut in pieces is filled piece by piece.
    if (!o.outside_connected) {
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                // Since the fill paints 2, one call clears all the zeros of its piece, and the
                // scan starts another fill just where a piece is still untouched. Asking for
                // Outside keeps a fill from being started within the shape.
                if (where[y * W + x] == Where::Outside && at(*s, x, y) == 0) s->FLOODFILL(x, y, 2);
            }
        }
    }
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const Where w = where[y * W + x];
            if (w == Where::Inside) {
                ASSERT_EQ(at(*s, x, y), 0) << "leak at (" << x << "," << y << ")";
            } else if (w == Where::Outside) {
                ASSERT_EQ(at(*s, x, y), 2) << "(" << x << "," << y << ")";
            }
        }
    }
}

// The circle of radius 225 touches the top row exactly, as 225 - 225 = 0. The one of radius 300
// would span rows -75 to 525 and is cut at both ends. One rectangle is given with its corners in
// reverse order.
INSTANTIATE_TEST_SUITE_P(Shapes, OutlineHoldsFill,
                         ::testing::Values(circle(300, 225, 7), circle(300, 225, 100), circle(300, 225, 225),
                                           cut_by_edges(circle(300, 225, 300)),  // off the top and the bottom
                                           circle(3, 3, 1), ellipse(325, 225, 300, 200), ellipse(325, 225, 200, 100),
                                           ellipse(320, 240, 310, 3), ellipse(320, 240, 4, 230),
                                           ellipse(600, 60, 150, 120), rectangle(50, 50, 550, 450),
                                           rectangle(500, 400, 100, 100),
                                           outer_seed(rectangle(-20, 300, 200, 600), W - 1, H - 1),
                                           triangle("stage_outer", {50, 450, 550, 450, 300, 17}),
                                           triangle("stage_inner", {225, 325, 375, 325, 300, 195}),
                                           triangle("steep", {560, 470, 630, 10, 636, 470})),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // A test name may hold only letters, digits and underscores, so a -20
                             // in a shape's name becomes m20.
                             std::replace(name.begin(), name.end(), '-', 'm');
                             return name;
                         });

// ---- The region a fill reaches ------------------------------------------------

struct FillCase {
    std::string name;
    std::function<void(Surface&)> board;
    int seed_x, seed_y;
    // Only the low four bits count, as reference_fill masks them off.
    std::uint16_t border;
    std::uint16_t pattern;  // a standard pattern or USERFILL
    std::uint16_t colour;
};

// The 4-connected region of the seed without a border pixel, found one pixel
// at a time, and the picture painting it should give.
Pixels reference_fill(const Pixels& before, const FillCase& c) {
    Pixels after = before;
    const std::uint8_t border = c.border & 15;
    // A seed off the surface paints nothing, so the picture is expected back unchanged.
    if (c.seed_x < 0 || c.seed_x >= W || c.seed_y < 0 || c.seed_y >= H) return after;
    std::vector<bool> seen(W * H, false);
    std::deque<std::pair<int, int>> queue{{c.seed_x, c.seed_y}};
    const Pattern& p = c.pattern == USERFILL ? USER_PATTERN : STANDARD_FILLS[c.pattern];
    while (!queue.empty()) {
        const auto [x, y] = queue.front();
        queue.pop_front();
        // Neighbours are queued without a check and sorted out here, when they are taken. A pixel
        // may be queued up to four times by its neighbours; seen lets it count once.
        if (x < 0 || x >= W || y < 0 || y >= H) continue;
        const int i = y * W + x;
        // Looks at the picture as it was, so what is painted can't alter the region. Only the
        // border colour stops the fill: a pixel that already has the fill colour belongs to the
        // region like any other.
        if (seen[i] || before[i] == border) continue;
        seen[i] = true;
        after[i] = pattern_colour(p, static_cast<std::uint8_t>(c.colour), x, y);
        // No diagonal neighbours, so a border line whose pixels touch just at their corners still
        // holds the fill.
        queue.insert(queue.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
    }
    return after;
}

// Random walls of one colour; the floor between them is 0 or, when mixed,
// any other colour. The seed pixel is kept clear.
void noise(Surface& s, unsigned seed, double density, std::uint16_t wall, bool mixed_floor, int sx, int sy) {
    // The generator is seeded from the argument, so a failing board can be drawn again.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const auto floor = static_cast<std::uint16_t>(mixed_floor ? rng() % 16 : 0);
            // A random floor that happens to match the wall becomes 0, so that the density alone
            // decides how many walls there are.
            s.PUTPIXEL(x, y, u(rng) < density ? wall : floor == wall ? 0 : floor);
        }
    }
    s.PUTPIXEL(sx, sy, 0);
}

void boxed(Surface& s, std::uint16_t border) {
    s.SETCOLOR(border);
    // Leaves the inside at columns 101 to 399 and rows 81 to 299, the numbers the cases below use
    // for bars that fill it exactly.
    s.RECTANGLE(100, 80, 400, 300);
}

// Vertical walls, open alternately at the top and the bottom: the fill has
// to turn back up and down through every gap.
void serpentine(Surface& s) {
    s.SETCOLOR(2);
    s.RECTANGLE(10, 10, 630, 470);
    for (int x = 30; x < 620; x += 20) {
        // At x = 30 the quotient is 1, so the wall hangs from the top and leaves a gap in rows 451
        // to 469. At x = 50 it is 2, and the wall stands on the bottom with its gap above row 30.
        const bool open_top = (x / 20) % 2 == 0;
        s.LINE(x, open_top ? 30 : 10, x, open_top ? 470 : 450);
    }
}

class FillReaches : public ::testing::TestWithParam<FillCase> {};

// Compares the whole surface with reference_fill, run on a copy taken before the fill, so paint
// outside the region counts as wrong just like a missed pixel inside it.
TEST_P(FillReaches, PaintsExactlyTheRegion) {
    const FillCase& c = GetParam();
    auto s = entered_surface();
    c.board(*s);
    const Pixels before = s->pixels();
    if (c.pattern == USERFILL) {
        s->SETFILLPATTERN(USER_PATTERN, c.colour);
    } else {
        s->SETFILLSTYLE(c.pattern, c.colour);
    }
    s->FLOODFILL(c.seed_x, c.seed_y, c.border);
    const Pixels expected = reference_fill(before, c);
    int wrong = 0;
    for (int i = 0; i < W * H; ++i) {
        // All wrong pixels are counted but just the first five are reported, so a fill gone wrong
        // doesn't bury the log under hundreds of thousands of lines.
        if (s->pixels()[i] != expected[i] && ++wrong <= 5) {
            ADD_FAILURE() << "at (" << i % W << "," << i / W << ") got " << int(s->pixels()[i]) << " want "
                          << int(expected[i]);
        }
    }
    EXPECT_EQ(wrong, 0);
}

// Seeds on the border or off the surface must change nothing. The others vary what the region
// holds and how it is shaped, from an open screen to winding corridors and random walls.
const std::vector<FillCase> REGIONS = {
    FillCase{"seed_on_border", [](Surface& s) { boxed(s, 2); }, 100, 150, 2, SOLIDFILL, 5},
    FillCase{"seed_left_of_surface", [](Surface&) {}, -1, 10, 2, SOLIDFILL, 5},
    FillCase{"seed_below_surface", [](Surface&) {}, 10, H, 2, SOLIDFILL, 5},
    FillCase{"fill_colour_is_border_colour", [](Surface& s) { boxed(s, 2); }, 200, 200, 2, SOLIDFILL, 2},
    FillCase{"fill_colour_differs_from_border", [](Surface& s) { boxed(s, 6); }, 0, 0, 6, SOLIDFILL, 2},
    FillCase{"hatch_over_mixed_content",
             [](Surface& s) {
                 boxed(s, 2);
                 s.SETFILLSTYLE(INTERLEAVEFILL, 3);
                 s.BAR(101, 81, 399, 200);
             },
             250, 150, 2, HATCHFILL, 4},
    FillCase{"region_already_fill_colour_with_pattern",
             [](Surface& s) {
                 // The region already has the fill colour. A fill that took this colour as the
                 // mark of a finished pixel would stop at once and leave the hatch unpainted.
                 boxed(s, 2);
                 s.SETFILLSTYLE(SOLIDFILL, 5);
                 s.BAR(101, 81, 399, 299);
             },
             250, 150, 2, HATCHFILL, 5},
    FillCase{"empty_fill_paints_zero",
             [](Surface& s) {
                 s.SETFILLSTYLE(SOLIDFILL, 9);
                 s.BAR(0, 0, W - 1, H - 1);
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
    FillCase{"noise_dense", [](Surface& s) { noise(s, 3, 0.45, 1, true, 300, 200); }, 300, 200, 1, WIDEDOTFILL, 1}};

INSTANTIATE_TEST_SUITE_P(Regions, FillReaches, ::testing::ValuesIn(REGIONS),
                         [](const auto& info) { return info.param.name; });

TEST(Fill, MarksAreClearedBetweenFills) {
    // A second fill of a region the first one painted must paint it again.
    auto s = entered_surface();
    boxed(*s, 2);
    s->SETFILLSTYLE(SOLIDFILL, 5);
    s->FLOODFILL(200, 200, 2);
    s->SETFILLSTYLE(SOLIDFILL, 6);
    s->FLOODFILL(200, 200, 2);
    s->SETFILLSTYLE(SOLIDFILL, 7);
    // The third fill runs around the box from outside. The inside must keep its 6 in both far
    // corners, and 7 must reach the opposite corner of the screen.
    s->FLOODFILL(0, 0, 2);
    EXPECT_EQ(at(*s, 101, 81), 6);
    EXPECT_EQ(at(*s, 399, 299), 6);
    EXPECT_EQ(at(*s, 0, 0), 7);
    EXPECT_EQ(at(*s, 639, 479), 7);
}

// ---- Each way of looking at the pixels ------------------------------------------

// The fill as the machine's every set of lanes does it, beside the reference:
// the regions above and boards of random walls, floors and patterns.
struct LanesCase {
    FillLanes lanes;
    FillCase fill;
};

std::vector<LanesCase> lanes_cases() {
    std::vector<FillCase> fills;
    // The two cases with a seed off the surface are left out, as FillLanesReach hands its seed
    // straight to FloodFill::fill.
    for (const FillCase& c : REGIONS)
        if (c.seed_x >= 0 && c.seed_x < W && c.seed_y >= 0 && c.seed_y < H) fills.push_back(c);
    // The seed is fixed and the boards are made once, before they are paired with the lanes, so
    // each set of lanes gets the same ones. An added or moved draw from rng changes the boards
    // after it.
    std::mt19937 rng(20);
    const std::uint16_t patterns[] = {SOLIDFILL, HATCHFILL, EMPTYFILL, LTSLASHFILL, USERFILL};
    for (int i = 0; i < 12; ++i) {
        const auto wall = static_cast<std::uint16_t>(rng() % 16);
        // Runs from 0.1 to 0.42 for i up to 8, then starts over at 0.1 for i = 9.
        const double density = 0.1 + 0.04 * (i % 9);
        const bool mixed = i % 2 == 1;
        const int sx = static_cast<int>(rng() % W), sy = static_cast<int>(rng() % H);
        const auto pattern = patterns[i % 5];
        // Every third board is filled in the colour of its own walls, where painted pixels and
        // border can't be told apart by colour.
        const auto colour = static_cast<std::uint16_t>(i % 3 == 0 ? wall : rng() % 16);
        const unsigned seed = rng();
        fills.push_back({"random_" + std::to_string(i),
                         [=](Surface& s) { noise(s, seed, density, wall, mixed, sx, sy); }, sx, sy, wall, pattern,
                         colour});
    }
    std::vector<LanesCase> cases;
    for (const FillLanes lanes : FloodFill::lanes_here())
        for (const FillCase& c : fills) cases.push_back({lanes, c});
    return cases;
}

class FillLanesReach : public ::testing::TestWithParam<LanesCase> {};

// Uses FloodFill directly, since use() chooses the lanes. The surface serves just to draw the
// board; the fill works on a copy of its pixels.
TEST_P(FillLanesReach, PaintsExactlyTheRegion) {
    const FillCase& c = GetParam().fill;
    auto s = entered_surface();
    c.board(*s);
    const Pixels before = s->pixels();
    Pixels after = before;
    FloodFill fill;
    fill.use(GetParam().lanes);
    const Pattern& p = c.pattern == USERFILL ? USER_PATTERN : STANDARD_FILLS[c.pattern];
    // Twice, as a fill done before must not stop the next one.
    for (int round = 0; round < 2; ++round) {
        // The picture goes back to the board for each round while the FloodFill object stays the
        // same. The comparison after the loop sees the second round, so marks left over from the
        // first would show as unpainted pixels.
        after = before;
        fill.fill(after.data(), c.seed_x, c.seed_y, static_cast<std::uint8_t>(c.border & 15), p,
                  static_cast<std::uint8_t>(c.colour & 15));
    }
    const Pixels expected = reference_fill(before, c);
    int wrong = 0;
    for (int i = 0; i < W * H; ++i) {
        if (after[i] != expected[i] && ++wrong <= 5) {
            ADD_FAILURE() << "at (" << i % W << "," << i / W << ") got " << int(after[i]) << " want "
                          << int(expected[i]);
        }
    }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Lanes, FillLanesReach, ::testing::ValuesIn(lanes_cases()),
                         [](const auto& info) { return lanes_name(info.param.lanes) + "_" + info.param.fill.name; });

// The list must start with the base lanes, so the tests above have at least that one set to run on
// any machine.
TEST(FillLanes, EveryMachineHasTheBaseOnes) {
    ASSERT_FALSE(FloodFill::lanes_here().empty());
    EXPECT_EQ(FloodFill::lanes_here().front(), FillLanes::base);
}

}  // namespace
