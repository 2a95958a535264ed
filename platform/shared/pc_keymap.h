#pragma once
// What a key pressed on a modern keyboard means to a DOS program: the bytes
// that READKEY would give for it on a PC, or one of the host's own keys.
// Each real-time host names its keys in these terms; the table is here once.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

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
        Mute,              // Ctrl+F6: the tones off, or on again
        Quieter,           // Ctrl+F7: the volume down a step
        Louder,            // Ctrl+F8: the volume up a step
        ToggleGhost,       // Ctrl+F9: the ghost car shown or hidden
    };
    Kind kind = Kind::None;
    std::uint8_t bytes[2] = {0, 0};
    int count = 0;

    bool operator==(const KeyAction&) const = default;
};

// A key by what it is, whatever the host calls it.
// clang-format off
enum class PcKey {
    Other,  // a key with no meaning of its own (typed characters come as text)
    Letter,  // a to z, by the letter it types (KeyPress::letter)
    Digit,   // the main row's 0 to 9 (KeyPress::letter holds '0' to '9')
    Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Enter, Escape, Backspace, Tab, Pause, Cancel,
    Space,  // the space bar (its space comes as text)
    // The keypad with Num Lock off; with it on these type digits.
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadPeriod,
};
// clang-format on

struct KeyPress {
    PcKey key = PcKey::Other;
    char letter = 0;  // 'a'-'z' for Letter, '0'-'9' for Digit
    bool ctrl = false;
    bool alt = false;  // Alt, not AltGr
    bool shift = false;
    bool num_lock = false;
};

// The meaning of a key-down. A key that gives Bytes, Break or a host key
// may also bring typed text (Alt+A brings "a"); that text belongs to the key
// and must not be queued again.
KeyAction translate_key(const KeyPress& press);

// The code-page-437 bytes of typed text; characters that code page 437
// lacks, and control characters, are dropped.
std::string text_to_cp437(std::string_view utf8);

}  // namespace platform
