/*
 * Reduces every input to left and right button bits and reports only what changes in their union.
 * SteeringKeys::held and pad_buttons give bits in the form that ButtonUnion::set takes for one
 * source.
 */
#include "platform/shared/steering.h"

namespace platform {

// If the mouse holds 1 and the keys then set 1, before and after are both 1 and nothing is
// reported; the release comes when the last holder lets go.
ButtonChange ButtonUnion::set(ButtonSource source, std::int16_t bits) {
    const std::int16_t before = all();
    held_[static_cast<std::size_t>(source)] = bits;
    const std::int16_t after = all();
    return {static_cast<std::int16_t>(after & ~before), static_cast<std::int16_t>(before & ~after)};
}

ButtonChange ButtonUnion::clear() {
    const std::int16_t before = all();
    held_.fill(0);
    return {0, before};
}

std::int16_t ButtonUnion::all() const {
    std::int16_t bits = 0;
    for (std::int16_t held : held_) bits = static_cast<std::int16_t>(bits | held);
    return bits;
}

unsigned steering_key(const KeyPress& press) {
    if (press.ctrl || press.alt) return 0;
    if (press.key == PcKey::Left) return STEER_LEFT_ARROW;
    if (press.key == PcKey::Right) return STEER_RIGHT_ARROW;
    if (press.key == PcKey::Letter && press.letter == 'z') return STEER_Z;
    if (press.key == PcKey::Letter && press.letter == 'x') return STEER_X;
    return 0;
}

bool SteeringKeys::take(unsigned key, bool down, bool in_stage) {
    if (key == 0) return false;
    if (down) {
        // On the text screens they are keys as ever.
        if (!in_stage && (down_ & key) == 0) return false;
        down_ |= key;
        return true;
    }
    // An up is taken even after the stage has ended, or the key would stay held; one whose down
    // was not taken is passed on.
    if ((down_ & key) == 0) return false;
    down_ &= ~key;
    return true;
}

std::int16_t SteeringKeys::held() const {
    // Left and Z have separate bits, so letting one go while the other is down keeps the button.
    return static_cast<std::int16_t>(((down_ & (STEER_LEFT_ARROW | STEER_Z)) ? LEFT_BUTTON : 0) |
                                     ((down_ & (STEER_RIGHT_ARROW | STEER_X)) ? RIGHT_BUTTON : 0));
}

std::int16_t pad_buttons(const PadState& pad) {
    std::int16_t bits = 0;
    if (pad.left_shoulder || pad.dpad_left || pad.left_trigger >= TRIGGER_HELD) bits |= LEFT_BUTTON;
    if (pad.right_shoulder || pad.dpad_right || pad.right_trigger >= TRIGGER_HELD) bits |= RIGHT_BUTTON;
    return bits;
}

}  // namespace platform
