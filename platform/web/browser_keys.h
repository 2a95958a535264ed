#pragma once
// A key-down in the browser, by its KeyboardEvent `key` and `code`, as the
// PC's key table reads it (platform/shared/pc_keymap.h). Knows no Emscripten, so
// it is tested natively.

#include <optional>
#include <string>
#include <string_view>

#include "platform/shared/pc_keymap.h"
#include "platform/shared/replay_controls.h"
#include "platform/shared/steering.h"

namespace platform::web {

struct BrowserModifiers {
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    bool alt_graph = false;  // AltGr types characters and is neither Ctrl nor Alt
};

struct BrowserKey {
    KeyAction action;                     // the key's own meaning
    std::string typed;                    // else the code-page-437 bytes it types
    bool for_browser = false;             // a shortcut the browser keeps (Ctrl+W and the like)
    KeyPress press;                       // the key by what it is, for the steering keys (platform/shared/steering.h)
    bool modifier = false;                // only held with others (Shift, Control, ...)
    std::optional<ReplayControl> replay;  // the replay's control it is while a replay plays
};

BrowserKey read_browser_key(std::string_view key, std::string_view code, BrowserModifiers mods);

}  // namespace platform::web
