#pragma once
// The window's keys in the terms of the PC's key table (platform/shared/pc_keymap.h).

#include <SDL.h>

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

}  // namespace platform::sdl
