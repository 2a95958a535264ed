#pragma once
// The window host as a module of its own (vorky-window.so), loaded only when
// a window is opened, so that a headless run loads no SDL. This header knows
// no SDL: it is what the loader and the module agree on.

#include <ostream>
#include <string>

#include "platform/host.h"
#include "platform/sdl/sdl_host.h"

namespace platform::sdl {

// The module's one entry point, found by this name. It opens the window for
// the program of the given version; on failure it returns null and says why
// in `why`, with `no_display` set when the failure was the display's.
using OpenWindowEntry = Host* (*)(const char* version, const Options& options, std::ostream& err, std::string& why,
                                  bool& no_display);
inline constexpr const char OPEN_WINDOW_ENTRY[] = "vorky_open_window";

}  // namespace platform::sdl
