#pragma once
// How the program ends from deep inside a screen or a stage, and the exit
// codes it ends with. The exceptions are thrown and caught once, in
// app::play_to_end (app/play.cpp), through which every game the program
// plays comes: app::play_game turns each way out into an exit code (the
// ghost's play of a recording, app/ghost.cpp, into the end of that play);
// app/app.cpp and the page's program (app/web_main.cpp) turn the command
// line's and the files' problems into theirs. Nothing in the platform calls exit(); the one exception is the X
// display going away under the window, which ends the process from
// platform::session_lost after the list is saved (platform/shared/session_signals.h).

#include <array>
#include <string>

namespace platform {

// Every exit code the program has, each in one place.
namespace exit_code {
constexpr int QUIT = 0;             // the quit key, a closed window, SIGTERM, SIGHUP
constexpr int GRAPHICS_FAILED = 1;  // graphics mode failed and a drawing followed
constexpr int USAGE = 2;            // a bad command line, input file, folder, or no display
constexpr int INPUT_EXHAUSTED = 3;  // the headless input ran out of keys
constexpr int RECORDING_CUT =
    4;  // a recording played in the window ends before the game does, or a replay stops at its bound
constexpr int DIFFERS = 1;  // --verify: a kept run does not drive its entry
constexpr int LIST_NOT_SAVED =
    73;                       // the game ended as the quit key ends it, but Lista.lst could not be saved (EX_CANTCREAT)
constexpr int SOFTWARE = 70;  // a fault of the program's own (sysexits.h's EX_SOFTWARE)
constexpr int TRANSCRIPT_LOST =
    74;                     // standard output (the headless transcript, --help, a link) could not be written (EX_IOERR)
constexpr int BREAK = 255;  // Ctrl-Break
}  // namespace exit_code

// What each code means, in the words of --help.
struct ExitCodeMeaning {
    int code;
    const char* meaning;
};
inline constexpr std::array EXIT_CODES{
    ExitCodeMeaning{exit_code::QUIT, "quit or window closed"},
    ExitCodeMeaning{exit_code::GRAPHICS_FAILED, "graphics mode failed or a run differs"},
    ExitCodeMeaning{exit_code::USAGE, "bad command line, file or folder, or no display"},
    ExitCodeMeaning{exit_code::INPUT_EXHAUSTED, "--headless input out of keys"},
    ExitCodeMeaning{exit_code::RECORDING_CUT, "a replay cut short, or stopped at its bound"},
    ExitCodeMeaning{exit_code::SOFTWARE, "an internal error"},
    ExitCodeMeaning{exit_code::LIST_NOT_SAVED, "Lista.lst not saved"},
    ExitCodeMeaning{exit_code::TRANSCRIPT_LOST, "standard output not written"},
    ExitCodeMeaning{exit_code::BREAK, "Ctrl-Break"},
};

// End the program with this exit code (Ctrl-Break: exit_code::BREAK).
struct ProgramExit {
    int code;
};

// A drawing operation came while graphics mode is off because it could not
// be entered. app::play_game writes the BGI error line and ends with
// exit_code::GRAPHICS_FAILED.
struct GraphicsNotInitialized {};

// The player closed the window: the program ends as the quit key ends it.
struct QuitRequest {};

// The headless host's key stream ran out: exit_code::INPUT_EXHAUSTED.
struct InputExhausted {};

// A replay of a run that did not come from this program's own play went
// past its bound (platform/headless/script.h): app::play_game says why in
// one line, and the replay ends with exit_code::RECORDING_CUT.
struct ReplayTooLong {
    std::string why;  // "the run goes on past 200000 frames"
};

}  // namespace platform
