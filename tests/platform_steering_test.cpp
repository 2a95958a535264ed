// The buttons the game reads as the union of the mouse, touch, gamepads and
// the steering keys; which keys steer, by default and by name; a gamepad's
// state as the two buttons, by default and by the buttons named.

#include <gtest/gtest.h>

#include "platform/shared/steering.h"

#include <optional>
#include <string>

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

KeyPress press(PcKey key, char letter = 0, bool ctrl = false, bool alt = false, bool shift = false) {
    KeyPress p;
    p.key = key;
    p.letter = letter;
    p.ctrl = ctrl;
    p.alt = alt;
    p.shift = shift;
    return p;
}

// The bits of SteeringKeys::which: the left button's two keys, then the right one's.
constexpr unsigned LEFT_1 = 1, LEFT_2 = 2, RIGHT_1 = 4, RIGHT_2 = 8;

TEST(SteeringKeys, AreLeftZRightAndXWithoutCtrlOrAltUnlessOthersAreChosen) {
    const platform::SteeringKeys plain;
    const platform::SteeringKeys chosen(*platform::steer_keys_named("a,space"));
    const struct {
        KeyPress press;
        unsigned plain, chosen;
    } cases[] = {
        {press(PcKey::Left), LEFT_1, 0},
        {press(PcKey::Letter, 'z'), LEFT_2, 0},
        {press(PcKey::Letter, 'z', false, false, true), LEFT_2, 0},  // Shift+Z, or Caps Lock
        {press(PcKey::Right), RIGHT_1, 0},
        {press(PcKey::Letter, 'x'), RIGHT_2, 0},
        {press(PcKey::Letter, 'a'), 0, LEFT_1},
        {press(PcKey::Letter, 'a', false, false, true), 0, LEFT_1},
        {press(PcKey::Space), 0, RIGHT_1},
        {press(PcKey::Up), 0, 0},
        {press(PcKey::Letter, 'y'), 0, 0},
        {press(PcKey::Keypad4), 0, 0},
        {press(PcKey::Other), 0, 0},                     // a key of no name never matches a choice's empty place
        {press(PcKey::Left, 0, true), 0, 0},             // Ctrl+Left
        {press(PcKey::Letter, 'x', false, true), 0, 0},  // Alt+X
        {press(PcKey::Letter, 'a', true), 0, 0},         // Ctrl+A
        {press(PcKey::Space, 0, false, true), 0, 0},     // Alt+Space
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plain.which(c.press), c.plain) << static_cast<int>(c.press.key) << c.press.letter;
        EXPECT_EQ(chosen.which(c.press), c.chosen) << static_cast<int>(c.press.key) << c.press.letter;
    }
}

