/*
 * Passes keys and mouse calls through to the inner host and, between begin() and take(), writes
 * each result to an in-memory text.
 */
#include "platform/record/run_tape.h"

namespace platform::record {

void RunTape::begin(bool with_last_key) {
    // The old writer goes first, since closing it may still write to text_, which is then emptied.
    streams_.reset();
    text_.take();
    streams_ = std::make_unique<headless::StreamWriter>(text_);
    if (with_last_key) streams_->lines().key(last_key_);
}

std::string RunTape::take() {
    streams_.reset();  // ends the run in progress and the open keys line
    return text_.take();
}

KeyEvent RunTape::next_key() {
    KeyEvent key = HostWrapper::next_key();
    // Remembered even with no tape running, because begin() comes after the key that started the
    // run.
    if (key.kind == KeyEvent::Kind::Byte) last_key_ = key.byte;
    if (streams_) streams_->key(key);
    return key;
}

bool RunTape::mouse_reset() {
    bool present = HostWrapper::mouse_reset();
    if (!present && streams_) streams_->mouse_missing();
    return present;
}

MouseState RunTape::mouse_read() {
    MouseState state = HostWrapper::mouse_read();
    if (streams_) streams_->mouse_read(state);
    return state;
}

}  // namespace platform::record
