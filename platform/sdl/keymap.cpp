#include "platform/sdl/keymap.h"

#include "platform/cp437.h"

namespace platform::sdl {
namespace {

KeyAction bytes(std::uint8_t byte) {
    KeyAction a;
    a.kind = KeyAction::Kind::Bytes;
    a.bytes[0] = byte;
    a.count = 1;
    return a;
}

// An extended key: a zero, then its scan code.
KeyAction extended(std::uint8_t scan) {
    KeyAction a;
    a.kind = KeyAction::Kind::Bytes;
    a.bytes[0] = 0;
    a.bytes[1] = scan;
    a.count = 2;
    return a;
}

KeyAction of_kind(KeyAction::Kind kind) {
    KeyAction a;
    a.kind = kind;
    return a;
}

// PC scan codes of the letter keys, a to z, by the letter they type.
constexpr std::uint8_t LETTER_SCAN[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                          49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// The scan code of a navigation or function key, 0 when the key is none.
// Keypad keys count only with Num Lock off; with it on they type digits.
std::uint8_t extended_scan(SDL_Keycode sym, bool num_lock) {
    switch (sym) {
        case SDLK_UP: return 72;
        case SDLK_DOWN: return 80;
        case SDLK_LEFT: return 75;
        case SDLK_RIGHT: return 77;
        case SDLK_HOME: return 71;
        case SDLK_END: return 79;
        case SDLK_PAGEUP: return 73;
        case SDLK_PAGEDOWN: return 81;
        case SDLK_INSERT: return 82;
        case SDLK_DELETE: return 83;
        case SDLK_F1: return 59;
        case SDLK_F2: return 60;
        case SDLK_F3: return 61;
        case SDLK_F4: return 62;
        case SDLK_F5: return 63;
        case SDLK_F6: return 64;
        case SDLK_F7: return 65;
        case SDLK_F8: return 66;
        case SDLK_F9: return 67;
        case SDLK_F10: return 68;
        case SDLK_F11: return 133;
        default: break;
    }
    if (num_lock) return 0;
    switch (sym) {
        case SDLK_KP_8: return 72;
        case SDLK_KP_2: return 80;
        case SDLK_KP_4: return 75;
        case SDLK_KP_6: return 77;
        case SDLK_KP_7: return 71;
        case SDLK_KP_1: return 79;
        case SDLK_KP_9: return 73;
        case SDLK_KP_3: return 81;
        case SDLK_KP_0: return 82;
        case SDLK_KP_PERIOD: return 83;
        default: return 0;
    }
}

}  // namespace

KeyAction translate_key(SDL_Keycode sym, Uint16 mod) {
    const bool ctrl = (mod & KMOD_CTRL) != 0;
    // AltGr arrives as Mode on X11; it types characters and is no Alt.
    const bool alt = (mod & KMOD_ALT) != 0 && (mod & KMOD_MODE) == 0;
    const bool shift = (mod & KMOD_SHIFT) != 0;
    const bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER || sym == SDLK_RETURN2;

    // The window's own keys first: they never reach the game.
    if (sym == SDLK_F12) return of_kind(KeyAction::Kind::Screenshot);
    if (alt && enter) return of_kind(KeyAction::Kind::ToggleFullscreen);
    if ((sym == SDLK_PAUSE && ctrl) || sym == SDLK_CANCEL) return of_kind(KeyAction::Kind::Break);

    if (std::uint8_t scan = extended_scan(sym, (mod & KMOD_NUM) != 0)) return extended(scan);

    if (enter) return bytes(ctrl ? 10 : 13);
    switch (sym) {
        case SDLK_ESCAPE: return bytes(27);
        case SDLK_BACKSPACE: return bytes(ctrl ? 127 : 8);
        case SDLK_TAB: return shift ? extended(15) : bytes(9);
        default: break;
    }

    const bool letter = sym >= SDLK_a && sym <= SDLK_z;
    if (ctrl && alt) return {};
    if (ctrl && letter) return bytes(static_cast<std::uint8_t>(sym - SDLK_a + 1));
    if (alt && letter) return extended(LETTER_SCAN[sym - SDLK_a]);
    if (alt && sym >= SDLK_1 && sym <= SDLK_9) return extended(static_cast<std::uint8_t>(120 + (sym - SDLK_1)));
    if (alt && sym == SDLK_0) return extended(129);
    return {};
}

std::string text_to_cp437(std::string_view utf8) {
    std::string out;
    while (!utf8.empty()) {
        char32_t c = 0;
        std::size_t used = cp437::decode_utf8(utf8, c);
        if (used == 0) break;
        utf8.remove_prefix(used);
        if (c < 32 || c == 127) continue;
        if (auto byte = cp437::from_unicode(c)) out.push_back(static_cast<char>(*byte));
    }
    return out;
}

}  // namespace platform::sdl
