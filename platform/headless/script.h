#pragma once
// The headless host's input file: the key stream and the mouse stream of one
// run, written by hand or recorded from a game played in the window.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/host.h"

namespace platform::headless {

struct MouseRead {
    MouseState state;
    std::uint32_t count = 1;  // the same read this many times in a row
};

// Ctrl-Break or a closed window placed in the mouse stream: it comes at the
// game's next check for them after the first after_reads mouse reads, once
// skip more checks have passed. (A stage checks once a frame, in its pause,
// before the frame's mouse read.)
struct MouseInterrupt {
    Interrupt kind = Interrupt::Close;
    std::uint64_t after_reads = 0;
    std::uint32_t skip = 0;
};

// The newest format of input files this program reads. A file names its
// format in its first line, "format 2"; one without that line is format 1.
// The number changes only when old files would play differently.
constexpr int NEWEST_FORMAT = 2;

// One entry of the list a recording began from: the name in the console's
// code page, as the list holds it, and the points.
struct ListEntry {
    std::string name;
    std::int16_t points = 0;
    bool operator==(const ListEntry&) const = default;
};

// How far a run that did not come from this program's own play is replayed
// (a kept run verified or watched, a link, a ghost's recording): a file may
// hold a mouse read repeated four thousand million times, a car circling for
// ever, or keys for ever. Far above any game: a stage's points stop at 32767,
// and a game has five stages.
struct ReplayBound {
    std::uint64_t frames = 0;  // mouse reads, one a frame of a stage
    std::uint64_t keys = 0;    // keys read
};
inline constexpr ReplayBound RUN_FROM_ELSEWHERE{200000, 100000};

struct Script {
    int format = 1;
    // What a recording of format 2 holds beside the two streams, so that it
    // replays the same anywhere: the list as the recording began ("list N"
    // and N "entry" lines), the delay unit it was played at, and for a
    // kept run the processor class and what the run put on the list.
    std::optional<std::vector<ListEntry>> list;
    std::optional<std::int64_t> delay_unit_us;
    std::optional<int> processor;  // 1, 2 or 3
    std::optional<ListEntry> result;
    // "end": the recording stops here on purpose (a kept run ends at the
    // name typed); the key read that finds no more keys ends the replay
    // quietly. Without it, keys running out means the file was cut short.
    bool ends = false;
    std::vector<KeyEvent> keys;
    std::vector<MouseRead> mouse;
    std::vector<MouseInterrupt> interrupts;  // in the order of the file
    bool mouse_present = true;
    bool graphics_available = true;
    // Not in the file: set by whoever loads a run from elsewhere. Reading
    // past it throws platform::ReplayTooLong.
    std::optional<ReplayBound> bound;
};

// A malformed input file: the line it was found on and what is wrong.
struct ScriptError : std::runtime_error {
    ScriptError(int line_, const std::string& what) : std::runtime_error(what), line(line_) {}
    int line;
};

Script parse_script(std::string_view text);

// Plays a script's streams back: the keys in order, the mouse reads with
// their repeat counts, and the interrupts of the mouse stream where they
// were placed. Both the headless host and the player of recordings use it.
class ScriptStreams {
public:
    explicit ScriptStreams(Script script) : script_(std::move(script)) {}

    // The next item of the key stream; EndOfInput once it has run out.
    // Past the script's bound, platform::ReplayTooLong.
    KeyEvent next_key();
    // The next mouse read; past the end of the stream the buttons are up and
    // the mouse stays where it was. Past the script's bound,
    // platform::ReplayTooLong.
    MouseState mouse_read();
    // One check for Ctrl-Break or a closed window.
    Interrupt poll_interrupt();

    const Script& script() const { return script_; }
    std::size_t keys_left() const { return script_.keys.size() - next_key_; }
    std::uint64_t mouse_reads() const { return mouse_reads_; }

private:
    Script script_;
    std::size_t next_key_ = 0;
    std::size_t mouse_index_ = 0;
    std::uint32_t mouse_used_ = 0;
    std::uint64_t mouse_reads_ = 0;
    MouseState last_mouse_{};
    std::size_t next_interrupt_ = 0;
    std::uint32_t checks_since_read_ = 0;
};

}  // namespace platform::headless
