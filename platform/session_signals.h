#pragma once
// The signals that end a session from outside, taken as what the player can
// do: SIGINT is Ctrl-Break; SIGTERM and SIGHUP (a desktop logging out, a
// terminal closed) close the window, so that the list is saved as by the
// quit key. The handlers only note a signal; a host asks for it where it
// looks for Ctrl-Break and a closed window.

#include "platform/host.h"

namespace platform {

class SessionSignals {
public:
    // Installs the handlers. A signal the program was started with ignored
    // (nohup, a background job) stays ignored.
    SessionSignals();
    // Puts back the handlers that were there before.
    ~SessionSignals();
    SessionSignals(const SessionSignals&) = delete;
    SessionSignals& operator=(const SessionSignals&) = delete;

    // What came since the last call, each signal counted once: a closed
    // window before Ctrl-Break.
    static Interrupt take();
};

}  // namespace platform
