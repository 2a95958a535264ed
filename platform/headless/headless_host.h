#pragma once
// The host for tests and tools: no window and no sound card. A virtual clock
// that pauses and tones advance at once, keys and mouse reads from a script,
// and a transcript of what the player would have seen and heard.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/headless/script.h"
#include "platform/host.h"
#include "platform/shared/ghost.h"
#include "platform/shared/session_signals.h"
#include "platform/text_screen.h"

namespace platform::headless {

struct Tone {
    unsigned hz;
    Micros start;
    Micros length;
};

struct Options {
    Micros unit_us = 1000;
    // When set, the graphics surface is written as NAME-0001.png and so on:
    // at the first pause after each entry into graphics mode and at each
    // return to text mode.
    std::optional<std::string> png_prefix;
    // The ghost's paths, followed as a window would follow them; nothing of
    // it reaches the transcript or the pictures, which are the game's.
    GhostSource* ghost = nullptr;
};

// The rows of a text screen as the transcript writes them: "|" and the row's
// text in UTF-8, one a line, down to the cursor's row or the last row with
// text, whichever is lower.
std::string transcript_rows(const TextScreen& screen);

class HeadlessHost : public Host {
public:
    HeadlessHost(Script script, std::ostream& transcript, Options options = {});

    void show(const Frame& frame, ShowReason reason) override;
    KeyEvent next_key() override;
    // The input file's keys are the same whatever they are for.
    void reading_keys(KeyUse) override {}
    // SIGINT, SIGTERM and SIGHUP while the host lives (see
    // session_signals.h), else the script's own.
    Interrupt poll_interrupt() override {
        const Interrupt signal = SessionSignals::take();
        return signal != Interrupt::None ? signal : streams_.poll_interrupt();
    }
    bool mouse_reset() override { return streams_.script().mouse_present; }
    MouseState mouse_read() override;
    Micros now() override { return clock_; }
    void wait_until(Micros when) override;
    void sound(unsigned hz) override;
    void nosound() override;
    bool graphics_available() override { return streams_.script().graphics_available; }
    void stage_begins(int stage) override { ghost_.stage_begins(stage); }
    // Not written in the transcript, which is the game's; kept for tests.
    void stage_splits(const std::vector<std::string>& lines) override { splits_.push_back(lines); }

    // Ends the transcript with the final screen and the exit code.
    void finish(int exit_code);
    // Whether some of the transcript could not be written, and the errno
    // value of the write that failed first (0 when not known).
    bool transcript_lost() const { return lost_; }
    int transcript_error() const { return write_error_; }

    const std::vector<Tone>& tones() const { return tones_; }
    std::size_t keys_left() const { return streams_.keys_left(); }
    std::uint64_t mouse_reads() const { return streams_.mouse_reads(); }
    // The pauses shown in graphics mode: the frames of the stages.
    std::uint64_t frames() const { return frames_; }
    // The ghost, for tests: where it stands in the frame shown last.
    const Ghost& ghost() const { return ghost_; }
    // The splits told, each stage's lines.
    const std::vector<std::vector<std::string>>& splits() const { return splits_; }

private:
    void write_screen(const char* label, const TextScreen& screen);
    void write_png(const Surface& surface);
    // Time in delay units, as the transcript gives it.
    std::string units(Micros t) const;
    // Notes the first write to the transcript that failed.
    void check_written();

    SessionSignals signals_;
    ScriptStreams streams_;
    std::ostream& out_;
    Options options_;
    Ghost ghost_;
    std::vector<std::vector<std::string>> splits_;
    Micros clock_ = 0;
    std::uint64_t frames_ = 0;
    std::optional<Tone> playing_;
    std::vector<Tone> tones_;
    Frame last_frame_{};
    // The text screen as the program left it (the console is gone by then).
    std::optional<TextScreen> final_screen_;
    unsigned shown_entry_ = 0;
    std::size_t png_count_ = 0;
    bool lost_ = false;
    int write_error_ = 0;
};

}  // namespace platform::headless
