#pragma once
// One game on a host, from start-up to the exit code: every host's program
// (the command line's and the browser page's) plays through here.

#include <ostream>

#include "app/options.h"
#include "platform/host.h"

namespace app {

// Start-up in its order, the title menu, and the one place where every way
// out of the game becomes an exit code.
int play_game(platform::Host& host, const Options& options, std::ostream& err);

// The game on the given host; with --autopilot the driver holds the mouse
// in front of it, and with a record stream the recorder stands outermost
// and writes what the game consumed, the driver's buttons included.
int play_wrapped(platform::Host& host, const Options& options, std::ostream* record, std::ostream& err);

}  // namespace app
