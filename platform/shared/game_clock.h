#pragma once
// The game's time, read from a host's real clock: it stands still while
// the game is paused, and runs slower or faster when the player makes the
// delay unit longer or shorter. The game counts its pauses in units of
// its own time, so a pause of n units lasts n of the player's units.

#include <limits>

#include "platform/host.h"

namespace platform {

class GameClock {
public:
    // `unit`: the delay unit the game counts in, which is where the
    // player's unit starts.
    explicit GameClock(Micros unit = 1000) : game_unit_(unit), unit_(unit) {}

    // The game's time at the given real time (never earlier than the last
    // change of the clock).
    Micros at(Micros real) const;
    // The real time at which the game's time reaches `game`: never while
    // paused.
    Micros real_at(Micros game) const;

    void pause(Micros real);
    void resume(Micros real);
    bool paused() const { return paused_; }

    // The player's delay unit, from the given real time on.
    void set_unit(Micros unit, Micros real);
    Micros unit() const { return unit_; }

    static constexpr Micros NEVER = std::numeric_limits<Micros>::max();

private:
    void restart(Micros real);

    Micros game_unit_;
    Micros unit_;
    bool paused_ = false;
    // Since real time `real_mark_` the game's time runs on from `game_mark_`.
    Micros real_mark_ = 0;
    Micros game_mark_ = 0;
};

}  // namespace platform
