#include "platform/shared/game_clock.h"

#include <algorithm>

namespace platform {

Micros GameClock::at(Micros real) const {
    if (paused_ || real <= real_mark_) return game_mark_;
    // Long double: a long session's microseconds times a unit stay exact.
    return game_mark_ + static_cast<Micros>(static_cast<long double>(real - real_mark_) * game_unit_ / unit_);
}

Micros GameClock::real_at(Micros game) const {
    if (game <= game_mark_) return real_mark_;
    if (paused_) return NEVER;
    const long double span = static_cast<long double>(game - game_mark_) * unit_ / game_unit_;
    // Rounded up, so that the game's time has reached `game` by then.
    Micros real = real_mark_ + static_cast<Micros>(span);
    while (at(real) < game) ++real;
    return real;
}

void GameClock::restart(Micros real) {
    game_mark_ = at(real);
    real_mark_ = std::max(real, real_mark_);
}

void GameClock::pause(Micros real) {
    restart(real);
    paused_ = true;
}

void GameClock::resume(Micros real) {
    if (!paused_) return;
    paused_ = false;
    real_mark_ = real;
}

void GameClock::set_unit(Micros unit, Micros real) {
    restart(real);
    unit_ = std::max<Micros>(unit, 1);
}

}  // namespace platform
