/*
 * Turns what each source holds into presses and releases, and keeps three bit masks by them:
 * buttons held, swallowed and latched.
 */
#include "platform/shared/button_intake.h"

namespace platform {

Press ButtonIntake::hold(ButtonSource source, std::int16_t bits, Around around) {
    const ButtonChange change = sources_.set(source, bits);
    held_ = static_cast<std::int16_t>((held_ & ~change.released) | change.pressed);
    swallowed_ = static_cast<std::int16_t>(swallowed_ & ~change.released);
    if (change.pressed == 0) return Press::None;
    Press press = Press::Steers;
    if (around.paused) press = Press::Resumes;
    else if (around.pointer_let_go && source == ButtonSource::Mouse) press = Press::TakesPointer;
    // A swallowed press never reaches the latch, so with sticky buttons the press that resumes a
    // pause leaves latched_ as it was.
    if (press != Press::Steers) swallowed_ = static_cast<std::int16_t>(swallowed_ | change.pressed);
    else if (sticky_) latched_ = static_cast<std::int16_t>(latched_ ^ change.pressed);
    return press;
}

void ButtonIntake::clear() {
    sources_.clear();
    held_ = swallowed_ = latched_ = 0;
}

void ButtonIntake::set_sticky(bool on) {
    sticky_ = on;
    latched_ = 0;
}

}  // namespace platform
