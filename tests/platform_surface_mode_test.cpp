// The graphics surface's mode: entering it resets the state, closing it tells
// the listener, and every operation outside it throws.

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

// ---- Mode ---------------------------------------------------------------------

struct ListenerLog : GraphicsModeListener {
    // The answer `can_enter_graphics` gives; set it to false before `INITGRAPH` to have the entry
    // refused.
    bool allow = true;
    // The callbacks in the order they came, so that one comparison checks their number, their
    // order and the state seen in each.
    std::vector<std::string> calls;
    // Set this before a close that reaches the listener: `left_graphics` is handed no surface and
    // reads the mode through this pointer, which starts as null.
    const Surface* watched = nullptr;
    bool can_enter_graphics() override {
        calls.push_back("can_enter");
        return allow;
    }
    // Two conditions give one word: "on" needs both the watched surface and a mode that is still
    // on. Another surface, or a call that comes after the mode went off, is logged as "wrong".
    void leaving_graphics(const Surface& s) override {
        calls.push_back(std::string("leaving:") + (&s == watched && s.graphics_on() ? "on" : "wrong"));
    }
    void left_graphics() override { calls.push_back(std::string("left:") + (watched->graphics_on() ? "on" : "off")); }
};

// Moves each setting away from its starting value, closes, enters again and expects the starting
// values back. A setting added to the surface needs both a change before `CLOSEGRAPH` and a check
// after the second entry, or a missed reset goes unseen.
TEST(Mode, EveryEntryResetsTheState) {
    auto s = std::make_unique<Surface>();
    std::int16_t driver = DETECT, mode = 0;
    // `DETECT` is replaced by the driver and mode chosen. The second entry below passes those same
    // variables, so it asks for `VGA` and `VGAHI` outright, and both ways in are covered.
    s->INITGRAPH(driver, mode, "");
    EXPECT_EQ(driver, VGA);
    EXPECT_EQ(mode, VGAHI);
    // These values must differ from the ones expected later, such as colour 4 against 15 and
    // background 8 against 0. An equal value would pass without a reset.
    s->SETCOLOR(4);
    s->SETBKCOLOR(8);
    s->SETFILLSTYLE(HATCHFILL, 3);
    s->SETLINESTYLE(USERBITLN, 0x1234, THICKWIDTH);
    s->BAR(0, 0, 100, 100);
    s->MOVETO(300, 200);
    s->CLOSEGRAPH();
    s->INITGRAPH(driver, mode, "");
    EXPECT_EQ(driver, VGA);
    EXPECT_EQ(mode, VGAHI);
    // Counts the entries that took place, not the closes; a refused entry leaves it at 0, as
    // `RefusedEntryLeavesGraphicsOff` checks.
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
    // The bar drawn before the close left coloured pixels, so a full count of zeros shows that
    // entering clears the picture.
    EXPECT_EQ(std::count(s->pixels().begin(), s->pixels().end(), 0), W * H);
    std::uint16_t xasp = 0, yasp = 0;
    s->GETASPECTRATIO(xasp, yasp);
    // Equal values mean square pixels: a circle needs no correction.
    EXPECT_EQ(xasp, 10000);
    EXPECT_EQ(yasp, 10000);
}

// The pixels come zeroed from the system, not cleared by the surface: a new
// surface is black before its first entry.
TEST(Mode, ANewSurfaceIsBlack) {
    const Surface s;
    EXPECT_EQ(std::count(s.pixels().begin(), s.pixels().end(), 0), W * H);
}

