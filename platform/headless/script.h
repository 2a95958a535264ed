#pragma once
// The headless host's input file: the key stream and the mouse stream of one
// run, written by hand or recorded from a game played in the window.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"

namespace platform::headless {

struct MouseRead {
    MouseState state;
    std::uint32_t count = 1;  // the same read this many times in a row
};

struct Script {
    std::vector<KeyEvent> keys;
    std::vector<MouseRead> mouse;
    bool mouse_present = true;
    bool graphics_available = true;
};

// A malformed input file: the line it was found on and what is wrong.
struct ScriptError : std::runtime_error {
    ScriptError(int line_, const std::string& what) : std::runtime_error(what), line(line_) {}
    int line;
};

Script parse_script(std::string_view text);

}  // namespace platform::headless
