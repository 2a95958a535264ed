/*
 * Each push helper zeroes an SDL_Event, fills in the fields of its kind and leaves a copy on SDL's
 * queue, where the code under test meets it when it next polls, in the order pushed. Reading
 * pixels goes the other way, from the window's surface into a plain vector that tests can compare.
 */
#pragma once
// SDL events as the window would get them, pushed onto SDL's queue, and
// the window's pixels read back.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorky_test {

inline void push_text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.timestamp = SDL_GetTicks();
    // The event holds its text in a fixed array, so a longer string is cut to fit, with room kept
    // for the closing zero.
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    SDL_PushEvent(&e);
}

inline void push_key(SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint32 type = SDL_KEYDOWN) {
    SDL_Event e{};
    e.type = type;
    e.key.timestamp = SDL_GetTicks();
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    // The scancode follows from the keycode through SDL's current layout, so a caller names only
    // the key's meaning; a keycode the layout lacks gives the unknown scancode.
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

inline void push_button(Uint8 button, bool down, int x = 100, int y = 100) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

inline void push_window_event(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
}

// The window's pixels, as 0xFFRRGGBB, row by row.
inline std::vector<std::uint32_t> window_pixels(SDL_Window* window, int& w, int& h) {
    // The surface belongs to the window and must not be freed here.
    SDL_Surface* s = SDL_GetWindowSurface(window);
    w = s->w;
    h = s->h;
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        // The pitch counts bytes and may exceed the width of the pixels, so the row is found in
        // bytes before it is read as 32-bit pixels.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            Uint8 r, g, b;
            SDL_GetRGB(row[x], s->format, &r, &g, &b);
            out[static_cast<std::size_t>(y) * w + x] = 0xFF000000u | r << 16 | g << 8 | b;
        }
    }
    return out;
}

}  // namespace vorky_test
