// The driver on its own and at the mouse: finding the car in the picture,
// learning where it is and which way it points from how it moves, and the
// mouse handed back to the player.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "autopilot/autopilot_host.h"
#include "game/vorky.h"
#include "grafiikka/grafiikka.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/script.h"

namespace {

using autopilot::AutopilotHost;
using autopilot::Driver;
using autopilot::Picture;

constexpr std::uint16_t BLUE = 1;
constexpr std::uint16_t GREEN = 2;

platform::Surface graphics_surface() {
    platform::Surface s;
    std::int16_t driver = platform::DETECT, mode = 0;
    s.INITGRAPH(driver, mode, "");
    return s;
}

// The car as the game draws it: a blue circle of radius 7 filled.
void draw_car(platform::Surface& s, int x, int y) {
    s.SETCOLOR(BLUE);
    s.CIRCLE(x, y, 7);
    s.SETFILLSTYLE(platform::SOLIDFILL, BLUE);
    s.FLOODFILL(x, y, BLUE);
}

// The count at the top, blue from 500 on: green bar, blue digits.
void draw_count(platform::Surface& s, const char* text) {
    s.SETFILLSTYLE(platform::SOLIDFILL, GREEN);
    s.BAR(0, 0, 200, 7);
    s.SETCOLOR(BLUE);
    s.OUTTEXTXY(0, 0, text);
}

struct CarCase {
    const char* name;
    int x, y;
};

class FindCar : public testing::TestWithParam<CarCase> {};

TEST_P(FindCar, FindsTheDiscsCentreBesideTheCount) {
    const CarCase& c = GetParam();
    platform::Surface s = graphics_surface();
    draw_count(s, "8888");
    draw_car(s, c.x, c.y);
    auto found = autopilot::find_car(s.pixels());
    ASSERT_TRUE(found);
    EXPECT_EQ((*found)[0], c.x);
    EXPECT_EQ((*found)[1], c.y);
    // Looked for near where it was, too.
    found = autopilot::find_car(s.pixels(), std::array<int, 2>{c.x + 12, c.y - 9});
    ASSERT_TRUE(found);
    EXPECT_EQ((*found)[0], c.x);
    EXPECT_EQ((*found)[1], c.y);
}

INSTANTIATE_TEST_SUITE_P(Driver, FindCar,
                         testing::Values(CarCase{"Middle", 320, 240}, CarCase{"UnderTheCount", 40, 17},
                                         CarCase{"LeftEdge", 3, 200}, CarCase{"RightEdge", 637, 300},
                                         CarCase{"Bottom", 100, 476}),
                         [](const testing::TestParamInfo<CarCase>& info) { return std::string(info.param.name); });

TEST(FindCar, TheCountAloneIsNoCar) {
    platform::Surface s = graphics_surface();
    draw_count(s, "1234567890");
    EXPECT_FALSE(autopilot::find_car(s.pixels()));
}

// The clearance map: thirds of a pixel to the nearest pixel a frame may not
// end on, off the screen included, brought up to each new picture.
TEST(ClearanceMap, MeasuresTheWayToTheVergeAndFollowsThePicture) {
    platform::Surface s = graphics_surface();
    s.SETFILLSTYLE(platform::SOLIDFILL, 6);
    s.BAR(0, 0, 639, 479);
    s.SETCOLOR(GREEN);
    s.LINE(300, 0, 300, 479);
    autopilot::ClearanceMap map;
    EXPECT_TRUE(map.update(s.pixels(), std::nullopt));
    struct At {
        double x, y;
        int clearance;
    };
    for (const At& a :
         {At{300, 240, 0}, At{303, 240, 9}, At{290.4, 240, 30}, At{0, 240, 3}, At{-1, 240, 0}, At{100, 240, 255}}) {
        EXPECT_EQ(map.clearance({a.x, a.y}), a.clearance) << a.x << "," << a.y;
    }
    EXPECT_FALSE(map.update(s.pixels(), std::nullopt)) << "nothing new";

    // A new piece of verge, and the car's disc: track where the car is
    // given (it is erased before the test), in the way where it is not.
    s.PUTPIXEL(100, 240, GREEN);
    draw_car(s, 500, 240);
    EXPECT_TRUE(map.update(s.pixels(), autopilot::Pixel{500, 240}));
    EXPECT_EQ(map.clearance({106, 240}), 18);
    EXPECT_EQ(map.clearance({500, 240}), 255);
    autopilot::ClearanceMap without_car;
    without_car.update(s.pixels(), std::nullopt);
    EXPECT_EQ(without_car.clearance({500, 240}), 0);
}

// A stage of the game's own, started in a heading that is no multiple of the
// turn, with the driver at the mouse.
struct Rig {
    explicit Rig(std::string_view script, bool hand_over = false)
        : host(platform::headless::parse_script(script), transcript, {}),
          autopilot(host, {.hand_over = hand_over, .driver = {}}) {
        v.PROSESSORI = 300;
    }
    void stage(int k) {
        g.GRAFIIKKATILAAN();
        v.draw_stage(k);
    }
    std::ostringstream transcript;
    platform::headless::HeadlessHost host;
    AutopilotHost autopilot;
    platform::Pc pc{autopilot};
    grafiikka::Grafiikka g{pc};
    game::Vorky v{pc, g};
};

TEST(Driver, LearnsWhereTheCarIsAndWhichWayItPoints) {
    Rig r("keys \\e\n");
    r.stage(1);
    r.g.SUUNTAAN(33);
    r.g.KYNAYLOS();
    r.v.VIIVE = 300;
    const Driver& d = r.autopilot.driver();
    for (int frame = 1; frame <= 200 && r.v.VIIVE != 0; ++frame) {
        r.v.drive_frame(6);
        if (frame < 3) continue;
        // From the third frame on it knows the turtle's unrounded position to
        // within half a pixel, and before long to within a tenth; the heading
        // likewise.
        const double close = frame < 20 ? 0.5 : 0.1;
        ASSERT_TRUE(d.position()) << "frame " << frame;
        EXPECT_NEAR(d.position()->x, r.g._KONNAX, close) << "frame " << frame;
        EXPECT_NEAR(d.position()->y, r.g._KONNAY, close) << "frame " << frame;
        double off = std::remainder(*d.heading() - r.g._KONNAK * 180 / std::numbers::pi, 360);
        EXPECT_NEAR(off, 0, frame < 20 ? 3 : 0.5) << "frame " << frame;
    }
    EXPECT_NE(r.v.VIIVE, 0) << "the car left the track";
}

// A real button pressed in a stage gives the player the mouse for the rest
// of it: here one press to the right, then nothing, and the car runs into
// the verge. Where the host's buttons are not the player's they change
// nothing. Either way the next stage is the driver's, and the mouse's
// position is passed through throughout.
struct HandOverCase {
    const char* name;
    bool hand_over;
    bool player;      // whether the player drove stage 1
    int least, most;  // its points
};

class HandOver : public testing::TestWithParam<HandOverCase> {};

TEST_P(HandOver, AButtonPressedHandsTheStageToThePlayer) {
    const HandOverCase& c = GetParam();
    Rig r("keys \\e\\e\nmouse 0 123 45 x50\nmouse 2 7 8\n", c.hand_over);
    r.stage(1);
    r.v.PELI(6);
    EXPECT_EQ(r.autopilot.player_driving(), c.player);
    EXPECT_GE(r.v.LASKURI, c.least);
    EXPECT_LE(r.v.LASKURI, c.most);
    EXPECT_EQ(r.v.X, 7);
    EXPECT_EQ(r.v.Y, 8);

    r.stage(2);
    r.v.PELI(8);
    EXPECT_FALSE(r.autopilot.player_driving());
    EXPECT_GE(r.v.LASKURI, 500);
}

INSTANTIATE_TEST_SUITE_P(AutopilotHost, HandOver,
                         testing::Values(HandOverCase{"HandsOver", true, true, 52, 100},
                                         HandOverCase{"IgnoresTheHostsButtons", false, false, 500, 600}),
                         [](const testing::TestParamInfo<HandOverCase>& info) { return std::string(info.param.name); });

}  // namespace
