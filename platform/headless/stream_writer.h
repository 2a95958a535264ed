#pragma once
// The two input streams as a game consumes them, written in the input
// file's format: every key byte read, every mouse read (equal reads in a
// row as one line with a repeat count), the mouse missing, and Ctrl-Break
// and a closed window where they came. What every recording of a game
// writes, whole or a run at a time.

#include <chrono>
#include <cstdint>
#include <optional>

#include "platform/headless/script.h"
#include "platform/headless/script_writer.h"
#include "platform/host.h"
#include "platform/text_out.h"

namespace platform::headless {

class StreamWriter {
public:
    // write_every: a long run of equal reads is written at least this often
    // on the real clock (a count of 8 at a time), so that a kill loses at
    // most that much; without it a run is written when it ends.
    explicit StreamWriter(TextOut& out, std::optional<std::chrono::steady_clock::duration> write_every = std::nullopt)
        : lines_(out), write_every_(write_every) {}
    ~StreamWriter() { end_run(); }
    StreamWriter(const StreamWriter&) = delete;
    StreamWriter& operator=(const StreamWriter&) = delete;

    // A key read: a byte, or Ctrl-Break or a closed window in the keys.
    void key(const KeyEvent& key);
    void mouse_read(const MouseState& state);
    // A check for Ctrl-Break or a closed window between mouse reads; one
    // that came is written with the checks before it since the last read.
    void interrupt_checked(Interrupt interrupt);
    // "mouse none", the first time the game finds no mouse.
    void mouse_missing();
    // Writes the run of equal mouse reads in progress.
    void end_run();
    // The file's other lines (comments, "graphics fail"), as they are:
    // after the run in progress only when end_run() is called first.
    ScriptWriter& lines() { return lines_; }

private:
    ScriptWriter lines_;
    std::optional<std::chrono::steady_clock::duration> write_every_;
    std::optional<MouseRead> run_;
    // When the run began, on the real clock (kept only with write_every).
    std::chrono::steady_clock::time_point run_began_;
    // Checks for interrupts since the last mouse read.
    std::uint32_t checks_ = 0;
    bool told_no_mouse_ = false;
};

}  // namespace platform::headless
