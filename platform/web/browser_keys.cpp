#include "platform/web/browser_keys.h"

#include <array>
#include <utility>

#include "platform/cp437.h"

namespace platform::web {
namespace {

// The keys with names of their own. The keypad's keys with Num Lock off are
// named as the navigation keys, and give the same scan codes.
// clang-format off
constexpr std::array<std::pair<std::string_view, PcKey>, 29> NAMED{{
    {"ArrowUp", PcKey::Up},       {"ArrowDown", PcKey::Down},     {"ArrowLeft", PcKey::Left},
    {"ArrowRight", PcKey::Right}, {"Home", PcKey::Home},          {"End", PcKey::End},
    {"PageUp", PcKey::PageUp},    {"PageDown", PcKey::PageDown},  {"Insert", PcKey::Insert},
    {"Delete", PcKey::Delete},    {"F1", PcKey::F1},              {"F2", PcKey::F2},
    {"F3", PcKey::F3},            {"F4", PcKey::F4},              {"F5", PcKey::F5},
    {"F6", PcKey::F6},            {"F7", PcKey::F7},              {"F8", PcKey::F8},
    {"F9", PcKey::F9},            {"F10", PcKey::F10},            {"F11", PcKey::F11},
    {"F12", PcKey::F12},          {"Enter", PcKey::Enter},        {"Escape", PcKey::Escape},
    {"Backspace", PcKey::Backspace}, {"Tab", PcKey::Tab},         {"Pause", PcKey::Pause},
    {"Cancel", PcKey::Cancel},    {"Esc", PcKey::Escape},
}};
// clang-format on

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The browser's tab and window shortcuts, which a page cannot or should not
// take: closing, opening and reloading tabs, and the developer's tools.
bool browser_shortcut(std::string_view key, std::string_view code, const BrowserModifiers& m) {
    if (!m.ctrl || m.alt) return false;
    if (m.shift) return true;
    char c = 0;
    if (key.size() == 1) c = lower(key[0]);
    else if (code.size() == 4 && code.starts_with("Key")) c = lower(code[3]);
    return c == 'w' || c == 't' || c == 'n' || c == 'q' || c == 'r';
}

KeyPress press_of(std::string_view key, std::string_view code, const BrowserModifiers& m) {
    KeyPress press;
    press.ctrl = m.ctrl && !m.alt_graph;
    press.alt = m.alt && !m.alt_graph;
    press.shift = m.shift;
    press.num_lock = true;  // the keypad's digits come as typed text
    for (const auto& [name, pc] : NAMED) {
        if (key == name) {
            press.key = pc;
            return press;
        }
    }
    // A letter as the layout types it; where Alt makes it another character,
    // as the key it is on.
    if (key.size() == 1 && lower(key[0]) >= 'a' && lower(key[0]) <= 'z') {
        press.key = PcKey::Letter;
        press.letter = lower(key[0]);
    } else if (code.size() == 4 && code.starts_with("Key")) {
        press.key = PcKey::Letter;
        press.letter = lower(code[3]);
    } else if (key == " " || code == "Space") {
        press.key = PcKey::Space;
    } else if (code.size() == 6 && code.starts_with("Digit")) {
        press.key = PcKey::Digit;
        press.letter = code[5];
    }
    return press;
}

// Keys that are only held with others: pressing one does not resume a pause.
bool is_modifier(std::string_view key) {
    for (std::string_view name : {"Control", "Shift", "Alt", "AltGraph", "Meta", "OS", "Fn", "CapsLock", "NumLock",
                                  "ScrollLock", "Hyper", "Super"})
        if (key == name) return true;
    return false;
}

// One character, not a key's name ("a", "ä", "€"; not "Shift").
bool is_character(std::string_view key) {
    char32_t c = 0;
    return !key.empty() && cp437::decode_utf8(key, c) == key.size();
}

}  // namespace

BrowserKey read_browser_key(std::string_view key, std::string_view code, BrowserModifiers mods) {
    BrowserKey result;
    if (browser_shortcut(key, code, mods)) {
        result.for_browser = true;
        return result;
    }
    const KeyPress press = press_of(key, code, mods);
    result.modifier = is_modifier(key);
    result.action = translate_key(press);
    result.press = press;
    result.replay = replay_control(press);
    if (result.action.kind == KeyAction::Kind::None && !press.ctrl && !press.alt && is_character(key)) {
        result.typed = text_to_cp437(key);
    }
    return result;
}

}  // namespace platform::web
