#pragma once
// The two buttons the game reads, from every kind of input that can hold
// them: the mouse, touch, gamepads and the steering keys. To the game they
// are one mouse: a button is held while any of them holds it, so a
// recording of the mouse reads replays a game steered by any of them.

#include <array>
#include <cstdint>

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

// The steering keys: Left and Z hold the left button, Right and X the
// right one. Which of the four a key is (one bit each), 0 for any other key
// and for these with Ctrl or Alt, which stay shortcuts.
inline constexpr unsigned STEER_LEFT_ARROW = 1, STEER_RIGHT_ARROW = 2, STEER_Z = 4, STEER_X = 8;
unsigned steering_key(const KeyPress& press);

// The steering keys held down, as a host sees their downs and ups.
class SteeringKeys {
public:
    // A key-down or key-up of a key (steering_key's bit, 0 for another).
    // True when it steers, and so is not the game's key: a down during a
    // stage, a repeat of it (a key held since before the stage steers from
    // its first repeat), and the up of a key held down.
    bool take(unsigned key, bool down, bool in_stage);
    // The buttons they hold.
    std::int16_t held() const;

private:
    unsigned down_ = 0;
};

// A gamepad as the two buttons: the left shoulder, the left trigger pressed
// half way or more, or the d-pad's left hold the left button; the right
// ones the right button.
struct PadState {
    bool left_shoulder = false;
    bool right_shoulder = false;
    bool dpad_left = false;
    bool dpad_right = false;
    double left_trigger = 0;  // 0 released to 1 pressed all the way
    double right_trigger = 0;
};
inline constexpr double TRIGGER_HELD = 0.5;
std::int16_t pad_buttons(const PadState& pad);

}  // namespace platform
