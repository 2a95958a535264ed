/*
 * Turns a key press into what the game reads or the host does, and typed text into code page 437.
 * translate_key() tries the host's commands first, then the keys with a scan code, then control
 * bytes and Alt combinations; the first match wins, so the order of the tests is part of the
 * mapping. A press that matches none, such as a plain letter, gives a default KeyAction.
 */
#include "platform/shared/pc_keymap.h"

#include "platform/cp437.h"
#include "platform/pc_keys.h"

namespace platform {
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
std::uint8_t extended_scan(PcKey key, bool num_lock) {
    switch (key) {
        case PcKey::Up: return pc_keys::UP;
        case PcKey::Down: return pc_keys::DOWN;
        case PcKey::Left: return pc_keys::LEFT;
        case PcKey::Right: return pc_keys::RIGHT;
        case PcKey::Home: return pc_keys::HOME;
        case PcKey::End: return pc_keys::END;
        case PcKey::PageUp: return pc_keys::PGUP;
        case PcKey::PageDown: return pc_keys::PGDN;
        case PcKey::Insert: return pc_keys::INS;
        case PcKey::Delete: return pc_keys::DEL;
        default: break;
    }
    // The subtraction needs F1 to F11 to stand in order and without gaps in PcKey: F3 gives 3. F12
    // does not get this far, as translate_key() has returned by then.
    if (key >= PcKey::F1 && key <= PcKey::F11) {
        return pc_keys::function_key(static_cast<int>(key) - static_cast<int>(PcKey::F1) + 1);
    }
    if (num_lock) return 0;
    switch (key) {
        case PcKey::Keypad8: return pc_keys::UP;
        case PcKey::Keypad2: return pc_keys::DOWN;
        case PcKey::Keypad4: return pc_keys::LEFT;
        case PcKey::Keypad6: return pc_keys::RIGHT;
        case PcKey::Keypad7: return pc_keys::HOME;
        case PcKey::Keypad1: return pc_keys::END;
        case PcKey::Keypad9: return pc_keys::PGUP;
        case PcKey::Keypad3: return pc_keys::PGDN;
        case PcKey::Keypad0: return pc_keys::INS;
        case PcKey::KeypadPeriod: return pc_keys::DEL;
        default: return 0;
    }
}

}  // namespace

KeyAction translate_key(const KeyPress& press) {
    const PcKey key = press.key;
    const bool ctrl = press.ctrl;
    const bool alt = press.alt;
    const bool enter = key == PcKey::Enter;

    // The host's own keys first: they never reach the game.
    if (ctrl && key == PcKey::F6) return of_kind(KeyAction::Kind::Mute);
    if (ctrl && key == PcKey::F7) return of_kind(KeyAction::Kind::Quieter);
    if (ctrl && key == PcKey::F8) return of_kind(KeyAction::Kind::Louder);
    if (ctrl && key == PcKey::F9) return of_kind(KeyAction::Kind::ToggleGhost);
    if (ctrl && key == PcKey::F10) return of_kind(KeyAction::Kind::ReleaseMouse);
    if (ctrl && key == PcKey::F11) return of_kind(KeyAction::Kind::LongerUnit);
    if (ctrl && key == PcKey::F12) return of_kind(KeyAction::Kind::ShorterUnit);
    // Must follow the Ctrl+F12 test, or that combination would take a screenshot.
    if (key == PcKey::F12) return of_kind(KeyAction::Kind::Screenshot);
    if (alt && enter) return of_kind(KeyAction::Kind::ToggleFullscreen);
    if ((key == PcKey::Pause && ctrl) || key == PcKey::Cancel) return of_kind(KeyAction::Kind::Break);
    if (key == PcKey::Pause) return of_kind(KeyAction::Kind::Pause);

    // The modifiers make no difference from here on for these keys: Ctrl+Up sends the same two
    // bytes as Up. A scan of 0 means no such key and falls through.
    if (std::uint8_t scan = extended_scan(key, press.num_lock)) return extended(scan);

    if (enter) return bytes(ctrl ? 10 : 13);
    switch (key) {
        case PcKey::Escape: return bytes(27);
        case PcKey::Backspace: return bytes(ctrl ? 127 : 8);
        case PcKey::Tab: return press.shift ? extended(15) : bytes(9);
        default: break;
    }

    const bool letter = key == PcKey::Letter && press.letter >= 'a' && press.letter <= 'z';
    const bool digit = key == PcKey::Digit && press.letter >= '0' && press.letter <= '9';
    // Has to come before the letter tests, or Ctrl+Alt+A would send byte 1 as Ctrl+A does.
    if (ctrl && alt) return {};
    if (ctrl && letter) return bytes(static_cast<std::uint8_t>(press.letter - 'a' + 1));
    if (alt && letter) return extended(pc_keys::LETTER_SCAN[static_cast<std::size_t>(press.letter - 'a')]);
    // Alt+1 to Alt+9 give 120 to 128, and Alt+0 follows them at 129, though '0' sorts before '1';
    // hence its own line.
    if (alt && digit && press.letter != '0') return extended(static_cast<std::uint8_t>(120 + (press.letter - '1')));
    if (alt && digit) return extended(129);
    return {};
}

std::string text_to_cp437(std::string_view utf8) {
    std::string out;
    while (!utf8.empty()) {
        char32_t c = 0;
        std::size_t used = cp437::decode_utf8(utf8, c);
        // When nothing more can be decoded the loop ends, and what was converted so far is
        // returned.
        if (used == 0) break;
        utf8.remove_prefix(used);
        // Enter, Tab, Escape and Backspace get their bytes from translate_key(); dropping control
        // characters here keeps such a key from counting twice when the text holds it too.
        if (c < 32 || c == 127) continue;
        // A character that code page 437 lacks is left out, with no substitute in its place.
        if (auto byte = cp437::from_unicode(c)) out.push_back(static_cast<char>(*byte));
    }
    return out;
}

}  // namespace platform