TEST(Mode, SettingsReadBackSetAgainChangeNothing) {
    auto s = entered_surface();
    // The pattern 0xABCD is given with `DOTTEDLN`, not `USERBITLN`, and must still read back as
    // given.
    s->SETLINESTYLE(DOTTEDLN, 0xABCD, THICKWIDTH);
    s->SETFILLPATTERN(USER_PATTERN, 6);
    LINESETTINGSTYPE line;
    FILLSETTINGSTYPE fill;
    s->GETLINESETTINGS(line);
    s->GETFILLSETTINGS(fill);
    s->SETLINESTYLE(line.LINESTYLE, line.PATTERN, line.THICKNESS);
    // `fill.PATTERN` is `USERFILL` here, which says that a user pattern is in use but not which
    // one. The call must therefore keep the pattern stored by `SETFILLPATTERN`.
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
    s->BAR(0, 0, 7, 7);  // still the user pattern
    // Reading back `USERFILL` would not prove that the pattern itself survived, so the 64 pixels
    // are compared one by one.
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
    // A refusal is no error for the caller: it shows only in `graphics_on`, and drawing throws
    // from then on.
    EXPECT_NO_THROW(s->INITGRAPH(driver, mode, ""));
    EXPECT_FALSE(s->graphics_on());
    EXPECT_EQ(s->entries(), 0u);
    EXPECT_THROW(s->GETPIXEL(0, 0), GraphicsNotInitialized);
    s->CLOSEGRAPH();
    // One call only: the close after a refused entry has no mode to leave, so it tells the
    // listener nothing.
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
    // Three closes give one pair of calls, since only the middle one found the mode on. The words
    // after the colons fix the moment of each call: the first comes while the surface can still be
    // used, the second once it is off.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"can_enter", "leaving:on", "left:off"}));
    EXPECT_FALSE(s->graphics_on());
}

struct Operation {
    // Becomes the end of the test's name, so it must be unique in the list and hold only letters,
    // digits and underscores.
    std::string name;
    std::function<void(Surface&)> call;
};

class WhileOff : public ::testing::TestWithParam<Operation> {};

// Off has two forms, never entered and entered then closed, and each operation must throw in both.
// The second would catch a surface that checks only whether it was ever set up.
TEST_P(WhileOff, Throws) {
    auto never = std::make_unique<Surface>();
    EXPECT_THROW(GetParam().call(*never), GraphicsNotInitialized);
    auto closed = entered_surface();
    closed->CLOSEGRAPH();
    EXPECT_THROW(GetParam().call(*closed), GraphicsNotInitialized);
    // The palette and the pixels are outside the rule: they can be read with the mode off.
    EXPECT_NO_THROW(closed->shown_palette());
    EXPECT_NO_THROW(closed->pixels());
}

// An operation is tested only if it is listed here. The exception's type is checked too, so an
// operation that fails for another reason does not pass.
INSTANTIATE_TEST_SUITE_P(
    AllOperations, WhileOff,
    ::testing::Values(Operation{"SETCOLOR", [](Surface& s) { s.SETCOLOR(1); }},
                      Operation{"GETCOLOR", [](Surface& s) { s.GETCOLOR(); }},
                      Operation{"SETBKCOLOR", [](Surface& s) { s.SETBKCOLOR(1); }},
                      Operation{"GETBKCOLOR", [](Surface& s) { s.GETBKCOLOR(); }},
                      Operation{"SETFILLSTYLE", [](Surface& s) { s.SETFILLSTYLE(SOLIDFILL, 1); }},
                      Operation{"SETFILLPATTERN", [](Surface& s) { s.SETFILLPATTERN(USER_PATTERN, 1); }},
                      Operation{"GETFILLSETTINGS",
                                [](Surface& s) {
                                    FILLSETTINGSTYPE f;
                                    s.GETFILLSETTINGS(f);
                                }},
                      Operation{"SETLINESTYLE", [](Surface& s) { s.SETLINESTYLE(SOLIDLN, 0, NORMWIDTH); }},
                      Operation{"GETLINESETTINGS",
                                [](Surface& s) {
                                    LINESETTINGSTYPE l;
                                    s.GETLINESETTINGS(l);
                                }},
                      Operation{"GETASPECTRATIO",
                                [](Surface& s) {
                                    std::uint16_t a, b;
                                    s.GETASPECTRATIO(a, b);
                                }},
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
                      Operation{"GETX", [](Surface& s) { s.GETX(); }}, Operation{"GETY", [](Surface& s) { s.GETY(); }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
