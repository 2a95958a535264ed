#pragma once
// The signals that end a session from outside, taken as what the player can
// do: SIGINT is Ctrl-Break; SIGTERM and SIGHUP (a desktop logging out, a
// terminal closed) close the window, so that the list is saved as by the
// quit key. Ctrl-Break waits for the game's next text output, so a second
// SIGINT closes the window too, at once, with one line on stderr. The
// handlers only note a signal; a host asks for it where it looks for
// Ctrl-Break and a closed window.

#include <functional>

#include "platform/host.h"

namespace platform {

class SessionSignals {
public:
    // Installs the handlers. A SIGHUP the program was started with ignored
    // (nohup) stays ignored.
    SessionSignals();
    // Puts back the handlers that were there before.
    ~SessionSignals();
    SessionSignals(const SessionSignals&) = delete;
    SessionSignals& operator=(const SessionSignals&) = delete;

    // What came since the last call, each signal counted once: a closed
    // window before Ctrl-Break.
    static Interrupt take();
};

// The display went away under the window (the X server ended): the game
// cannot be returned to. Does what was set by on_session_lost (the save of
// the list) and ends the process with the exit code that returns, as a
// closed window ends it (0 with nothing set). For a host that learns of it
// where it cannot unwind.
[[noreturn]] void session_lost();
// What session_lost must still do, returning the exit code; an empty
// function for nothing.
void on_session_lost(std::function<int()> last_words);

}  // namespace platform
