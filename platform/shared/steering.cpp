#include "platform/shared/steering.h"

namespace platform {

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

std::int16_t steering_key_button(const KeyPress& press) {
    if (press.ctrl || press.alt) return 0;
    if (press.key == PcKey::Left || (press.key == PcKey::Letter && press.letter == 'z')) return LEFT_BUTTON;
    if (press.key == PcKey::Right || (press.key == PcKey::Letter && press.letter == 'x')) return RIGHT_BUTTON;
    return 0;
}

std::int16_t pad_buttons(const PadState& pad) {
    std::int16_t bits = 0;
    if (pad.left_shoulder || pad.dpad_left || pad.left_trigger >= TRIGGER_HELD) bits |= LEFT_BUTTON;
    if (pad.right_shoulder || pad.dpad_right || pad.right_trigger >= TRIGGER_HELD) bits |= RIGHT_BUTTON;
    return bits;
}

}  // namespace platform
