// The drive loop frame by frame: steering by the mouse buttons, the running
// count and its colour, the result screens, the verge that wears away, the
// last stage's variant and the 16-bit ceiling of the points.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "game/vorky.h"
#include "grafiikka/grafiikka.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/script.h"
#include "tests/support/surface.h"

// Every allocation of the program counted, so a test can see that the frame
// makes none.
std::atomic<long> allocations{0};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc{};
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using platform::SCREEN_WIDTH;

constexpr std::uint8_t BLUE = 1;
constexpr std::uint8_t GREEN = 2;
constexpr std::uint8_t RED = 4;
constexpr std::uint8_t BROWN = 6;

// Stage 1 from its start (200, 400) straight east meets the verge at x = 450
// on the 25th frame; a boosted frame covers two steps.
constexpr int STAGE1_STRAIGHT = 25;

// A headless host that, when asked to, keeps the graphics surface as shown at
// the first few pauses: what the player saw while the car stood still.
class WatchingHost : public platform::headless::HeadlessHost {
public:
    using HeadlessHost::HeadlessHost;
    void show(const platform::Frame& frame, platform::ShowReason reason) override {
        if (watching && reason == platform::ShowReason::Delay && frame.graphics != nullptr && pauses.size() < 3)
            pauses.push_back(frame.graphics->pixels());
        HeadlessHost::show(frame, reason);
    }
    bool watching = false;
    std::vector<std::array<std::uint8_t, SCREEN_WIDTH * platform::SCREEN_HEIGHT>> pauses;
};

struct Rig {
    explicit Rig(std::string_view script, std::int16_t processor = 300)
        : host(platform::headless::parse_script(script), transcript, {}) {
        v.PROSESSORI = processor;
    }
    // Graphics mode with stage k's track and the car at its start.
    void stage(int k) {
        g.GRAFIIKKATILAAN();
        v.draw_stage(k);
    }
    std::uint8_t pixel(int x, int y) const {
        return pc.surface.pixels()[static_cast<std::size_t>(y * SCREEN_WIDTH + x)];
    }
    std::string row(int r) const { return pc.console.screen().row_text(r); }

    std::ostringstream transcript;
    WatchingHost host;
    platform::Pc pc{host};
    grafiikka::Grafiikka g{pc};
    game::Vorky v{pc, g};
};

// The count bar as it should look: green from x 0 to 200 and y 0 to 7 with
// text in colour c, drawn on a surface of its own.
std::vector<std::uint8_t> count_bar(std::string_view text, std::uint16_t c) {
    auto s = vorky_test::entered_surface();
    s->SETFILLSTYLE(platform::SOLIDFILL, GREEN);
    s->BAR(0, 0, 200, 7);
    s->SETCOLOR(c);
    s->OUTTEXTXY(0, 0, text);
    std::vector<std::uint8_t> bar;
    for (int y = 0; y <= 7; ++y)
        for (int x = 0; x <= 200; ++x) bar.push_back(s->pixels()[static_cast<std::size_t>(y * SCREEN_WIDTH + x)]);
    return bar;
}

std::vector<std::uint8_t> shown_bar(const Rig& r) {
    std::vector<std::uint8_t> bar;
    for (int y = 0; y <= 7; ++y)
        for (int x = 0; x <= 200; ++x) bar.push_back(r.pixel(x, y));
    return bar;
}

// ------------------------------------------------------------------- the car

