#pragma once
// The host on which a recording's game is played to take the ghost's
// paths: the recording's streams at full speed on a virtual clock, no
// transcript, no sound, no signals; at each pause of a stage it notes the
// car's pixel. It plays the recording's first game only: a stage begun a
// second time is another game, and ends the play (by GhostRecorder::Done,
// which the one who plays it catches).

#include <cstddef>

#include "platform/headless/script.h"
#include "platform/host.h"
#include "platform/shared/ghost.h"

namespace platform::record {

class GhostRecorder : public Host {
public:
    // Thrown from show when the first game's stages are all taken.
    struct Done {};

    // A stage of more pauses than this (the count stops at 32767) is cut
    // there, and the play ends: a car held circling for ever would
    // otherwise keep the program from starting.
    static constexpr std::size_t MAX_POINTS = 40000;

    explicit GhostRecorder(headless::Script script) : streams_(std::move(script)) {}

    void show(const Frame& frame, ShowReason reason) override;
    KeyEvent next_key() override { return streams_.next_key(); }
    void reading_keys(KeyUse) override {}
    Interrupt poll_interrupt() override { return streams_.poll_interrupt(); }
    bool mouse_reset() override { return streams_.script().mouse_present; }
    MouseState mouse_read() override { return streams_.mouse_read(); }
    Micros now() override { return clock_; }
    void wait_until(Micros when) override {
        if (when > clock_) clock_ = when;
    }
    void sound(unsigned) override {}
    void nosound() override {}
    bool graphics_available() override { return streams_.script().graphics_available; }
    void stage_begins(int stage) override { follower_.stage_begins(stage); }

    // The paths taken so far.
    const GhostPaths& paths() const { return paths_; }
    GhostPaths take_paths() { return std::move(paths_); }

private:
    headless::ScriptStreams streams_;
    Micros clock_ = 0;
    StageFollower follower_;
    GhostPath* current_ = nullptr;
    GhostPaths paths_;
};

}  // namespace platform::record
