/*
 * Records keys and mouse reads as text between begin and take, and only passes calls on at other
 * times. A non-null writer_ means the tape is running. Equal mouse reads wait in run_ until a
 * different read, a key or take writes them.
 */
#include "platform/record/run_tape.h"

namespace platform::record {

void RunTape::begin() {
    // The old writer goes first: its destructor may still write to text_, which is emptied after
    // it.
    writer_.reset();
    run_.reset();
    text_.str({});
    told_no_mouse_ = false;
    writer_ = std::make_unique<headless::ScriptWriter>(text_);
    writer_->key(last_key_);
}

std::string RunTape::take() {
    end_run();
    writer_.reset();  // ends the open keys line
    std::string text = text_.str();
    text_.str({});
    return text;
}

void RunTape::end_run() {
    if (!run_ || !writer_) return;
    writer_->mouse(*run_);
    run_.reset();
}

KeyEvent RunTape::next_key() {
    KeyEvent key = HostWrapper::next_key();
    // Kept even with no tape running, because begin writes it as the tape's first key.
    if (key.kind == KeyEvent::Kind::Byte) last_key_ = key.byte;
    if (writer_) {
        end_run();
        if (key.kind == KeyEvent::Kind::Byte)
            writer_->key(key.byte);
        else
            writer_->key_event(key.kind);
    }
    return key;
}

bool RunTape::mouse_reset() {
    bool present = HostWrapper::mouse_reset();
    if (!present && writer_ && !told_no_mouse_) {
        told_no_mouse_ = true;
        writer_->mouse_none();
    }
    return present;
}

MouseState RunTape::mouse_read() {
    MouseState state = HostWrapper::mouse_read();
    if (!writer_) return state;
    if (run_ && run_->state.buttons == state.buttons && run_->state.x == state.x && run_->state.y == state.y &&
        run_->count < UINT32_MAX) {
        ++run_->count;
    } else {
        end_run();
        run_ = headless::MouseRead{state, 1};
    }
    return state;
}

}  // namespace platform::record
