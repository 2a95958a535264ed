#pragma once
// What a key pressed in the window means to a DOS program: the bytes that
// READKEY would give for it on a PC, or one of the window's own keys.

#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::sdl {

struct KeyAction {
    enum class Kind {
        None,              // nothing of its own; a typed character comes as text
        Bytes,             // one or two bytes for the key queue
        Break,             // Ctrl-Break
        ToggleFullscreen,  // Alt+Enter
        Screenshot,        // F12
        Pause,             // Pause: the game stops until the next key
        ReleaseMouse,      // Ctrl+F10: the pointer is let go
        LongerUnit,        // Ctrl+F11: the delay unit grows, the game slows
        ShorterUnit,       // Ctrl+F12: the delay unit shrinks, the game speeds up
    };
    Kind kind = Kind::None;
    std::uint8_t bytes[2] = {0, 0};
    int count = 0;

    bool operator==(const KeyAction&) const = default;
};

// The meaning of a key-down. A key that gives Bytes, Break or a window key
// may also bring a text event (Alt+A brings "a"); that event belongs to the
// key and must not be queued again.
KeyAction translate_key(SDL_Keycode sym, Uint16 mod);

// The code-page-437 bytes of typed text; characters that code page 437
// lacks, and control characters, are dropped.
std::string text_to_cp437(std::string_view utf8);

}  // namespace platform::sdl
