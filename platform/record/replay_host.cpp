/*
 * Feeds the game from the recording while the window shows it. Key reads and interrupt checks
 * first look for the viewer's own interrupt, which leaves by ProgramExit and never reaches the
 * game as a recorded event. show and mouse_read set new_screen_, which next_key turns into a
 * longer hold and clears.
 */
#include "platform/record/replay_host.h"

#include "platform/exit.h"
#include "platform/text_screen.h"

namespace platform::record {

ReplayHost::ReplayHost(Host& window, headless::Script recording)
    : HostWrapper(window), streams_(std::move(recording)) {}

void ReplayHost::check_viewer() {
    switch (HostWrapper::poll_interrupt()) {
        case Interrupt::None: return;
        case Interrupt::Close: throw ProgramExit{0};
        case Interrupt::Break: throw ProgramExit{255};
    }
}

void ReplayHost::show(const Frame& frame, ShowReason reason) {
    if (reason != ShowReason::KeyWait) new_screen_ = true;
    if (reason == ShowReason::KeyWait && frame.text != nullptr) {
        if (frame.text->cursor_row() != key_row_) new_screen_ = true;
        key_row_ = frame.text->cursor_row();
    }
    HostWrapper::show(frame, reason);
}

KeyEvent ReplayHost::next_key() {
    check_viewer();
    HostWrapper::wait_until(HostWrapper::now() + (new_screen_ ? NEW_SCREEN_HOLD_US : KEY_HOLD_US));
    new_screen_ = false;
    // Asked again because the viewer may have closed the window during the hold.
    check_viewer();
    return streams_.next_key();
}

Interrupt ReplayHost::poll_interrupt() {
    check_viewer();
    return streams_.poll_interrupt();
}

MouseState ReplayHost::mouse_read() {
    new_screen_ = true;
    return streams_.mouse_read();
}

}  // namespace platform::record
