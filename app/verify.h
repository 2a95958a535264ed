#pragma once
// vorky --verify: every kept run replayed at full speed, each against its
// entry of the list.

#include <cstdint>
#include <ostream>
#include <string>

#include "app/options.h"

namespace app {

// Replays a kept run at full speed from the list it carries, the verdict on
// its entry: "verified" when it drives those points and types that name,
// else what it does instead ("differs: the run drives 15"); a run that goes
// on past the bound of a run from elsewhere (platform/headless/script.h),
// "too long to check (the run goes on past 200000 frames)". The page's
// verdicts are these too.
std::string verify_run(const std::string& recording, std::int16_t points, const std::string& name);

// One line per entry on out: its position, name and points, then its
// verdict, or "no run kept". Returns 0 when every run is verified,
// exit_code::DIFFERS when one differs or is too long to check.
int run_verify(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace app
