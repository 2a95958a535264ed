#include "platform/shared/host_time.h"

namespace platform {

bool HostTime::pause() {
    if (clock_.paused()) return false;
    clock_.pause(real_.now());
    ++changes_;
    return true;
}

bool HostTime::resume() {
    if (!clock_.paused()) return false;
    clock_.resume(real_.now());
    ++changes_;
    return true;
}

bool HostTime::set_unit(Micros unit) {
    if (unit == clock_.unit()) return false;
    clock_.set_unit(unit, real_.now());
    ++changes_;
    return true;
}

// A deadline on the game's clock is kept on the real one; while paused the
// wait wakes at the pace of a key wait, and a change of the clock ends the
// pacer's wait, to be taken up again on the changed clock.
void HostTime::wait_until(Micros when, const FramePacer::Poll& keep_waiting) {
    for (;;) {
        const unsigned changes = changes_;
        bool changed = false;
        bool stopped = false;
        const Micros real = clock_.paused() ? real_.now() + FramePacer::KEY_POLL_US : clock_.real_at(when);
        pacer_.wait_until(real, [&](Micros time_left) {
            stopped = !keep_waiting(time_left);
            changed = changes_ != changes;
            return !stopped && !changed;
        });
        if (stopped) return;
        if (!changed && !clock_.paused()) return;
    }
}

}  // namespace platform
