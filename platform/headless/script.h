#pragma once
// The headless host's input file: the key stream and the mouse stream of one
// run, written by hand or recorded from a game played in the window.

#include <cstdint>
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

struct Script {
    std::vector<KeyEvent> keys;
    std::vector<MouseRead> mouse;
    std::vector<MouseInterrupt> interrupts;  // in the order of the file
    bool mouse_present = true;
    bool graphics_available = true;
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
    KeyEvent next_key();
    // The next mouse read; past the end of the stream the buttons are up and
    // the mouse stays where it was.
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
