#pragma once
// The bridge between the program and its page: the page's scripts (page.js
// and the others beside it) as the Page the host calls, and the page's
// events (keys, the pointer, fingers, gamepads, the canvas's size, the
// sound card's requests) handed to the host that started the page.

#include <string>
#include <vector>

#include "platform/web/page.h"

namespace platform::web {

// The page's address as a command line: "?delay-unit=200&mute" gives
// "--delay-unit=200" and "--mute"; the settings the page remembers come
// after what the address names.
std::vector<std::string> page_arguments();

// The page of this tab.
Page& browser_page();

}  // namespace platform::web