TEST(SteeringKeys, AreNamedAsTwoKeysWithACommaBetween) {
    using platform::SteerKey;
    using platform::SteerKeyChoice;
    const auto choice = [](SteerKey left, SteerKey right) { return SteerKeyChoice{{left, {}}, {right, {}}}; };
    const struct {
        const char* names;
        std::optional<SteerKeyChoice> keys;
    } cases[] = {
        {"a,d", choice({PcKey::Letter, 'a'}, {PcKey::Letter, 'd'})},
        {"A, D", choice({PcKey::Letter, 'a'}, {PcKey::Letter, 'd'})},
        {"left,right", choice({PcKey::Left, 0}, {PcKey::Right, 0})},
        {"Space,Enter", choice({PcKey::Space, 0}, {PcKey::Enter, 0})},
        {"1,0", choice({PcKey::Digit, '1'}, {PcKey::Digit, '0'})},
        {"pagedown,pageup", choice({PcKey::PageDown, 0}, {PcKey::PageUp, 0})},
        {"a,a", std::nullopt},  // one key cannot hold both
        {"Left,left", std::nullopt},
        {"a", std::nullopt},
        {"a,d,w", std::nullopt},
        {",d", std::nullopt},
        {"a,", std::nullopt},
        {"", std::nullopt},
        {"esc,x", std::nullopt},  // Esc, the F keys and Pause are the game's and the window's
        {"f1,x", std::nullopt},
        {"pause,x", std::nullopt},
        {"ä,x", std::nullopt},
        {"ab,x", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::steer_keys_named(c.names), c.keys) << c.names;
    // Every name the message offers is taken, and is the name of its key.
    for (const auto& named : platform::STEER_KEY_NAMES) {
        const auto keys = platform::steer_keys_named(std::string(named.name) + ",q");
        ASSERT_TRUE(keys) << named.name;
        EXPECT_EQ(platform::steer_key_name(keys->left[0]), named.name);
        EXPECT_NE(platform::steer_key_names_said().find(named.name), std::string::npos);
    }
    EXPECT_EQ(platform::steer_key_name({PcKey::Digit, '7'}), "7");
}

TEST(SteeringKeys, HoldTheirButtonsFromADownInAStageUntilTheirUp) {
    platform::SteeringKeys keys;
    // On a text screen a key is the game's.
    EXPECT_FALSE(keys.take(LEFT_2, true, false));
    EXPECT_FALSE(keys.take(LEFT_2, false, false));
    EXPECT_FALSE(keys.take(0, true, true));
    // Held since the countdown: its first repeat in the stage steers.
    EXPECT_FALSE(keys.take(LEFT_1, true, false));
    EXPECT_TRUE(keys.take(LEFT_1, true, true));
    EXPECT_EQ(keys.held(), 1);
    EXPECT_TRUE(keys.take(LEFT_2, true, true));
    EXPECT_TRUE(keys.take(RIGHT_2, true, true));
    EXPECT_EQ(keys.held(), 3);
    // Two keys hold the left button: it goes with the last of them.
    EXPECT_TRUE(keys.take(LEFT_1, false, true));
    EXPECT_EQ(keys.held(), 3);
    EXPECT_TRUE(keys.take(LEFT_2, false, true));
    EXPECT_EQ(keys.held(), 2);
    // The stage over, a key held in it still steers until let go.
    EXPECT_TRUE(keys.take(RIGHT_2, true, false));
    EXPECT_TRUE(keys.take(RIGHT_2, false, false));
    EXPECT_EQ(keys.held(), 0);
    EXPECT_FALSE(keys.take(RIGHT_2, false, true));
    EXPECT_TRUE(keys.take(RIGHT_1, true, true));
    EXPECT_EQ(keys.held(), 2);
}

TEST(PadButtons, ShouldersTriggersHalfWayAndTheDpadHoldTheirSidesButtonUnlessOthersAreChosen) {
    using platform::pad_bit;
    using platform::PadButton;
    const platform::PadChoice ab = *platform::pad_buttons_named("a,b");
    const platform::PadChoice triggers = *platform::pad_buttons_named("LT, rt");
    const struct {
        unsigned pressed;
        double left_trigger, right_trigger;
        std::int16_t plain, ab, triggers;
    } cases[] = {
        {0, 0, 0, 0, 0, 0},
        {pad_bit(PadButton::LeftShoulder), 0, 0, 1, 0, 0},
        {pad_bit(PadButton::Right), 0, 0, 2, 0, 0},
        {0, 0.5, 0, 1, 0, 1},
        {0, 0.49, 0, 0, 0, 0},
        {pad_bit(PadButton::Left), 0, 1.0, 3, 0, 2},
        {pad_bit(PadButton::LeftShoulder) | pad_bit(PadButton::RightShoulder), 0, 0, 3, 0, 0},
        {pad_bit(PadButton::A), 0, 0, 0, 1, 0},
        {pad_bit(PadButton::A) | pad_bit(PadButton::B), 0, 0, 0, 3, 0},
        {pad_bit(PadButton::B) | pad_bit(PadButton::Up), 0, 0, 0, 2, 0},
        {pad_bit(PadButton::RightTrigger), 0, 0, 2, 0, 2},  // a trigger the browser says is pressed
    };
    for (const auto& c : cases) {
        const platform::PadState state{c.pressed, c.left_trigger, c.right_trigger};
        EXPECT_EQ(platform::pad_buttons(state), c.plain) << c.pressed;
        EXPECT_EQ(platform::pad_buttons(state, ab), c.ab) << c.pressed;
        EXPECT_EQ(platform::pad_buttons(state, triggers), c.triggers) << c.pressed;
    }
}

TEST(PadButtons, AreNamedAsTwoButtonsWithACommaBetween) {
    const platform::PadChoice shoulders{platform::pad_bit(platform::PadButton::LeftShoulder),
                                        platform::pad_bit(platform::PadButton::RightShoulder)};
    EXPECT_EQ(platform::pad_buttons_named("lb,rb"), shoulders);
    for (const char* bad : {"a,a", "a", "a,b,x", "z,a", "", "lb,", "dpad-left,right"})
        EXPECT_FALSE(platform::pad_buttons_named(bad)) << bad;
    // Every name is taken, each for a button of its own.
    unsigned seen = 0;
    for (const auto& named : platform::PAD_BUTTON_NAMES) {
        const auto choice = platform::pad_buttons_named(std::string(named.name) + (named.name == "a" ? ",b" : ",a"));
        ASSERT_TRUE(choice) << named.name;
        EXPECT_EQ(choice->left & seen, 0u) << named.name;
        seen |= choice->left;
        EXPECT_NE(platform::pad_button_names_said().find(named.name), std::string::npos);
    }
    EXPECT_EQ(seen, 0xFFFFu);
}

}  // namespace