TEST(Car, IsABlueDiscOfRadiusSevenSeenDuringThePauseOnly) {
    // The disc as the surface draws it: a circle of radius 7 filled up to it.
    auto disc = vorky_test::entered_surface();
    disc->SETCOLOR(BLUE);
    disc->CIRCLE(100, 100, 7);
    disc->SETFILLSTYLE(platform::SOLIDFILL, BLUE);
    disc->FLOODFILL(100, 100, BLUE);
    std::vector<std::pair<int, int>> want;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (disc->GETPIXEL(x, y) == BLUE) want.emplace_back(x - 100, y - 100);
    ASSERT_EQ(want.front().second, -7);  // 15 rows from top to bottom
    ASSERT_EQ(want.back().second, 7);

    Rig r("keys \\e\n");
    r.host.watching = true;
    r.stage(1);
    r.v.PELI(BROWN);
    ASSERT_EQ(r.host.pauses.size(), 3u);
    // In the pause of frame n the car stands at (190 + 10n, 400), and the
    // screen holds no other blue pixel: the car before it was erased.
    for (int n = 1; n <= 3; ++n) {
        const auto& shown = r.host.pauses[static_cast<std::size_t>(n - 1)];
        std::vector<std::pair<int, int>> blue;
        for (int i = 0; i < SCREEN_WIDTH * platform::SCREEN_HEIGHT; ++i)
            if (shown[static_cast<std::size_t>(i)] == BLUE)
                blue.emplace_back(i % SCREEN_WIDTH - (190 + 10 * n), i / SCREEN_WIDTH - 400);
        EXPECT_EQ(blue, want) << "frame " << n;
    }
    // Once the stage is over no blue is left on the track.
    EXPECT_NE(r.pixel(200, 400), BLUE);
    EXPECT_NE(r.pixel(440, 400), BLUE);
}

TEST(Car, AFrameAllocatesNothing) {
    Rig r("mouse 1 0 0 x1000\n");
    r.stage(1);
    r.v.VIIVE = 300;
    r.v.LASKURI = 9990;  // the count grows to five digits on the way
    r.v.drive_frame(BROWN);
    const long before = allocations.load();
    for (int i = 0; i < 90; ++i) r.v.drive_frame(BROWN);
    for (int i = 0; i < 90; ++i) r.v.drive_frame5();
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_NE(r.v.VIIVE, 0);
}

// ---------------------------------------------------------------- steering

struct SteerCase {
    const char* name;
    const char* script;
    int preset_status;  // -1: as the game starts
    int points;
    std::int16_t status_after, x_after, y_after;
};

class Steering : public testing::TestWithParam<SteerCase> {};

TEST_P(Steering, ButtonsSteerAndOtherValuesOrNoMouseDriveOn) {
    const SteerCase& c = GetParam();
    Rig r(std::string(c.script) + "\nkeys \\e\n");
    if (c.preset_status >= 0) r.v.STATUS = static_cast<std::int16_t>(c.preset_status);
    r.stage(1);
    r.v.PELI(BROWN);
    EXPECT_EQ(r.v.LASKURI, c.points);
    EXPECT_EQ(r.v.STATUS, c.status_after);
    EXPECT_EQ(r.v.X, c.x_after);
    EXPECT_EQ(r.v.Y, c.y_after);
}

