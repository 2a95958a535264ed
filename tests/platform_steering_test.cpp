// The buttons the game reads as the union of the mouse, touch, gamepads and
// the steering keys; which keys steer; a gamepad's state as the two buttons.

#include <gtest/gtest.h>

#include "platform/shared/steering.h"

namespace {

using platform::ButtonChange;
using platform::ButtonSource;
using platform::ButtonUnion;
using platform::KeyPress;
using platform::PcKey;

TEST(ButtonUnion, AButtonIsPressedWhenTheFirstSourceHoldsItAndLetGoWhenTheLastDoes) {
    ButtonUnion held;
    EXPECT_EQ(held.set(ButtonSource::Pad, 1), (ButtonChange{1, 0}));
    EXPECT_EQ(held.set(ButtonSource::Mouse, 3), (ButtonChange{2, 0}));
    EXPECT_EQ(held.set(ButtonSource::Mouse, 0), (ButtonChange{0, 2}));  // the pad still holds the left
    EXPECT_EQ(held.set(ButtonSource::Keys, 1), (ButtonChange{0, 0}));
    EXPECT_EQ(held.set(ButtonSource::Pad, 0), (ButtonChange{0, 0}));
    EXPECT_EQ(held.all(), 1);
    held.set(ButtonSource::Touch, 2);
    EXPECT_EQ(held.clear(), (ButtonChange{0, 3}));
    EXPECT_EQ(held.all(), 0);
    EXPECT_EQ(held.of(ButtonSource::Keys), 0);
}

TEST(SteeringKeys, AreLeftZRightAndXWithoutCtrlOrAlt) {
    const auto press = [](PcKey key, char letter = 0, bool ctrl = false, bool alt = false, bool shift = false) {
        KeyPress p;
        p.key = key;
        p.letter = letter;
        p.ctrl = ctrl;
        p.alt = alt;
        p.shift = shift;
        return p;
    };
    const struct {
        KeyPress press;
        unsigned key;
    } cases[] = {
        {press(PcKey::Left), platform::STEER_LEFT_ARROW},
        {press(PcKey::Letter, 'z'), platform::STEER_Z},
        {press(PcKey::Letter, 'z', false, false, true), platform::STEER_Z},  // Shift+Z, or Caps Lock
        {press(PcKey::Right), platform::STEER_RIGHT_ARROW},
        {press(PcKey::Letter, 'x'), platform::STEER_X},
        {press(PcKey::Up), 0},
        {press(PcKey::Letter, 'y'), 0},
        {press(PcKey::Keypad4), 0},
        {press(PcKey::Left, 0, true), 0},       // Ctrl+Left
        {press(PcKey::Letter, 'x', false, true), 0},  // Alt+X
    };
    for (const auto& c : cases) EXPECT_EQ(platform::steering_key(c.press), c.key);
}

TEST(SteeringKeys, HoldTheirButtonsFromADownInAStageUntilTheirUp) {
    using platform::STEER_LEFT_ARROW;
    using platform::STEER_X;
    using platform::STEER_Z;
    platform::SteeringKeys keys;
    // On a text screen a key is the game's.
    EXPECT_FALSE(keys.take(STEER_Z, true, false));
    EXPECT_FALSE(keys.take(STEER_Z, false, false));
    EXPECT_FALSE(keys.take(0, true, true));
    // Held since the countdown: its first repeat in the stage steers.
    EXPECT_FALSE(keys.take(STEER_LEFT_ARROW, true, false));
    EXPECT_TRUE(keys.take(STEER_LEFT_ARROW, true, true));
    EXPECT_EQ(keys.held(), 1);
    EXPECT_TRUE(keys.take(STEER_Z, true, true));
    EXPECT_TRUE(keys.take(STEER_X, true, true));
    EXPECT_EQ(keys.held(), 3);
    // Two keys hold the left button: it goes with the last of them.
    EXPECT_TRUE(keys.take(STEER_LEFT_ARROW, false, true));
    EXPECT_EQ(keys.held(), 3);
    EXPECT_TRUE(keys.take(STEER_Z, false, true));
    EXPECT_EQ(keys.held(), 2);
    // The stage over, a key held in it still steers until let go.
    EXPECT_TRUE(keys.take(STEER_X, true, false));
    EXPECT_TRUE(keys.take(STEER_X, false, false));
    EXPECT_EQ(keys.held(), 0);
    EXPECT_FALSE(keys.take(STEER_X, false, true));
}

TEST(PadButtons, ShouldersTriggersHalfWayAndTheDpadHoldTheirSidesButton) {
    const auto pad = [](auto set) {
        platform::PadState state;
        set(state);
        return platform::pad_buttons(state);
    };
    EXPECT_EQ(pad([](auto&) {}), 0);
    EXPECT_EQ(pad([](auto& s) { s.left_shoulder = true; }), 1);
    EXPECT_EQ(pad([](auto& s) { s.dpad_right = true; }), 2);
    EXPECT_EQ(pad([](auto& s) { s.left_trigger = 0.5; }), 1);
    EXPECT_EQ(pad([](auto& s) { s.left_trigger = 0.49; }), 0);
    EXPECT_EQ(pad([](auto& s) { s.right_trigger = 1.0; s.dpad_left = true; }), 3);
    EXPECT_EQ(pad([](auto& s) { s.left_shoulder = s.right_shoulder = true; }), 3);
}

}  // namespace
