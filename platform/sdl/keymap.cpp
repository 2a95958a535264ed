#include "platform/sdl/keymap.h"

#include "platform/cp437.h"
#include "platform/pc_keys.h"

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

// The scan code of a navigation or function key, 0 when the key is none.
// Keypad keys count only with Num Lock off; with it on they type digits.
std::uint8_t extended_scan(SDL_Keycode sym, bool num_lock) {
    switch (sym) {
        case SDLK_UP: return pc_keys::UP;
        case SDLK_DOWN: return pc_keys::DOWN;
        case SDLK_LEFT: return pc_keys::LEFT;
        case SDLK_RIGHT: return pc_keys::RIGHT;
        case SDLK_HOME: return pc_keys::HOME;
        case SDLK_END: return pc_keys::END;
        case SDLK_PAGEUP: return pc_keys::PGUP;
        case SDLK_PAGEDOWN: return pc_keys::PGDN;
        case SDLK_INSERT: return pc_keys::INS;
        case SDLK_DELETE: return pc_keys::DEL;
        case SDLK_F1: return pc_keys::function_key(1);
        case SDLK_F2: return pc_keys::function_key(2);
        case SDLK_F3: return pc_keys::function_key(3);
        case SDLK_F4: return pc_keys::function_key(4);
        case SDLK_F5: return pc_keys::function_key(5);
        case SDLK_F6: return pc_keys::function_key(6);
        case SDLK_F7: return pc_keys::function_key(7);
        case SDLK_F8: return pc_keys::function_key(8);
        case SDLK_F9: return pc_keys::function_key(9);
        case SDLK_F10: return pc_keys::function_key(10);
        case SDLK_F11: return pc_keys::function_key(11);
        default: break;
    }
    if (num_lock) return 0;
    switch (sym) {
        case SDLK_KP_8: return pc_keys::UP;
        case SDLK_KP_2: return pc_keys::DOWN;
        case SDLK_KP_4: return pc_keys::LEFT;
        case SDLK_KP_6: return pc_keys::RIGHT;
        case SDLK_KP_7: return pc_keys::HOME;
        case SDLK_KP_1: return pc_keys::END;
        case SDLK_KP_9: return pc_keys::PGUP;
        case SDLK_KP_3: return pc_keys::PGDN;
        case SDLK_KP_0: return pc_keys::INS;
        case SDLK_KP_PERIOD: return pc_keys::DEL;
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
    if (ctrl && sym == SDLK_F10) return of_kind(KeyAction::Kind::ReleaseMouse);
    if (ctrl && sym == SDLK_F11) return of_kind(KeyAction::Kind::LongerUnit);
    if (ctrl && sym == SDLK_F12) return of_kind(KeyAction::Kind::ShorterUnit);
    if (sym == SDLK_F12) return of_kind(KeyAction::Kind::Screenshot);
    if (alt && enter) return of_kind(KeyAction::Kind::ToggleFullscreen);
    if ((sym == SDLK_PAUSE && ctrl) || sym == SDLK_CANCEL) return of_kind(KeyAction::Kind::Break);
    if (sym == SDLK_PAUSE) return of_kind(KeyAction::Kind::Pause);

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
    if (alt && letter) return extended(pc_keys::LETTER_SCAN[static_cast<std::size_t>(sym - SDLK_a)]);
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