INSTANTIATE_TEST_SUITE_P(Stage1, Steering,
                         testing::Values(
                             // Without a mouse nothing sets STATUS: it is 0 as the game starts,
                             // and whatever it held steers every frame.
                             SteerCase{"NoMouseFromTheStart", "mouse none", -1, STAGE1_STRAIGHT, 0, 0, 0},
                             SteerCase{"NoMouseKeepsBothButtons", "mouse none", 3, 13, 3, 0, 0},
                             SteerCase{"BothButtonsBoost", "mouse 3 17 23 x99", -1, 13, 3, 17, 23},
                             SteerCase{"MiddleButtonAlone", "mouse 4 5 6 x99", -1, STAGE1_STRAIGHT, 4, 5, 6},
                             SteerCase{"LeftAndMiddle", "mouse 5 5 6 x99", -1, STAGE1_STRAIGHT, 5, 5, 6},
                             // One circle to the left, above the start, then straight on.
                             SteerCase{"OneCircleLeft", "mouse 1 0 0 x18", -1, 18 + STAGE1_STRAIGHT, 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ the count

struct CountCase {
    const char* name;
    bool last_stage;
    int before;
    const char* shown;
    std::uint16_t colour;
};

class Count : public testing::TestWithParam<CountCase> {};

TEST_P(Count, ShowsTheFramesInDecimalRedBelowFiveHundred) {
    const CountCase& c = GetParam();
    Rig r("");
    r.stage(c.last_stage ? 5 : 1);
    r.v.VIIVE = 300;
    r.v.LASKURI = static_cast<std::int16_t>(c.before);
    c.last_stage ? r.v.drive_frame5() : r.v.drive_frame(BROWN);

    EXPECT_EQ(r.v.JONO, c.shown);
    EXPECT_EQ(r.v.LASKURI, c.before + 1);
    EXPECT_EQ(r.v.VIIVE, 299);
    EXPECT_EQ(shown_bar(r), count_bar(c.shown, c.colour));
}

INSTANTIATE_TEST_SUITE_P(Frames, Count,
                         testing::Values(CountCase{"Shows499InRed", false, 499, "499", RED},
                                         CountCase{"Shows500InBlue", false, 500, "500", BLUE},
                                         CountCase{"ShowsZeroOnTheFirstFrame", false, 0, "0", RED},
                                         // The last stage shows the frame's own number, always in blue.
                                         CountCase{"LastStageShowsOneMoreInBlue", true, 41, "42", BLUE},
                                         CountCase{"LastStageFirstFrame", true, 0, "1", BLUE}),
                         [](const auto& info) { return std::string(info.param.name); });

// -------------------------------------------------------- the result screens

struct ResultCase {
    const char* name;
    bool last_stage;
    std::vector<std::string> rows;
    int cursor_row, cursor_column;
    const char* last_shown;
    std::uint16_t last_colour;
};

class Result : public testing::TestWithParam<ResultCase> {};

TEST_P(Result, ACarWhoseFirstStepEndsOnGreenScoresOne) {
    const ResultCase& c = GetParam();
    Rig r("keys \\e\n");
    r.stage(1);
    r.g.PAIKKAAN(440, 400);  // ten pixels short of the outer verge
    r.v.SUMMA = 100;
    c.last_stage ? r.v.PELI5() : r.v.PELI(BROWN);

    EXPECT_EQ(r.v.LASKURI, 1);
    EXPECT_EQ(r.v.SUMMA, 101);
    EXPECT_FALSE(r.pc.surface.graphics_on());
    ASSERT_FALSE(r.host.tones().empty());
    EXPECT_EQ(r.host.tones().back().hz, 523u);
    EXPECT_EQ(r.host.tones().back().length, 1000 * 1000);
    for (std::size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(r.row(static_cast<int>(i)), c.rows[i]) << "row " << i;
    EXPECT_EQ(r.pc.console.screen().cursor_row(), c.cursor_row);
    EXPECT_EQ(r.pc.console.screen().cursor_column(), c.cursor_column);
    // The count the track was left with.
    EXPECT_EQ(shown_bar(r), count_bar(c.last_shown, c.last_colour));
}

INSTANTIATE_TEST_SUITE_P(OnePoint, Result,
                         testing::Values(ResultCase{"Peli",
                                                    false,
                                                    {"Pisteesi: 1", "", "Hyv\x84! Melkein pohja-aika!",
                                                     "Aikasi ei kuitenkaan riit\x84 jatkoon. Paina ESC.", ""},
                                                    3,
                                                    46,
                                                    "0",
                                                    RED},
                                         ResultCase{"LastStage", true, {"Pisteesi: 1", ""}, 1, 0, "1", BLUE}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Result, FiveHundredPointsPass) {
    // 27 circles and 14 frames, 11 of them boosted, to x = 450.
    Rig r("keys \\e\nmouse 1 0 0 x486\nmouse 3 0 0 x11\n");
    r.stage(1);
    r.v.PELI(BROWN);
    EXPECT_EQ(r.v.LASKURI, 500);
    EXPECT_EQ(r.row(0), "Pisteesi: 500");
    EXPECT_EQ(r.row(1), "");
    EXPECT_EQ(r.row(2), "Hyv\x84! P\x84\x84sit jatkoon! Paina ESC.");
    EXPECT_EQ(r.pc.console.screen().cursor_row(), 2);
    EXPECT_EQ(r.pc.console.screen().cursor_column(), 32);
    EXPECT_EQ(shown_bar(r), count_bar("499", RED));
}

// ------------------------------------------------------------------ the track

TEST(Verge, WearsAwayWhereTheCarsDiscGrazedIt) {
    Rig r("keys \\e\n");
    r.stage(1);
    // The last frame on track ends at (440, 400), 1 pixel inside the outer
    // circle; its disc reaches 7 pixels further.
    const int worn[][2] = {{442, 400}, {445, 400}, {447, 400}, {443, 404}};
    for (auto [x, y] : worn) ASSERT_EQ(r.pixel(x, y), GREEN);
    r.v.PELI(BROWN);
    ASSERT_EQ(r.v.LASKURI, STAGE1_STRAIGHT);
    for (auto [x, y] : worn) EXPECT_EQ(r.pixel(x, y), BROWN) << "(" << x << ", " << y << ")";
    EXPECT_EQ(r.pixel(448, 400), GREEN);  // beyond the disc
    EXPECT_EQ(r.pixel(456, 400), GREEN);  // around the pixel that ended the stage
    EXPECT_EQ(r.pixel(300, 400), BROWN);  // the track where the car passed
    EXPECT_EQ(r.pixel(300, 410), 0);      // and where it did not
}

TEST(Verge, TheCountBarIsGreen) {
    // A bare screen with a green line at x = 10 as a backstop: a car driving
    // west along y = 4 from x = 250 stops on the bar at x = 200, drawn after
    // the first frame, well before the line.
    Rig r("keys \\e\n");
    r.g.GRAFIIKKATILAAN();
    r.pc.surface.SETCOLOR(GREEN);
    r.pc.surface.LINE(10, 0, 10, 479);
    r.g.PAIKKAAN(250, 4);
    r.g.VASEMMALLE(180);
    r.v.PELI(0);
    EXPECT_EQ(r.v.LASKURI, 5);
}

struct OffsetCase {
    bool last_stage;
    int points;
};

class LastStage : public testing::TestWithParam<OffsetCase> {};

TEST_P(LastStage, TestsThePixelDownAndToTheRightOfTheCar) {
    // From (79, 425) east on stage 5 the car reaches x = 549, one pixel
    // short of the outer rectangle: only a test one to the right sees green.
    Rig r("keys \\e\n");
    r.stage(5);
    r.g.PAIKKAAN(79, 425);
    GetParam().last_stage ? r.v.PELI5() : r.v.PELI(8);
    EXPECT_EQ(r.v.LASKURI, GetParam().points);
    // The last stage erases in dark grey.
    EXPECT_EQ(r.pixel(300, 425), 8);
}

INSTANTIATE_TEST_SUITE_P(Stage5, LastStage, testing::Values(OffsetCase{true, 47}, OffsetCase{false, 48}),
                         [](const auto& info) { return info.param.last_stage ? "Variant" : "Peli"; });

// --------------------------------------------------------- the 16-bit ceiling

struct SumCase {
    std::int16_t a, b, sum;
};

class AddPoints : public testing::TestWithParam<SumCase> {};

TEST_P(AddPoints, StopsAtTheEdgesOfSixteenBits) {
    EXPECT_EQ(game::add_points(GetParam().a, GetParam().b), GetParam().sum);
}

INSTANTIATE_TEST_SUITE_P(Sums, AddPoints,
                         testing::Values(SumCase{0, 1, 1}, SumCase{511, 504, 1015}, SumCase{32766, 1, 32767},
                                         SumCase{32767, 1, 32767}, SumCase{30000, 5000, 32767},
                                         SumCase{32767, 32767, 32767}, SumCase{-5, 3, -2},
                                         SumCase{-32768, -1, -32768}));

TEST(Ceiling, ADriveOfMoreThan32767FramesStopsCountingThere) {
    // 1833 circles on the ring (32994 frames), then straight into the verge.
    Rig r("keys \\e\nmouse 1 0 0 x32994\n");
    r.stage(1);
    r.v.SUMMA = 20000;
    r.v.PELI(BROWN);
    EXPECT_EQ(r.host.mouse_reads(), 32994u + STAGE1_STRAIGHT);
    EXPECT_EQ(r.v.LASKURI, 32767);
    EXPECT_EQ(r.v.JONO, "32767");
    EXPECT_EQ(r.v.SUMMA, 32767);
    EXPECT_EQ(r.row(0), "Pisteesi: 32767");
    EXPECT_EQ(shown_bar(r), count_bar("32767", BLUE));
}

}  // namespace
