#include "platform/record/recorder.h"

#include <chrono>
#include <string>

#include "platform/cp437.h"
#include "platform/headless/headless_host.h"
#include "platform/surface.h"
#include "platform/text_screen.h"

namespace platform::record {
namespace {

// A long run of equal reads is written a second at a time, so that a kill
// loses at most the last second of a stage.
constexpr std::chrono::seconds WRITE_EVERY{1};

}  // namespace

Recorder::Recorder(Host& inner, TextOut& out, std::string_view preamble)
    : HostWrapper(inner), streams_(out, WRITE_EVERY) {
    out << preamble;
    out.flush();
}

void Recorder::note_screen(const char* label, const TextScreen& screen) {
    std::string rows = headless::transcript_rows(screen);
    if (!rows.empty() && rows.back() == '\n') rows.pop_back();
    streams_.lines().comment(label);
    streams_.lines().comment(rows);
}

void Recorder::show(const Frame& frame, ShowReason reason) {
    if (frame.graphics != nullptr && frame.graphics->entries() != entries_) {
        entries_ = frame.graphics->entries();
        streams_.end_run();
        streams_.lines().comment("graphics mode after: " + cp437::to_utf8(frame.text->row_text(0)));
    }
    if (reason == ShowReason::CloseGraph) {
        // A stage's end: everything it read goes to the file.
        streams_.end_run();
        stage_ended_ = true;
    }
    if (reason == ShowReason::KeyWait && frame.graphics == nullptr && stage_ended_) {
        stage_ended_ = false;
        note_screen("screen after the stage:", *frame.text);
    }
    // Ctrl-Break shows its ^C as the program ends, and the end shows the
    // same screen again: one final screen in the file.
    if (reason == ShowReason::Exit && !final_noted_) {
        final_noted_ = true;
        streams_.end_run();
        note_screen("final screen:", *frame.text);
    }
    HostWrapper::show(frame, reason);
}

KeyEvent Recorder::next_key() {
    KeyEvent key = HostWrapper::next_key();
    streams_.key(key);
    return key;
}

Interrupt Recorder::poll_interrupt() {
    Interrupt interrupt = HostWrapper::poll_interrupt();
    streams_.interrupt_checked(interrupt);
    return interrupt;
}

bool Recorder::mouse_reset() {
    bool present = HostWrapper::mouse_reset();
    if (!present) streams_.mouse_missing();
    return present;
}

MouseState Recorder::mouse_read() {
    MouseState state = HostWrapper::mouse_read();
    streams_.mouse_read(state);
    return state;
}

bool Recorder::graphics_available() {
    bool available = HostWrapper::graphics_available();
    if (!available && !told_no_graphics_) {
        told_no_graphics_ = true;
        streams_.lines().graphics_fail();
    }
    return available;
}

}  // namespace platform::record
