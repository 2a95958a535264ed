#pragma once
// vorky --verify: every kept run replayed at full speed, each against its
// entry of the list.

#include <cstdint>
#include <ostream>
#include <string>

#include "app/options.h"

namespace app {

// Replays a kept run at full speed from the list it carries: empty when it
// drives those points and types that name, else what it does instead
// ("the run drives 15").
std::string verify_run(const std::string& recording, std::int16_t points, const std::string& name);

// One line per entry on out: its position, name and points, then
// "verified", "differs: the run drives N" or "no run kept". Returns 0 when
// nothing differs, exit_code::DIFFERS when something does.
int run_verify(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace app
