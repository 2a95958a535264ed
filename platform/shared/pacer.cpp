/*
 * Shows the game's frames no faster than the refresh allows and waits out the pauses between them.
 * show keeps the newest frame pending and presents it at once or leaves it to wait_until or
 * wait_for_key. Their loops poll the host, present what is due and keep the text cursor blinking
 * without new frames from the game.
 */
#include "platform/shared/pacer.h"

#include <algorithm>
#include <utility>

namespace platform {

FramePacer::FramePacer(PacerClock& clock, Present present) : clock_(clock), present_(std::move(present)) {
    set_refresh_interval(16667);
}

void FramePacer::set_refresh_interval(Micros us) {
    // A present may come a little early and still count for its refresh.
    present_interval_ = std::max<Micros>(us - 1000, 1000);
}

void FramePacer::present_now(const Frame& frame) {
    const Micros start = clock_.now();
    if (frame.graphics == nullptr && frame.text != nullptr) shown_cursor_ = cursor_phase(start);
    present_(frame, shown_cursor_);
    // A dear present counts at once, while a cheap one lowers the estimate by a sixteenth at most:
    // after 8000 us, one of 1000 leaves 7500.
    present_cost_ = std::max(clock_.now() - start, present_cost_ * 15 / 16);
    last_present_ = start;
    shown_frame_ = frame;
    pending_ = false;
    ++presents_;
}

void FramePacer::show(const Frame& frame, ShowReason reason) {
    const Micros t = clock_.now();
    // The age runs from the first frame not shown, so newer frames taking its place cannot put off
    // STALE_FRAME_US for ever.
    if (!pending_) pending_since_ = t;
    pending_ = true;
    pending_frame_ = frame;
    if (reason != ShowReason::Delay && t >= next_present_at()) present_now(frame);
}

void FramePacer::note_cursor_blink(Micros t) {
    if (pending_ || !text_shown() || cursor_phase(t) == shown_cursor_) return;
    pending_ = true;
    pending_since_ = t;
    pending_frame_ = shown_frame_;
}

Micros FramePacer::earliest_wake(Micros t, Micros wake) const {
    if (pending_ && next_present_at() > t) wake = std::min(wake, next_present_at());
    if (text_shown()) wake = std::min(wake, (t / CURSOR_BLINK_US + 1) * CURSOR_BLINK_US);
    return wake;
}

void FramePacer::wait_until(Micros when, const Poll& poll) {
    for (;;) {
        if (!poll(when - clock_.now())) return;
        const Micros t = clock_.now();
        note_cursor_blink(t);
        // The frame is shown when a refresh allows and the pause can hide
        // its cost, or when it has waited too long.
        if (pending_ && t >= next_present_at() && (when - t >= present_cost_ || t - pending_since_ >= STALE_FRAME_US)) {
            present_now(pending_frame_);
            continue;
        }
        const Micros left = when - t;
        if (left <= 0) return;
        // The last stretch is spun, since a sleep may end late; the sleep below aims SPIN_US short
        // for this.
        if (left <= SPIN_US) {
            while (clock_.now() < when) {
            }
            return;
        }
        clock_.sleep(earliest_wake(t, std::min(when - SPIN_US, t + PAUSE_POLL_US)) - t);
    }
}

void FramePacer::wait_for_key(const Poll& poll) {
    for (;;) {
        // True ends this wait, whereas wait_until ends on false.
        if (poll(KEY_POLL_US)) return;
        const Micros t = clock_.now();
        note_cursor_blink(t);
        if (pending_ && t >= next_present_at()) {
            present_now(pending_frame_);
            continue;
        }
        clock_.sleep_for_input(std::max<Micros>(earliest_wake(t, t + KEY_POLL_US) - t, 1));
    }
}

}  // namespace platform
