// The five tracks as drawn, the drives along them, the countdowns, the pace
// of a stage on the virtual clock, the gate between stages and whole runs.

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "game/vorky.h"
#include "grafiikka/grafiikka.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/script.h"
#include "tests/support/run_headless.h"

namespace {

using platform::headless::HeadlessHost;
using platform::headless::parse_script;

constexpr std::uint8_t GREEN = 2;

// ------------------------------------------------------ the tracks' geometry

// Where a pixel lies on a track as the geometry describes it: on the green
// verge, on the track, or too close to a boundary to say.
enum class Ground { Verge, Track, Unsure };

double circle_outside(double x, double y, double cx, double cy, double r) { return std::hypot(x - cx, y - cy) - r; }

// Distance outside an ellipse (negative inside), to first order.
double ellipse_outside(double x, double y, double cx, double cy, double a, double b) {
    double dx = x - cx, dy = y - cy;
    double f = (dx * dx) / (a * a) + (dy * dy) / (b * b) - 1;
    double grad = std::hypot(2 * dx / (a * a), 2 * dy / (b * b));
    return grad == 0 ? -b : f / grad;
}

struct Point {
    double x, y;
};
using Triangle = std::array<Point, 3>;

// The triangles of stage 3 as the turtle draws them, corners in pixels.
constexpr Triangle OUTER{{{50, 450}, {550, 450}, {300, 17}}};
constexpr Triangle INNER{{{225, 325}, {375, 325}, {300, 195}}};

bool inside(const Triangle& t, double x, double y) {
    int sign = 0;
    for (int i = 0; i < 3; ++i) {
        const Point& a = t[i];
        const Point& b = t[(i + 1) % 3];
        double cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        int s = cross > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return true;
}

double distance_to_sides(const Triangle& t, double x, double y) {
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const Point& a = t[i];
        const Point& b = t[(i + 1) % 3];
        double vx = b.x - a.x, vy = b.y - a.y;
        double u = std::clamp(((x - a.x) * vx + (y - a.y) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
        best = std::min(best, std::hypot(x - a.x - u * vx, y - a.y - u * vy));
    }
    return best;
}

// The ground at pixel (x, y) of stage k; within margin of a boundary it is
// Unsure, except on stage 5 whose rectangles are exact.
Ground ground(int k, int px, int py, double margin) {
    const double x = px, y = py;
    auto decide = [margin](bool verge, std::initializer_list<double> boundaries) {
        for (double d : boundaries)
            if (std::abs(d) < margin) return Ground::Unsure;
        return verge ? Ground::Verge : Ground::Track;
    };
    switch (k) {
        case 1: {
            double outer = circle_outside(x, y, 300, 225, 225), inner = circle_outside(x, y, 300, 225, 100);
            return decide(outer > 0 || inner < 0, {outer, inner});
        }
        case 2: {
            double outer = ellipse_outside(x, y, 325, 225, 300, 200), inner = ellipse_outside(x, y, 325, 225, 200, 100);
            return decide(outer > 0 || inner < 0, {outer, inner});
        }
        case 3:
            return decide(!inside(OUTER, x, y) || inside(INNER, x, y),
                          {distance_to_sides(OUTER, x, y), distance_to_sides(INNER, x, y)});
        case 4: {
            double a = circle_outside(x, y, 150, 225, 140), b = circle_outside(x, y, 425, 225, 160);
            double hole_a = circle_outside(x, y, 150, 225, 35), hole_b = circle_outside(x, y, 425, 225, 40);
            return decide((a > 0 && b > 0) || hole_a < 0 || hole_b < 0, {a, b, hole_a, hole_b});
        }
        case 5: {
            bool outside_outer = px <= 50 || px >= 550 || py <= 50 || py >= 450;
            bool inside_inner = px >= 100 && px <= 500 && py >= 100 && py <= 400;
            return outside_outer || inside_inner ? Ground::Verge : Ground::Track;
        }
    }
    return Ground::Unsure;
}

struct StageCase {
    int k;
    int start_x, start_y;
    std::uint16_t background;
};

const std::vector<StageCase> STAGES{
    {1, 200, 400, 6}, {2, 200, 350, 8}, {3, 125, 375, 6}, {4, 100, 300, 6}, {5, 75, 425, 8},
};

// Frames from stage k's start straight east until the tested pixel is green,
// by the geometry alone.
int straight_frames(int k, int start_x, int start_y) {
    const int offset = k == 5 ? 1 : 0;  // stage 5 tests down and to the right of the car
    for (int frames = 1; frames < 64; ++frames) {
        Ground g = ground(k, start_x + 10 * frames + offset, start_y + offset, 0.5);
        EXPECT_NE(g, Ground::Unsure) << "stage " << k << " frame " << frames;
        if (g == Ground::Verge) return frames;
    }
    return -1;
}

// The pixels where each outline crosses its shape's axes (x, y), and the
// direction (dx, dy) across the outline there.
struct Rim {
    int x, y, dx, dy;
};

void add_axis_rims(std::vector<Rim>& rims, int cx, int cy, int rx, int ry) {
    rims.insert(rims.end(), {{cx + rx, cy, 1, 0}, {cx - rx, cy, 1, 0}, {cx, cy + ry, 0, 1}, {cx, cy - ry, 0, 1}});
}

std::vector<Rim> stage_rims(int k) {
    std::vector<Rim> rims;
    switch (k) {
        case 1:
            add_axis_rims(rims, 300, 225, 225, 225);
            add_axis_rims(rims, 300, 225, 100, 100);
            break;
        case 2:
            add_axis_rims(rims, 325, 225, 300, 200);
            add_axis_rims(rims, 325, 225, 200, 100);
            break;
        case 3:  // the bases' midpoints and the apexes
            rims = {{300, 450, 0, 1}, {300, 325, 0, 1}, {300, 17, 0, 1}, {300, 195, 0, 1}};
            break;
        case 4:
            add_axis_rims(rims, 150, 225, 140, 140);
            add_axis_rims(rims, 425, 225, 160, 160);
            add_axis_rims(rims, 150, 225, 35, 35);
            add_axis_rims(rims, 425, 225, 40, 40);
            break;
        case 5:
            add_axis_rims(rims, 300, 250, 250, 200);
            add_axis_rims(rims, 300, 250, 200, 150);
            break;
    }
    return rims;
}

// ------------------------------------------------------------------ the rig

// The game on a headless host that also keeps each text screen shown during
// a pause in text mode (the countdown's), as its first three rows.
class WatchingHost : public HeadlessHost {
public:
    using HeadlessHost::HeadlessHost;
    void show(const platform::Frame& frame, platform::ShowReason reason) override {
        if (reason == platform::ShowReason::Delay && frame.graphics == nullptr)
            text_pauses.push_back({frame.text->row_text(0), frame.text->row_text(1), frame.text->row_text(2)});
        HeadlessHost::show(frame, reason);
    }
    std::vector<std::array<std::string, 3>> text_pauses;
};

struct Rig {
    explicit Rig(std::string_view script, std::int16_t processor = 300) : host(parse_script(script), transcript, {}) {
        v.PROSESSORI = processor;
    }
    std::ostringstream transcript;
    WatchingHost host;
    platform::Pc pc{host};
    grafiikka::Grafiikka g{pc};
    game::Vorky v{pc, g};
};

// Delay units on the virtual clock.
std::int64_t units(platform::Micros t) { return t / 1000; }

// The pauses of a stage's frames: PROSESSORI, one less each frame, at least 1.
std::int64_t frame_pauses(int processor, int frames) {
    std::int64_t sum = 0;
    for (int k = 1; k <= frames; ++k) sum += std::max(processor - k + 1, 1);
    return sum;
}

// A whole stage on the clock: four tones and four pauses, the frames, the end tone.
std::int64_t stage_time(int processor, int countdown_pause, int frames) {
    return 4 * (4000 + countdown_pause) + frame_pauses(processor, frames) + 1000;
}

// ------------------------------------------------------------ tracks as drawn

class Track : public testing::TestWithParam<StageCase> {};

TEST_P(Track, VergeAndTrackLieWhereTheGeometrySays) {
    const StageCase& stage = GetParam();
    Rig r("");
    r.g.GRAFIIKKATILAAN();
    r.v.draw_stage(stage.k);

    int checked = 0, wrong = 0;
    for (int y = 0; y < platform::SCREEN_HEIGHT; y += 3)
        for (int x = 0; x < platform::SCREEN_WIDTH; x += 3) {
            Ground expected = ground(stage.k, x, y, 1.5);
            if (expected == Ground::Unsure) continue;
            ++checked;
            // The track is untouched background: stored index 0.
            std::uint16_t want = expected == Ground::Verge ? GREEN : 0;
            std::uint16_t got = r.pc.surface.GETPIXEL(x, y);
            if (got != want && ++wrong <= 5)
                ADD_FAILURE() << "stage " << stage.k << " (" << x << ", " << y << ") is " << got;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(checked, 30000);
    EXPECT_EQ(r.pc.surface.GETBKCOLOR(), stage.background);
}

TEST_P(Track, TheCarStartsOnTrackHeadingEastWithTheTrackAroundIt) {
    const StageCase& stage = GetParam();
    Rig r("");
    r.g.GRAFIIKKATILAAN();
    r.v.draw_stage(stage.k);

    EXPECT_EQ(r.pc.surface.GETX(), stage.start_x);
    EXPECT_EQ(r.pc.surface.GETY(), stage.start_y);
    EXPECT_NEAR(std::cos(r.g._KONNAK), 1.0, 1e-12);
    // The car's whole disc fits on the track at the start.
    for (int dy = -8; dy <= 8; ++dy)
        for (int dx = -8; dx <= 8; ++dx)
            if (dx * dx + dy * dy <= 64) {
                ASSERT_EQ(r.pc.surface.GETPIXEL(stage.start_x + dx, stage.start_y + dy), 0);
            }
}

TEST_P(Track, OutlinesLieExactlyOnTheirRadiiAndSides) {
    // The outline pixel itself is green (brown on stage 4, whose lines are
    // track); one pixel either side of it is whatever the geometry says.
    const StageCase& stage = GetParam();
    Rig r("");
    r.g.GRAFIIKKATILAAN();
    r.v.draw_stage(stage.k);
    const std::uint16_t outline = stage.k == 4 ? 6 : GREEN;
    auto on_screen = [](int x, int y) {
        return x >= 0 && x < platform::SCREEN_WIDTH && y >= 0 && y < platform::SCREEN_HEIGHT;
    };
    for (const Rim& rim : stage_rims(stage.k)) {
        EXPECT_EQ(r.pc.surface.GETPIXEL(rim.x, rim.y), outline) << "outline at (" << rim.x << ", " << rim.y << ")";
        for (int side : {-1, 1}) {
            const int x = rim.x + side * rim.dx, y = rim.y + side * rim.dy;
            if (!on_screen(x, y)) continue;
            const std::uint16_t want = ground(stage.k, x, y, 0) == Ground::Verge ? GREEN : 0;
            EXPECT_EQ(r.pc.surface.GETPIXEL(x, y), want) << "beside the outline at (" << x << ", " << y << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, Track, testing::ValuesIn(STAGES),
                         [](const auto& info) { return "Stage" + std::to_string(info.param.k); });

TEST(TriangleTrack, CornersSitWhereTheTurtleTurnedAndTheHeadingEndsAtSevenHundredTwentyDegrees) {
    Rig r("");
    r.g.GRAFIIKKATILAAN();
    r.v.draw_stage(3);
    struct Probe {
        int x, y;
        std::uint16_t want;
    };
    const Probe probes[] = {
        {300, 17, GREEN},  {300, 15, GREEN}, {300, 19, 0},  // outer apex, drawn at 17 although the turtle is at 16.987
        {50, 450, GREEN},  {52, 448, 0},                    // bottom left
        {550, 450, GREEN}, {548, 448, 0},                   // bottom right
        {300, 195, GREEN}, {300, 193, 0},    {300, 198, GREEN},  // inner apex
        {225, 325, GREEN}, {224, 325, 0},    {227, 324, GREEN},  // inner bottom left
        {375, 325, GREEN}, {376, 325, 0},    {373, 324, GREEN},  // inner bottom right
        {137, 387, 0},                                           // no line from the outer start to the inner one
    };
    for (const Probe& p : probes)
        EXPECT_EQ(r.pc.surface.GETPIXEL(p.x, p.y), p.want) << "(" << p.x << ", " << p.y << ")";
    EXPECT_NEAR(r.g._KONNAK, 4 * std::numbers::pi, 1e-9);
}

TEST(TwoDiscTrack, ItsCirclesAreBrownTrackEvenWhereTheyCrossTheOverlap) {
    // The arc of each disc inside the other, and the rims of the holes.
    Rig r("keys \\e\n");
    r.g.GRAFIIKKATILAAN();
    r.v.draw_stage(4);
    EXPECT_EQ(r.pc.surface.GETPIXEL(290, 225), 6);  // the first disc's arc inside the second
    EXPECT_EQ(r.pc.surface.GETPIXEL(265, 225), 6);  // the second disc's arc inside the first
    EXPECT_EQ(r.pc.surface.GETPIXEL(185, 225), 6);  // the first hole's rim
    EXPECT_EQ(r.pc.surface.GETPIXEL(184, 225), GREEN);
    EXPECT_EQ(r.pc.surface.GETPIXEL(186, 225), 0);

    // From (200, 225) east the car crosses both arcs, its tested pixel
    // landing on one of them at x = 290, and stops in the second hole, whose
    // rim is at x = 385.
    r.g.PAIKKAAN(200, 225);
    r.v.PELI(6);
    EXPECT_EQ(r.v.LASKURI, 19);
}

// -------------------------------------------------------------- the drives

class StraightDrive : public testing::TestWithParam<StageCase> {};

TEST_P(StraightDrive, ScoresTheFramesUntilTheTestedPixelIsGreen) {
    const StageCase& stage = GetParam();
    const int expected = straight_frames(stage.k, stage.start_x, stage.start_y);
    Rig r("keys \\e\n");
    r.g.GRAFIIKKATILAAN();
    r.v.draw_stage(stage.k);
    stage.k == 5 ? r.v.PELI5() : r.v.PELI(stage.background);
    EXPECT_EQ(r.v.LASKURI, expected);
    EXPECT_EQ(r.v.SUMMA, expected);
    EXPECT_EQ(r.host.mouse_reads(), static_cast<std::size_t>(expected));
}

INSTANTIATE_TEST_SUITE_P(Stages, StraightDrive, testing::ValuesIn(STAGES),
                         [](const auto& info) { return "Stage" + std::to_string(info.param.k); });

// ------------------------------------------------- countdown, pace and gate

// Stage 1 passed by circling left 27 times above the start (486 frames) and
// then driving straight on (25 frames); stage 2 straight ahead, too short.
constexpr const char* PASS_ONE_FAIL_TWO = "keys \\e\\e\nmouse 1 0 0 x486\nmouse 0 0 0 x25\n";
constexpr int STAGE1_POINTS = 486 + 25;
constexpr int STAGE2_POINTS = 36;

class Pace : public testing::TestWithParam<int> {};

TEST_P(Pace, AStageTakesItsCountdownItsShrinkingPausesAndTheEndTone) {
    const int processor = GetParam();
    Rig r(PASS_ONE_FAIL_TWO, static_cast<std::int16_t>(processor));
    r.v.special_stages();
    ASSERT_EQ(r.v.LASKURI, STAGE2_POINTS);

    // Stage 2 pauses 1000 after each tone whatever the processor.
    const std::int64_t stage1 = stage_time(processor, processor, STAGE1_POINTS);
    const std::int64_t stage2 = stage_time(processor, 1000, STAGE2_POINTS);
    EXPECT_EQ(units(r.host.now()), stage1 + stage2);

    // The tones one by one: where each begins and how long it sounds.
    struct Expected {
        unsigned hz;
        std::int64_t start, length;
    };
    std::vector<Expected> expected;
    std::int64_t t = 0;
    for (auto [pause, frames] : {std::pair{processor, STAGE1_POINTS}, std::pair{1000, STAGE2_POINTS}}) {
        for (unsigned hz : {262u, 262u, 262u, 392u}) {
            expected.push_back({hz, t, 4000});
            t += 4000 + pause;
        }
        t += frame_pauses(processor, frames);
        expected.push_back({523, t, 1000});
        t += 1000;
    }
    const auto& tones = r.host.tones();
    ASSERT_EQ(tones.size(), expected.size());
    for (std::size_t i = 0; i < tones.size(); ++i) {
        EXPECT_EQ(tones[i].hz, expected[i].hz) << "tone " << i;
        EXPECT_EQ(units(tones[i].start), expected[i].start) << "tone " << i;
        EXPECT_EQ(units(tones[i].length), expected[i].length) << "tone " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(ProcessorClasses, Pace, testing::Values(300, 600, 1000));

struct GateCase {
    const char* script;
    int points;
    unsigned stages_driven;
    const char* judgement;
};

class Gate : public testing::TestWithParam<GateCase> {};

TEST_P(Gate, FiveHundredGoesOnAndFourNinetyNineEndsTheRun) {
    const GateCase& c = GetParam();
    Rig r(c.script);
    r.v.special_stages();
    EXPECT_EQ(r.pc.surface.entries(), c.stages_driven);
    const int total = c.points + (c.stages_driven == 2 ? STAGE2_POINTS : 0);
    EXPECT_EQ(r.v.SUMMA, total);

    // Stage 1's result screen as the player saw it while the game waited for Esc.
    const std::string transcript = r.transcript.str();
    EXPECT_NE(transcript.find("|Pisteesi: " + std::to_string(c.points) + "\n|\n" + c.judgement + "\n"),
              std::string::npos)
        << transcript;
}

// After the circles, boosted frames (both buttons) cover 20 pixels each: 11
// of them and 3 plain ones reach x = 450 in 14 frames, 12 and 1 in 13.
INSTANTIATE_TEST_SUITE_P(
    Stage1, Gate,
    testing::Values(GateCase{"keys \\e\\e\nmouse 1 0 0 x486\nmouse 3 0 0 x11\nmouse 0 0 0 x3\n", 500, 2,
                             "|Hyvä! Pääsit jatkoon! Paina ESC."},
                    GateCase{"keys \\e\\e\nmouse 1 0 0 x486\nmouse 3 0 0 x12\nmouse 0 0 0 x1\n", 499, 1,
                             "|Hyvä! Melkein pohja-aika!\n|Aikasi ei kuitenkaan riitä jatkoon. Paina ESC."}),
    [](const auto& info) { return "Points" + std::to_string(info.param.points); });

TEST(Countdown, LahtoWritesItsStepsOnOneLineWithTonesAndPausesThenEntersGraphics) {
    Rig r("", 600);
    r.v.LAHTO();
    EXPECT_EQ(r.pc.console.screen().row_text(0), "3..2..1..AJA!!");
    EXPECT_EQ(r.pc.console.screen().cursor_row(), 0);
    EXPECT_EQ(units(r.host.now()), 4 * (4000 + 600));
    EXPECT_TRUE(r.pc.surface.graphics_on());
    EXPECT_EQ(r.g._KONNAX, 300);
    EXPECT_EQ(r.g._KONNAY, 200);
}

// --------------------------------------------------------------- whole runs

// Each stage passed by circles inserted into its straight drive: a circle of
// 18 frames brings the car back where it began, heading east, so it adds 18
// frames to the straight drive's count.
//   stage 1: 27 circles left at the start;
//   stage 2: 12 frames east, 26 circles right (below the line), 24 frames on;
//   stage 3: 26 circles right at the start;
//   stage 4: 11 frames east, 27 circles left, 6 frames on;
//   stage 5: straight ahead.
constexpr const char* FIVE_STAGES =
    "keys \\e\\e\\e\\e\\e\n"
    "mouse 1 0 0 x486\nmouse 0 0 0 x25\n"
    "mouse 0 0 0 x12\nmouse 2 0 0 x468\nmouse 0 0 0 x24\n"
    "mouse 2 0 0 x468\nmouse 0 0 0 x39\n"
    "mouse 0 0 0 x11\nmouse 1 0 0 x486\nmouse 0 0 0 x6\n"
    "mouse 0 0 0 x48\n";
constexpr std::array<int, 5> CIRCLE_FRAMES{486, 468, 468, 486, 0};

TEST(Run, PassesFourStagesWithTheirCirclesAndEndsAfterTheFifth) {
    std::array<int, 5> points{};
    int total = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        points[i] = CIRCLE_FRAMES[i] + straight_frames(STAGES[i].k, STAGES[i].start_x, STAGES[i].start_y);
        total += points[i];
    }
    ASSERT_EQ(points, (std::array<int, 5>{511, 504, 507, 503, 48}));

    Rig r(FIVE_STAGES);
    r.v.special_stages();
    EXPECT_EQ(r.pc.surface.entries(), 5u);
    EXPECT_EQ(r.v.LASKURI, points[4]);
    EXPECT_EQ(r.v.SUMMA, total);
    EXPECT_EQ(r.host.keys_left(), 0u);

    const std::string transcript = r.transcript.str();
    std::size_t at = 0;
    for (int p : points) {
        at = transcript.find("|Pisteesi: " + std::to_string(p) + "\n", at);
        ASSERT_NE(at, std::string::npos) << "no result " << p << " in order";
    }
    // Stage 5's result screen: one line end and nothing more.
    EXPECT_NE(transcript.find("cursor=2,1\n|Pisteesi: 48\n|\n"), std::string::npos);

    // Each stage's title, an empty line and its countdown on the third line,
    // shown during every one of the countdown's eight pauses.
    ASSERT_EQ(r.host.text_pauses.size(), 5u * 8u);
    const char* steps[] = {"3..", "3..2..", "3..2..1..", "3..2..1..AJA!!"};
    for (int k = 1; k <= 5; ++k)
        for (int i = 0; i < 8; ++i) {
            const auto& rows = r.host.text_pauses[static_cast<std::size_t>((k - 1) * 8 + i)];
            EXPECT_EQ(rows[0], "Erikoiskoe " + std::to_string(k) + "!");
            EXPECT_EQ(rows[1], "");
            EXPECT_EQ(rows[2], steps[i / 2]) << "stage " << k << " pause " << i;
        }
}

TEST(Run, SummaIsTheSumOfTheStagesDrivenTheFailedOneIncluded) {
    Rig r(PASS_ONE_FAIL_TWO);
    r.v.SUMMA = 1234;  // left from an earlier game: stage 1 starts the total afresh
    r.v.special_stages();
    EXPECT_EQ(r.pc.surface.entries(), 2u);
    EXPECT_EQ(r.v.SUMMA, STAGE1_POINTS + STAGE2_POINTS);
}

TEST(Run, AnEscTypedBeforeTheStageEndsTheResultWaitAtOnce) {
    // The only key is an Esc typed ahead: the drive leaves it queued, so the
    // result screen takes it and the run returns without wanting more keys.
    Rig r("keys \\e\n");
    EXPECT_NO_THROW(r.v.special_stages());
    EXPECT_EQ(r.host.keys_left(), 0u);
    EXPECT_EQ(r.v.LASKURI, 25);
}

// Stage 1's ring touches the top of the screen: a car that steps off the
// screen there has left the track, and its stage ends, in the loop of
// stages 1 to 4 and in the last stage's, which tests the pixel down and to
// the right of the car.
struct OffScreenCase {
    const char* name;
    bool last_stage;
};

class OffScreen : public ::testing::TestWithParam<OffScreenCase> {};

TEST_P(OffScreen, ACarThatLeavesTheScreenEndsItsStage) {
    Rig r("keys \\e\n");
    r.g.GRAFIIKKATILAAN();
    r.v.draw_stage(1);
    r.g.PAIKKAAN(300, 5);
    ASSERT_EQ(r.pc.surface.GETPIXEL(300, 5), 0) << "the start is on the track, in the background";
    r.g.SUUNTAAN(90);  // north, out over the top edge
    if (GetParam().last_stage) {
        r.v.PELI5();
    } else {
        r.v.PELI(6);
    }
    EXPECT_EQ(r.v.LASKURI, 1);
    // The tested pixel is off the screen.
    EXPECT_LT(r.g._KONNAY + (GetParam().last_stage ? 1 : 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Loops, OffScreen,
                         ::testing::Values(OffScreenCase{"Peli", false}, OffScreenCase{"LastStage", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The example input of the documentation, played by the whole program.
class Example : public vorky_test::InTempDir {};

TEST_F(Example, FiveStagesFileDrivesAllStagesWithThePointsItPredicts) {
    std::ifstream file(std::string(VORKY_SOURCE_DIR) + "/docs/examples/five-stages.txt", std::ios::binary);
    ASSERT_TRUE(file) << "docs/examples/five-stages.txt";
    std::stringstream text;
    text << file.rdbuf();

    vorky_test::RunResult result = run(text.str());
    EXPECT_EQ(result.code, 0) << result.err;
    std::size_t at = 0;
    for (int p : {511, 504, 507, 503, 48}) {
        at = result.out.find("|Pisteesi: " + std::to_string(p) + "\n", at);
        ASSERT_NE(at, std::string::npos) << "no result " << p << " in order";
    }
    EXPECT_EQ(read_file("Lista.lst"), "          Kuski2073\r\n");
}

}  // namespace
