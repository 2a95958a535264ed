#pragma once
// Opens the window host from its module, vorky-window.so: beside the
// program in the build tree, in the library folder when installed.

#include <memory>
#include <ostream>

#include "platform/host.h"
#include "platform/sdl/sdl_host.h"

namespace app {

// The window, or null when there is none: why is then told on err in one
// line (no module to load, or no display to open a window on).
std::unique_ptr<platform::Host> load_window(const platform::sdl::Options& options, std::ostream& err);

}  // namespace app
