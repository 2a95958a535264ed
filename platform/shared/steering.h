#pragma once
// The two buttons the game reads, from every kind of input that can hold
// them: the mouse, touch, gamepads and the steering keys. To the game they
// are one mouse: a button is held while any of them holds it, so a
// recording of the mouse reads replays a game steered by any of them.
// Which keys and which of a gamepad's buttons hold them is the player's
// choice; by default Left and Z, Right and X, and a pad's shoulders,
// triggers and d-pad.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/shared/pc_keymap.h"

namespace platform {

enum class ButtonSource { Mouse, Touch, Pad, Keys };
inline constexpr std::size_t BUTTON_SOURCES = 4;

inline constexpr std::int16_t LEFT_BUTTON = 1;
inline constexpr std::int16_t RIGHT_BUTTON = 2;

// The buttons that one source's change pressed and let go in the union.
struct ButtonChange {
    std::int16_t pressed = 0;
    std::int16_t released = 0;
    bool operator==(const ButtonChange&) const = default;
};

class ButtonUnion {
public:
    // The source now holds exactly these buttons.
    ButtonChange set(ButtonSource source, std::int16_t bits);
    // Every source lets go (the window lost the focus).
    ButtonChange clear();
    std::int16_t of(ButtonSource source) const { return held_[static_cast<std::size_t>(source)]; }
    std::int16_t all() const;

private:
    std::array<std::int16_t, BUTTON_SOURCES> held_{};
};

// ---------------------------------------------------------------- the steering keys

// A key that holds a button, by what it is (pc_keymap.h): Other for none.
struct SteerKey {
    PcKey key = PcKey::Other;
    char letter = 0;  // 'a'-'z' for a Letter, '0'-'9' for a Digit
    bool operator==(const SteerKey&) const = default;
};

// The keys that hold the left and the right button, up to two each.
struct SteerKeyChoice {
    std::array<SteerKey, 2> left{};
    std::array<SteerKey, 2> right{};
    bool operator==(const SteerKeyChoice&) const = default;
};
inline constexpr SteerKeyChoice DEFAULT_STEER_KEYS{{{{PcKey::Left, 0}, {PcKey::Letter, 'z'}}},
                                                   {{{PcKey::Right, 0}, {PcKey::Letter, 'x'}}}};

// The keys that may steer, besides a letter or a digit, by the names the
// player gives them.
struct SteerKeyName {
    std::string_view name;
    PcKey key;
};
// clang-format off
inline constexpr std::array<SteerKeyName, 14> STEER_KEY_NAMES{{
    {"left", PcKey::Left}, {"right", PcKey::Right}, {"up", PcKey::Up}, {"down", PcKey::Down},
    {"space", PcKey::Space}, {"enter", PcKey::Enter}, {"tab", PcKey::Tab}, {"backspace", PcKey::Backspace},
    {"insert", PcKey::Insert}, {"delete", PcKey::Delete}, {"home", PcKey::Home}, {"end", PcKey::End},
    {"pageup", PcKey::PageUp}, {"pagedown", PcKey::PageDown},
}};
// clang-format on

// "a,d", "left,right", "Space,Enter": one key for the left button and
// another for the right, each a letter, a digit or one of STEER_KEY_NAMES,
// in either case. None when a name is no such key or the two are one.
std::optional<SteerKeyChoice> steer_keys_named(std::string_view names);
// "a", "left": the name steer_keys_named takes for the key.
std::string steer_key_name(const SteerKey& key);
// What the names may be, for a message: "a letter, a digit, left, ... or pagedown".
std::string steer_key_names_said();

// The steering keys held down, as a host sees their downs and ups.
class SteeringKeys {
public:
    explicit SteeringKeys(const SteerKeyChoice& keys = DEFAULT_STEER_KEYS) : keys_(keys) {}
    // Which of the chosen keys the press is (a bit each), 0 for any other
    // key and for these with Ctrl or Alt, which stay shortcuts.
    unsigned which(const KeyPress& press) const;
    // A key-down or key-up of a key (which's bit, 0 for another). True
    // when it steers, and so is not the game's key: a down during a stage,
    // a repeat of it (a key held since before the stage steers from its
    // first repeat), and the up of a key held down.
    bool take(unsigned key, bool down, bool in_stage);
    // The buttons they hold.
    std::int16_t held() const;

private:
    SteerKeyChoice keys_;
    unsigned down_ = 0;
};

// ---------------------------------------------------------------- gamepads

// A gamepad's buttons in the standard layout's order, the order the
// browser numbers them in.
// clang-format off
enum class PadButton {
    A, B, X, Y, LeftShoulder, RightShoulder, LeftTrigger, RightTrigger,
    Back, Start, LeftStick, RightStick, Up, Down, Left, Right,
};
// clang-format on
constexpr unsigned pad_bit(PadButton button) { return 1u << static_cast<unsigned>(button); }

struct PadButtonName {
    std::string_view name;
    PadButton button;
};
// clang-format off
inline constexpr std::array<PadButtonName, 16> PAD_BUTTON_NAMES{{
    {"a", PadButton::A}, {"b", PadButton::B}, {"x", PadButton::X}, {"y", PadButton::Y},
    {"lb", PadButton::LeftShoulder}, {"rb", PadButton::RightShoulder},
    {"lt", PadButton::LeftTrigger}, {"rt", PadButton::RightTrigger},
    {"back", PadButton::Back}, {"start", PadButton::Start},
    {"ls", PadButton::LeftStick}, {"rs", PadButton::RightStick},
    {"up", PadButton::Up}, {"down", PadButton::Down}, {"left", PadButton::Left}, {"right", PadButton::Right},
}};
// clang-format on

// The pad's buttons (pad_bit) that hold the left and the right button.
struct PadChoice {
    unsigned left = 0;
    unsigned right = 0;
    bool operator==(const PadChoice&) const = default;
};
inline constexpr PadChoice DEFAULT_PAD_BUTTONS{
    pad_bit(PadButton::LeftShoulder) | pad_bit(PadButton::LeftTrigger) | pad_bit(PadButton::Left),
    pad_bit(PadButton::RightShoulder) | pad_bit(PadButton::RightTrigger) | pad_bit(PadButton::Right)};

// "a,b", "lb,rb": one of a pad's buttons for the left button and another
// for the right, by PAD_BUTTON_NAMES in either case; none otherwise.
std::optional<PadChoice> pad_buttons_named(std::string_view names);
// "a, b, x, ... or right", for a message.
std::string pad_button_names_said();

// A gamepad as it stands: the buttons pressed (pad_bit; the triggers'
// own bits aside) and how far each trigger is pressed, from 0 to 1. A
// trigger pressed half way or more is pressed.
struct PadState {
    unsigned pressed = 0;
    double left_trigger = 0;
    double right_trigger = 0;
};
inline constexpr double TRIGGER_HELD = 0.5;
std::int16_t pad_buttons(const PadState& pad, const PadChoice& choice = DEFAULT_PAD_BUTTONS);

// ---------------------------------------------------------------- all of them

// How the player's hands reach the two buttons.
struct Controls {
    // --steer-keys: during a stage these keys hold the buttons and do not
    // reach the game's keys.
    bool steer_keys = false;
    SteerKeyChoice keys = DEFAULT_STEER_KEYS;
    // --pad-buttons: the gamepads' buttons that hold them.
    PadChoice pad = DEFAULT_PAD_BUTTONS;
    // --sticky-buttons: a press holds its button until it is pressed again.
    bool sticky = false;
};

}  // namespace platform
