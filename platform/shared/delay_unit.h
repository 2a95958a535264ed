#pragma once
// The player's speed control: a delay unit made longer or shorter in steps
// of about a quarter, on the preferred numbers 1, 1.25, 1.6, 2, 2.5, 3.15,
// 4, 5, 6.3, 8 of each tenfold, from 0.1 ms to 10 ms.

#include <string>

#include "platform/host.h"

namespace platform {

constexpr Micros SHORTEST_DELAY_UNIT = 100;
constexpr Micros LONGEST_DELAY_UNIT = 10000;

// The next step up or down from a unit; a unit outside the steps goes to
// the nearest step that way, and the ends stay where they are.
Micros longer_delay_unit(Micros unit);
Micros shorter_delay_unit(Micros unit);
// "delay unit 1.25 ms", as the title bar shows it.
std::string describe_delay_unit(Micros unit);

}  // namespace platform
