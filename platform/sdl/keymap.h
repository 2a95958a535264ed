#pragma once
// The window's keys in the terms of the PC's key table (platform/shared/pc_keymap.h).

#include <SDL.h>

#include <cstdint>
#include <optional>

#include "platform/shared/pc_keymap.h"

namespace platform::sdl {

using platform::KeyAction;
using platform::KeyPress;
using platform::text_to_cp437;

// The meaning of a key-down in the window. A key that gives Bytes, Break or
// a window key may also bring a text event (Alt+A brings "a"); that event
// belongs to the key and must not be queued again.
KeyAction translate_key(SDL_Keycode sym, Uint16 mod);
// The key by what it is, as the PC's key table names it.
KeyPress key_press(SDL_Keycode sym, Uint16 mod);

// The code-page-437 byte a key with no meaning of its own types by itself,
// where that is plain from the key: a letter (in capitals with Shift or Caps
// Lock), a digit, a space or a sign of the main keys without Shift. None
// for a key held with Ctrl, Alt or AltGr, or whose text depends on more.
std::optional<std::uint8_t> key_text(SDL_Keycode sym, Uint16 mod);

// Some desktops deliver a key's press and never the text it types (SDL's
// Wayland driver, where no keyboard was there when it started). There a key
// with no meaning of its own types key_text, until text is seen to come:
// from then on the text alone types. A key whose text comes is typed once.
class MissingText {
public:
    // Off, where the text is sure to come (X11).
    explicit MissingText(bool may_be_missing = true) : text_comes_(!may_be_missing) {}
    // A key-down with no meaning of its own: it waits for its text.
    void key_down(SDL_Keycode sym, Uint16 mod);
    // Text came: the waiting key's own, and text comes on this desktop.
    void text_came();
    // The waiting key's byte when its text did not come, taken when the
    // next key comes or the events are all read.
    std::optional<std::uint8_t> take();

private:
    bool text_comes_;
    std::optional<std::uint8_t> waiting_;
};

}  // namespace platform::sdl
