#pragma once
// How the program ends from deep inside a screen or a stage: these are thrown
// and caught once, in app::play (app/app.cpp), the one place that turns every
// way out of the game into an exit code. Nothing in the platform ends the
// process itself.

namespace platform {

// End the program with this exit code (Ctrl-Break: 255).
struct ProgramExit {
    int code;
};

// A drawing operation came while graphics mode is off because it could not
// be entered. app::play writes the BGI error line and ends with exit code 1.
struct GraphicsNotInitialized {};

// The player closed the window: the program ends as the quit key ends it.
struct QuitRequest {};

// The headless host's key stream ran out: exit code 3.
struct InputExhausted {};

}  // namespace platform
