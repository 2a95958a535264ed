/*
 * Turns SDL key codes and modifier bits into the shared key table's KeyPress, whose meaning the
 * platform's translate_key decides. For keys without a meaning, key_text works out a byte from the
 * key alone, and MissingText holds that byte until real text arrives or take() collects it.
 */
#include "platform/sdl/keymap.h"

#include <utility>

#include "platform/cp437.h"

namespace platform::sdl {
namespace {

PcKey pc_key(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z) return PcKey::Letter;
    if (sym >= SDLK_0 && sym <= SDLK_9) return PcKey::Digit;
    // SDL numbers F1 to F12 in a row, so F5 is F1 + 4; PcKey must keep the same order, as it must
    // for Keypad1 to Keypad9. SDL puts keypad 0 after 9, hence its own case below.
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<PcKey>(static_cast<int>(PcKey::F1) + (sym - SDLK_F1));
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9)
        return static_cast<PcKey>(static_cast<int>(PcKey::Keypad1) + (sym - SDLK_KP_1));
    switch (sym) {
        case SDLK_UP: return PcKey::Up;
        case SDLK_DOWN: return PcKey::Down;
        case SDLK_LEFT: return PcKey::Left;
        case SDLK_RIGHT: return PcKey::Right;
        case SDLK_HOME: return PcKey::Home;
        case SDLK_END: return PcKey::End;
        case SDLK_PAGEUP: return PcKey::PageUp;
        case SDLK_PAGEDOWN: return PcKey::PageDown;
        case SDLK_INSERT: return PcKey::Insert;
        case SDLK_DELETE: return PcKey::Delete;
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER: return PcKey::Enter;
        case SDLK_ESCAPE: return PcKey::Escape;
        case SDLK_BACKSPACE: return PcKey::Backspace;
        case SDLK_TAB: return PcKey::Tab;
        case SDLK_PAUSE: return PcKey::Pause;
        case SDLK_CANCEL: return PcKey::Cancel;
        case SDLK_SPACE: return PcKey::Space;
        case SDLK_KP_0: return PcKey::Keypad0;
        case SDLK_KP_PERIOD: return PcKey::KeypadPeriod;
        default: return PcKey::Other;
    }
}

}  // namespace

KeyPress key_press(SDL_Keycode sym, Uint16 mod) {
    KeyPress press;
    press.key = pc_key(sym);
    // SDL's codes for these keys are their ASCII characters, letters in lower case whatever Shift
    // says.
    if (press.key == PcKey::Letter || press.key == PcKey::Digit) press.letter = static_cast<char>(sym);
    press.ctrl = (mod & KMOD_CTRL) != 0;
    // AltGr arrives as Mode on X11; it types characters and is no Alt.
    press.alt = (mod & KMOD_ALT) != 0 && (mod & KMOD_MODE) == 0;
    press.shift = (mod & KMOD_SHIFT) != 0;
    press.num_lock = (mod & KMOD_NUM) != 0;
    return press;
}

KeyAction translate_key(SDL_Keycode sym, Uint16 mod) { return platform::translate_key(key_press(sym, mod)); }

std::optional<std::uint8_t> key_text(SDL_Keycode sym, Uint16 mod) {
    if ((mod & (KMOD_CTRL | KMOD_ALT | KMOD_MODE)) != 0) return std::nullopt;
    const bool shift = (mod & KMOD_SHIFT) != 0;
    // Shift and Caps Lock together cancel out and give a small letter.
    const bool capitals = shift != ((mod & KMOD_CAPS) != 0);
    if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<std::uint8_t>(capitals ? sym - 'a' + 'A' : sym);
    // The Latin-1 letters of a keyboard's own (ä, ö, å); their capitals are
    // 32 below, but for the sign of division among them.
    if (sym >= 0xE0 && sym <= 0xFE && sym != 0xF7)
        return cp437::from_unicode(static_cast<char32_t>(capitals ? sym - 0x20 : sym));
    // What Shift makes of another key is the keyboard layout's to say.
    if (shift || sym < ' ' || sym > '~') return std::nullopt;
    return static_cast<std::uint8_t>(sym);
}

// Replaces any byte still waiting, so take() must be called before the next key is handed in.
void MissingText::key_down(SDL_Keycode sym, Uint16 mod) {
    if (!text_comes_) waiting_ = key_text(sym, mod);
}

void MissingText::text_came() {
    text_comes_ = true;
    waiting_.reset();
}

// Empties the slot as it reads it, so a byte is typed once.
std::optional<std::uint8_t> MissingText::take() { return std::exchange(waiting_, std::nullopt); }

}  // namespace platform::sdl
