#pragma once
// vorky --verify: every kept run replayed at full speed, each against its
// entry of the list.

#include <ostream>

#include "app/options.h"

namespace app {

// One line per entry on out: its position, name and points, then
// "verified", "differs: the run drives N" or "no run kept". Returns 0 when
// nothing differs, exit_code::DIFFERS when something does.
int run_verify(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace app
