// The buttons the game reads, as the window and the page take them in from
// the mouse, touch, gamepads and the steering keys: a press that resumes a
// pause, or that takes the pointer back, does not steer until it is let go;
// sticky buttons latch at a press and let go at the next.

#include "platform/shared/button_intake.h"

#include <gtest/gtest.h>

#include <vector>

using platform::ButtonIntake;
using platform::ButtonSource;
using platform::Press;

namespace {

constexpr ButtonSource MOUSE = ButtonSource::Mouse, TOUCH = ButtonSource::Touch, PAD = ButtonSource::Pad,
                       KEYS = ButtonSource::Keys;

// One source's new buttons, where the game stands, and what should follow.
struct Step {
    ButtonSource source;
    std::int16_t bits;
    ButtonIntake::Around around;
    Press press;
    std::int16_t game;  // the buttons the game reads after it
};
constexpr ButtonIntake::Around PLAYING{}, PAUSED{true, false}, LET_GO{false, true};

struct Case {
    const char* name;
    std::vector<Step> steps;
    bool sticky = false;
};

class Intake : public testing::TestWithParam<Case> {};

TEST_P(Intake, StepByStep) {
    ButtonIntake buttons;
    buttons.set_sticky(GetParam().sticky);
    int n = 0;
    for (const Step& step : GetParam().steps) {
        SCOPED_TRACE(++n);
        EXPECT_EQ(buttons.hold(step.source, step.bits, step.around), step.press);
        EXPECT_EQ(buttons.game(), step.game);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Intake,
    testing::Values(Case{"APressSteers", {{MOUSE, 1, PLAYING, Press::Steers, 1}, {MOUSE, 0, PLAYING, Press::None, 0}}},
                    // The click that resumed is nobody's; the other button, pressed
                    // after, steers; the first steers once let go and pressed again.
                    Case{"TheClickThatResumesSteersOnlyOnceLetGoAndPressedAgain",
                         {{MOUSE, 1, PAUSED, Press::Resumes, 0},
                          {MOUSE, 3, PLAYING, Press::Steers, 2},
                          {MOUSE, 2, PLAYING, Press::None, 2},
                          {MOUSE, 3, PLAYING, Press::Steers, 3}}},
                    Case{"AFingerAPadOrAKeyResumesAsAClickDoes",
                         {{TOUCH, 2, PAUSED, Press::Resumes, 0},
                          {PAD, 1, PAUSED, Press::Resumes, 0},
                          {KEYS, 2, PLAYING, Press::None, 0},  // the right one, held by the finger already
                          {TOUCH, 0, PLAYING, Press::None, 0},
                          {KEYS, 0, PLAYING, Press::None, 0},
                          {KEYS, 2, PLAYING, Press::Steers, 2}}},
                    // With the pointer let go, the mouse takes it back and does not
                    // steer; a pad steers at once.
                    Case{"OnlyTheMouseTakesThePointerBack",
                         {{PAD, 2, LET_GO, Press::Steers, 2},
                          {MOUSE, 1, LET_GO, Press::TakesPointer, 2},
                          {MOUSE, 0, PLAYING, Press::None, 2},
                          {MOUSE, 1, PLAYING, Press::Steers, 3}}},
                    // A button held by two sources is let go when the last lets go; a
                    // swallowed one is swallowed until then.
                    Case{"AButtonHeldByTwoSourcesIsTheUnions",
                         {{MOUSE, 1, PAUSED, Press::Resumes, 0},
                          {PAD, 1, PLAYING, Press::None, 0},
                          {MOUSE, 0, PLAYING, Press::None, 0},
                          {PAD, 0, PLAYING, Press::None, 0},
                          {PAD, 1, PLAYING, Press::Steers, 1}}},
                    // Sticky buttons: a press latches its button, the next lets it go.
                    Case{"AStickyPressHoldsUntilTheNextPress",
                         {{MOUSE, 1, PLAYING, Press::Steers, 1},
                          {MOUSE, 0, PLAYING, Press::None, 1},
                          {MOUSE, 2, PLAYING, Press::Steers, 3},
                          {MOUSE, 0, PLAYING, Press::None, 3},
                          {MOUSE, 1, PLAYING, Press::Steers, 2},
                          {MOUSE, 0, PLAYING, Press::None, 2},
                          {MOUSE, 2, PLAYING, Press::Steers, 0}},
                         true},
                    // Any source's press counts, once for the union: a second source
                    // pressing a button held already changes nothing, and a press of
                    // both lets the latched one go and latches the other.
                    Case{"AStickyPressIsTheUnions",
                         {{KEYS, 2, PLAYING, Press::Steers, 2},
                          {PAD, 2, PLAYING, Press::None, 2},
                          {KEYS, 0, PLAYING, Press::None, 2},
                          {PAD, 0, PLAYING, Press::None, 2},
                          {TOUCH, 3, PLAYING, Press::Steers, 1},
                          {TOUCH, 0, PLAYING, Press::None, 1}},
                         true},
                    // The press that resumes latches nothing, and the pointer's click
                    // nothing either.
                    Case{"AStickyPressThatResumesOrTakesThePointerLatchesNothing",
                         {{MOUSE, 1, PAUSED, Press::Resumes, 0},
                          {MOUSE, 0, PLAYING, Press::None, 0},
                          {MOUSE, 2, LET_GO, Press::TakesPointer, 0},
                          {MOUSE, 0, PLAYING, Press::None, 0},
                          {MOUSE, 1, PLAYING, Press::Steers, 1}},
                         true}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(Intake, TheFocusGoneLetsEverySourceGo) {
    ButtonIntake buttons;
    buttons.hold(MOUSE, 1, PLAYING);
    buttons.hold(PAD, 2, PAUSED);
    buttons.clear();
    EXPECT_EQ(buttons.game(), 0);
    EXPECT_EQ(buttons.of(MOUSE), 0);
    // What is pressed next steers: nothing is left swallowed.
    EXPECT_EQ(buttons.hold(PAD, 2, PLAYING), Press::Steers);
    EXPECT_EQ(buttons.game(), 2);
}

TEST(Intake, StickyButtonsAreLetGoAtAStagesStartWhenTheFocusGoesAndWhenTurnedOff) {
    ButtonIntake buttons;
    buttons.set_sticky(true);
    buttons.hold(MOUSE, 1, PLAYING);
    buttons.hold(MOUSE, 0, PLAYING);
    buttons.unlatch();
    EXPECT_EQ(buttons.game(), 0);
    // The next press latches again, not lets go.
    buttons.hold(PAD, 2, PLAYING);
    buttons.hold(PAD, 0, PLAYING);
    EXPECT_EQ(buttons.game(), 2);
    buttons.clear();
    EXPECT_EQ(buttons.game(), 0);
    buttons.hold(PAD, 2, PLAYING);
    buttons.set_sticky(false);
    EXPECT_EQ(buttons.game(), 2);  // held, as ever
    buttons.hold(PAD, 0, PLAYING);
    EXPECT_EQ(buttons.game(), 0);
}

}  // namespace
