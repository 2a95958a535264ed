/*
 * Folds equal mouse reads into one pending run and hands it to the ScriptWriter when something
 * else must follow. Keys and interrupts flush the run first, which keeps the lines in the order
 * the game consumed them.
 */
#include "platform/headless/stream_writer.h"

namespace platform::headless {

void StreamWriter::key(const KeyEvent& key) {
    end_run();
    if (key.kind == KeyEvent::Kind::Byte) lines_.key(key.byte);
    else lines_.key_event(key.kind);
}

void StreamWriter::mouse_read(const MouseState& state) {
    checks_ = 0;
    // The limit keeps the count from wrapping to 0.
    const bool same = run_ && run_->state.buttons == state.buttons && run_->state.x == state.x &&
                      run_->state.y == state.y && run_->count < UINT32_MAX;
    // A long run is cut only at a count of 8, so that the clock is read
    // once in 8 reads.
    if (same &&
        (!write_every_ || run_->count % 8 != 0 || std::chrono::steady_clock::now() - run_began_ < *write_every_)) {
        ++run_->count;
        return;
    }
    end_run();
    run_ = MouseRead{state, 1};
    if (write_every_) run_began_ = std::chrono::steady_clock::now();
}

void StreamWriter::interrupt_checked(Interrupt interrupt) {
    ++checks_;
    if (interrupt == Interrupt::None) return;
    end_run();
    // checks_ already includes this check: an interrupt at the third check after a read is written
    // with skip 2.
    lines_.mouse_interrupt(interrupt, checks_ - 1);
}

void StreamWriter::mouse_missing() {
    if (told_no_mouse_) return;
    told_no_mouse_ = true;
    lines_.mouse_none();
}

void StreamWriter::end_run() {
    if (!run_) return;
    lines_.mouse(*run_);
    run_.reset();
}

}  // namespace platform::headless
