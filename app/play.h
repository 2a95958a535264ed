#pragma once
// One game on a host, from start-up to the exit code: every host's program
// (the command line's and the browser page's) plays through here.

#include <cstdint>
#include <functional>
#include <string>

#include "app/options.h"
#include "platform/headless/script.h"
#include "platform/host.h"
#include "platform/shared/replay_controls.h"
#include "platform/text_out.h"
#include "scores/kept_runs.h"
#include "scores/list_keeper.h"

namespace game {
class Vorky;
}

namespace app {

// How a game came to its end: the title menu's quit key, or one of the ways
// out of platform/exit.h.
enum class Ending {
    Menu,            // the quit key: the menu's own exit code
    Exited,          // ProgramExit (Ctrl-Break): its code
    GraphicsFailed,  // a drawing came while graphics mode was off
    Closed,          // QuitRequest: the window was closed
    OutOfKeys,       // InputExhausted: the input's keys ran out
    TooLong,         // ReplayTooLong: a run from elsewhere went past its bound
};
struct GameEnd {
    Ending ending;
    int code;              // its exit code (for keys that ran out, app::play_game may say another)
    std::string why = {};  // what a run that went too long went past
};

// The game's title menu to its end, the one place where the ways out of a
// game are caught: every game the program plays comes through here. When a
// drawing came while graphics mode was off, graphics_failed is called first
// (to write what the graphics library said), and a way out it meets is
// taken as any other. With `practice`, stage `practice` alone in place of
// the title menu.
GameEnd play_to_end(game::Vorky& vorky, const std::function<void()>& graphics_failed = {}, int practice = 0);

// What a game is played from, when it is not the player at the controls.
struct Played {
    // The recording or input file played, for the list it carries and for
    // whether it ends on purpose ("end").
    const platform::headless::Script* script = nullptr;
    // Played in the window (--replay, --watch): keys that run out mean a
    // recording cut short, told in one line with its own exit code.
    bool window_replay = false;
    // A replay of any kind: the list is not saved unless --replay-saves.
    bool replay = false;
    // Told of every run's placement: the position (0 when it did not
    // qualify), the total and the name typed.
    std::function<void(int position, std::int16_t total, const std::string& name)> placed;
    // Told of the list and its runs as they stand: once at start, then after
    // every run (with that run's recording, placed or not).
    std::function<void(const scores::Lista& list, const scores::KeptRuns& runs, const std::string& run)> list_changed;
    // Told why, when a run from elsewhere went past its bound (else that is
    // one line on err).
    std::function<void(const std::string& why)> too_long;
    // A replay's viewer's controls (none: it plays at its pace), and what a
    // jump does to the recording being written (--record) before the game
    // starts again: without it there are no jumps while one is written.
    platform::ReplayControls* controls = nullptr;
    std::function<void()> restart_record;
    // The list's save in a host that keeps the files elsewhere too (the page,
    // in the browser's storage): it runs `save` between bringing the files
    // in and storing what was written. Only a game that saves calls it. (A
    // plain function: the page's waits for its lock in it, and a wait may
    // not pass through a std::function, which the page's build leaves as
    // code that never waits.)
    scores::SaveOutcome (*around_save)(const std::function<scores::SaveOutcome()>& save) = nullptr;
};

// The game on the given host: start-up in its order, the title menu, and
// the exit code each way out of the game comes to. With --autopilot the
// driver holds the mouse in front of the host, and with a record stream the
// recorder stands in front of the driver and writes what the game consumed,
// the driver's buttons included. Outermost, next to the game, stands the run
// tape, which takes each run that enters the list to keep its recording
// beside it.
int play_wrapped(platform::Host& host, const Options& options, platform::TextOut* record, platform::TextOut& err,
                 const Played& played = {});

// A recording replayed in front of host: the game reads the recording's
// streams, and starts from the list it carries (played.script is set here;
// the replay is told to play_wrapped as one). With the viewer's controls, a
// jump plays the game again from the start, unseen up to the stage jumped
// to (platform/record/replay_host.h).
int play_replay(platform::Host& host, platform::headless::Script recording, const Options& options,
                platform::TextOut* record, platform::TextOut& err, Played played = {});

// What the game needs of a script besides its streams: its list, its end.
platform::headless::Script without_streams(const platform::headless::Script& script);

// The first lines of a recording: its format, what made it and when, the
// delay unit, the processor class (1-3, 0 for none) and the list it began
// from; for a practice of a stage, how it replays.
std::string recording_preamble(std::string_view made_by, std::int64_t delay_unit_us, int processor,
                               const std::vector<platform::headless::ListEntry>& list, int practice = 0);

// Now, as a recording's preamble dates it ("2027-01-02 23:10:35 UTC").
std::string now_utc();

}  // namespace app
