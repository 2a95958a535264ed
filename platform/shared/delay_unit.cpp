/*
 * Steps a delay unit along an ascending table by binary search, and words it for display.
 */
#include "platform/shared/delay_unit.h"

#include <algorithm>
#include <array>

#include "platform/text_out.h"

namespace platform {

namespace {

constexpr std::array<Micros, 21> STEPS = {100,  125,  160,  200,  250,  315,  400,  500,  630,  800,  1000,
                                          1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000};

}  // namespace

Micros longer_delay_unit(Micros unit) {
    auto next = std::upper_bound(STEPS.begin(), STEPS.end(), unit);
    // Above the table a unit stays put: 12000 gives 12000, not 10000.
    return next == STEPS.end() ? std::max(unit, STEPS.back()) : *next;
}

Micros shorter_delay_unit(Micros unit) {
    // The first step not below unit, so 1100 finds 1250 and gives 1000.
    auto next = std::lower_bound(STEPS.begin(), STEPS.end(), unit);
    return next == STEPS.begin() ? std::min(unit, STEPS.front()) : *(next - 1);
}

std::string describe_delay_unit(Micros unit) { return "delay unit " + thousandths(unit) + " ms"; }

}  // namespace platform
