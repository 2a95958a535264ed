#pragma once
// What the real-time hosts, the window and the page, do alike around the
// game: its clock, which the player pauses (the tone silent meanwhile) and
// speeds up or slows down, with the waits on it that such a change ends and
// takes up again on the changed clock.

#include "platform/host.h"
#include "platform/shared/game_clock.h"
#include "platform/shared/pacer.h"

namespace platform {

class HostTime {
public:
    // `real` is the host's own clock, the one its pacer keeps.
    HostTime(PacerClock& real, FramePacer& pacer, Micros unit) : real_(real), pacer_(pacer), clock_(unit) {}

    // The game's time now.
    Micros now() { return clock_.at(real_.now()); }
    bool paused() const { return clock_.paused(); }
    Micros unit() const { return clock_.unit(); }

    // Each is true when it changed the clock; a wait under way then ends
    // its pause and goes on on the changed clock.
    bool pause();
    bool resume();
    bool set_unit(Micros unit);

    // What the sound card plays for the game's tone: nothing while paused.
    unsigned card_hz(unsigned game_hz) const { return paused() ? 0 : game_hz; }

    // Returns when the game's time reaches `when` (never while paused), or
    // when `keep_waiting`, the host's own look at its events at each wake
    // (given the time left), says false.
    void wait_until(Micros when, const FramePacer::Poll& keep_waiting);

private:
    PacerClock& real_;
    FramePacer& pacer_;
    GameClock clock_;
    unsigned changes_ = 0;
};

}  // namespace platform
