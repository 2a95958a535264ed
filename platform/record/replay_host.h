#pragma once
// Plays a recording back in front of the window host: keys, mouse reads and
// the recorded Ctrl-Break or closed window come from the recording; showing,
// time and sound go to the window, so the game runs at its real pace with
// its sound. The viewer's own keys and buttons reach nothing (the window
// host still does Alt+Enter and F12 where the game waits); closing the
// window, or Ctrl-Break, ends the replay at once without saving the list.

#include "platform/headless/script.h"
#include "platform/host_wrapper.h"

namespace platform::record {

class ReplayHost : public HostWrapper {
public:
    ReplayHost(Host& window, headless::Script recording);

    void show(const Frame& frame, ShowReason reason) override;
    KeyEvent next_key() override;
    Interrupt poll_interrupt() override;
    bool mouse_reset() override { return streams_.script().mouse_present; }
    MouseState mouse_read() override;
    bool graphics_available() override {
        return streams_.script().graphics_available && HostWrapper::graphics_available();
    }

    // A key read holds the screen this long, so that a viewer sees what the
    // player saw; longer when the screen is new since the last key (the
    // game paused, drove or moved the cursor to another row).
    static constexpr Micros KEY_HOLD_US = 200000;
    static constexpr Micros NEW_SCREEN_HOLD_US = 1500000;

private:
    // The viewer closed the window or pressed Ctrl-Break: throws ProgramExit.
    void check_viewer();

    headless::ScriptStreams streams_;
    bool new_screen_ = true;
    int key_row_ = -1;  // the cursor's row at the last key read
};

}  // namespace platform::record
