/*
 * Keeps tone changes in a queue and splits each audio block at the samples where they fall due.
 * Changes must come in time order, since only the front of the queue is tested; those beyond the
 * block wait for the next.
 */
#include "platform/web/timed_tone.h"

#include <algorithm>

namespace platform::web {

void TimedTone::change(Micros at, unsigned hz) {
    // Until the first render gives a rate there is no synth, so only the latest tone is kept.
    if (!synth_) {
        hz_ = hz;
        return;
    }
    if (changes_.size() >= QUEUE_MAX) {
        synth_->set(changes_.front().hz);
        changes_.pop_front();
    }
    changes_.push_back({at, hz});
}

void TimedTone::render(float* out, int n, int rate, Micros now) {
    if (!synth_ || rate != rate_) {
        synth_.emplace(rate);
        synth_->set(hz_);
        rate_ = rate;
        cursor_base_ = now - LAG_US;
        samples_ = 0;
    }
    Micros cursor = cursor_base_ + samples_ * 1000000 / rate;
    // After the tab slept, or when the audio clock drifted from the host's:
    // on from now again.
    const Micros target = now - LAG_US;
    if (cursor < target - 4 * LAG_US || cursor > target + LAG_US) {
        cursor_base_ = target;
        samples_ = 0;
        cursor = target;
    }
    int done = 0;
    while (!changes_.empty()) {
        // At 48000 Hz a change 10000 microseconds past the cursor falls on sample 480; a late one
        // gives a negative offset and is clamped to done.
        const Micros offset = (changes_.front().at - cursor) * rate / 1000000;
        if (offset >= n) break;
        const int at = static_cast<int>(std::clamp<Micros>(offset, done, n));
        synth_->render(out + done, at - done);
        done = at;
        synth_->set(changes_.front().hz);
        changes_.pop_front();
    }
    synth_->render(out + done, n - done);
    samples_ += n;
}

}  // namespace platform::web
