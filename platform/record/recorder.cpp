/*
 * Passes each call to the host behind and writes down what the game got from it. Equal mouse reads
 * gather in run_ and reach the file only through end_run, so keys and interrupts call it before
 * writing themselves, which keeps the streams in the order the game read them.
 */
#include "platform/record/recorder.h"

#include <string>

#include "platform/cp437.h"
#include "platform/headless/headless_host.h"
#include "platform/surface.h"
#include "platform/text_screen.h"

namespace platform::record {
namespace {

constexpr std::chrono::seconds WRITE_EVERY{1};

}  // namespace

Recorder::Recorder(Host& inner, std::ostream& out, std::string_view preamble) : HostWrapper(inner), writer_(out) {
    // Goes straight to the stream before the writer has put anything there, so these stay the
    // first lines.
    out << preamble;
    out.flush();
}

// writer_ is still alive here, so the last run gets out before its own destructor ends the open
// line.
Recorder::~Recorder() { end_run(); }

void Recorder::end_run() {
    if (!run_) return;
    writer_.mouse(*run_);
    run_.reset();
}

void Recorder::note_screen(const char* label, const TextScreen& screen) {
    std::string rows = headless::transcript_rows(screen);
    if (!rows.empty() && rows.back() == '\n') rows.pop_back();
    writer_.comment(label);
    writer_.comment(rows);
}

void Recorder::show(const Frame& frame, ShowReason reason) {
    // The surface's entry count differs from the remembered one only on a new entry, so later
    // frames of the same stage add no comment.
    if (frame.graphics != nullptr && frame.graphics->entries() != entries_) {
        entries_ = frame.graphics->entries();
        end_run();
        writer_.comment("graphics mode after: " + cp437::to_utf8(frame.text->row_text(0)));
    }
    if (reason == ShowReason::CloseGraph) {
        // A stage's end: everything it read goes to the file.
        end_run();
        stage_ended_ = true;
    }
    // The flag is set at a stage's end and cleared here, so later waits write no screen.
    if (reason == ShowReason::KeyWait && frame.graphics == nullptr && stage_ended_) {
        stage_ended_ = false;
        note_screen("screen after the stage:", *frame.text);
    }
    if (reason == ShowReason::Exit) {
        end_run();
        note_screen("final screen:", *frame.text);
    }
    HostWrapper::show(frame, reason);
}

KeyEvent Recorder::next_key() {
    KeyEvent key = HostWrapper::next_key();
    end_run();
    if (key.kind == KeyEvent::Kind::Byte)
        writer_.key(key.byte);
    else
        writer_.key_event(key.kind);
    return key;
}

Interrupt Recorder::poll_interrupt() {
    Interrupt interrupt = HostWrapper::poll_interrupt();
    ++checks_;
    if (interrupt != Interrupt::None) {
        end_run();
        // The skip leaves out the check that found the event: two empty checks after a mouse read,
        // then a Break on the third, give 2.
        writer_.mouse_interrupt(interrupt, checks_ - 1);
    }
    return interrupt;
}

bool Recorder::mouse_reset() {
    bool present = HostWrapper::mouse_reset();
    if (!present && !told_no_mouse_) {
        told_no_mouse_ = true;
        writer_.mouse_none();
    }
    return present;
}

MouseState Recorder::mouse_read() {
    MouseState state = HostWrapper::mouse_read();
    checks_ = 0;
    // A full count starts a new run instead of wrapping to 0.
    const bool same = run_ && run_->state.buttons == state.buttons && run_->state.x == state.x &&
                      run_->state.y == state.y && run_->count < UINT32_MAX;
    // The clock is asked only when the count is a multiple of 8, which spares most reads the call.
    // If a second has passed at count 8, those 8 are written and this read starts a new run at 1.
    if (same && (run_->count % 8 != 0 || std::chrono::steady_clock::now() - run_began_ < WRITE_EVERY)) {
        ++run_->count;
    } else {
        end_run();
        run_ = headless::MouseRead{state, 1};
        run_began_ = std::chrono::steady_clock::now();
    }
    return state;
}

bool Recorder::graphics_available() {
    bool available = HostWrapper::graphics_available();
    // The game may ask again, but the directive is written once.
    if (!available && !told_no_graphics_) {
        told_no_graphics_ = true;
        writer_.graphics_fail();
    }
    return available;
}

}  // namespace platform::record
