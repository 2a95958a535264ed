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

TEST(SteeringKeys, LeftAndZAreTheLeftButtonRightAndXTheRightOne) {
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
        std::int16_t button;
    } cases[] = {
        {press(PcKey::Left), 1},
        {press(PcKey::Letter, 'z'), 1},
        {press(PcKey::Letter, 'z', false, false, true), 1},  // Shift+Z, or Caps Lock
        {press(PcKey::Right), 2},
        {press(PcKey::Letter, 'x'), 2},
        {press(PcKey::Up), 0},
        {press(PcKey::Letter, 'y'), 0},
        {press(PcKey::Keypad4), 0},
        {press(PcKey::Left, 0, true), 0},       // Ctrl+Left
        {press(PcKey::Letter, 'x', false, true), 0},  // Alt+X
    };
    for (const auto& c : cases) EXPECT_EQ(platform::steering_key_button(c.press), c.button);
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
