#pragma once
// The files the page and the program share by name, in the program's files
// (Emscripten's memory). The page's scripts have these names from names.js,
// which the build writes from this header (tools/page_names), so that each
// is written once.

namespace platform::web {

// The recording the player chose to race, put in place by the page.
inline constexpr const char* GHOST_FILE = "vorky-ghost.txt";
// The run the page was opened to play (a link's #run=..., a dropped file),
// written by the page before the program starts; none when it was opened
// for a game.
inline constexpr const char* SHARED_RUN_FILE = "vorky-shared-run.txt";

}  // namespace platform::web
