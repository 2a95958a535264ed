// Keys of the window as a DOS program reads them: control codes, extended
// keys as zero and scan code, the window's own keys, typed text as
// code-page-437 bytes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/keymap.h"
#include "platform/shared/replay_controls.h"

using platform::sdl::key_text;
using platform::sdl::KeyAction;
using platform::sdl::MissingText;
using platform::sdl::text_to_cp437;
using platform::sdl::translate_key;

namespace {

// Builds the expected action of a key that types something. The list must be no longer than the
// array in KeyAction, since the copy below checks no bound.
KeyAction bytes(std::vector<int> b) {
    KeyAction a;
    a.kind = KeyAction::Kind::Bytes;
    a.count = static_cast<int>(b.size());
    // The table writes codes as plain ints, so each is narrowed to a byte here; values must stay
    // within 0 to 255, as 133 for F11 does.
    for (std::size_t i = 0; i < b.size(); ++i) a.bytes[i] = static_cast<std::uint8_t>(b[i]);
    return a;
}

// Expected action of a key that types nothing. Only the kind is set, so the count compared in the
// test is the one a fresh KeyAction has.
KeyAction of(KeyAction::Kind kind) {
    KeyAction a;
    a.kind = kind;
    return a;
}

struct KeyCase {
    // Also becomes the end of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* name;
    SDL_Keycode sym;
    // A mask of SDL modifier bits: held keys and lock states together, joined with | when a row
    // needs two.
    Uint16 mod;
    KeyAction expected;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of KeyCase. Without
// it a failing row would be printed as the raw bytes of the struct.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class Keys : public testing::TestWithParam<KeyCase> {};

TEST_P(Keys, GiveWhatAPcGives) {
    const KeyCase& c = GetParam();
    KeyAction got = translate_key(c.sym, c.mod);
    EXPECT_EQ(static_cast<int>(got.kind), static_cast<int>(c.expected.kind));
    // Stops the row here if the counts differ, because the loop below runs to got.count and would
    // otherwise compare bytes that the expected action never set.
    ASSERT_EQ(got.count, c.expected.count);
    for (int i = 0; i < got.count; ++i) EXPECT_EQ(got.bytes[i], c.expected.bytes[i]) << "byte " << i;
}

const Uint16 NONE = KMOD_NONE;
// Num Lock is a state that comes with every key pressed while it is on, so the same mask must
// leave Up at 0, 72 yet turn keypad 8 into None.
const Uint16 NUM = KMOD_NUM;

INSTANTIATE_TEST_SUITE_P(
    Table, Keys,
    testing::Values(
        // Extended keys: zero, then the scan code.
        KeyCase{"Up", SDLK_UP, NONE, bytes({0, 72})}, KeyCase{"Down", SDLK_DOWN, NONE, bytes({0, 80})},
        KeyCase{"Left", SDLK_LEFT, NONE, bytes({0, 75})}, KeyCase{"Right", SDLK_RIGHT, NONE, bytes({0, 77})},
        KeyCase{"Home", SDLK_HOME, NONE, bytes({0, 71})}, KeyCase{"End", SDLK_END, NONE, bytes({0, 79})},
        KeyCase{"PageUp", SDLK_PAGEUP, NONE, bytes({0, 73})}, KeyCase{"PageDown", SDLK_PAGEDOWN, NONE, bytes({0, 81})},
        KeyCase{"Insert", SDLK_INSERT, NONE, bytes({0, 82})}, KeyCase{"Delete", SDLK_DELETE, NONE, bytes({0, 83})},
        KeyCase{"F1", SDLK_F1, NONE, bytes({0, 59})}, KeyCase{"F5", SDLK_F5, NONE, bytes({0, 63})},
        KeyCase{"F10", SDLK_F10, NONE, bytes({0, 68})}, KeyCase{"F11", SDLK_F11, NONE, bytes({0, 133})},
        KeyCase{"UpWithNumLockOn", SDLK_UP, NUM, bytes({0, 72})},
        // The keypad moves with Num Lock off and types digits with it on.
        KeyCase{"Keypad8", SDLK_KP_8, NONE, bytes({0, 72})}, KeyCase{"Keypad1", SDLK_KP_1, NONE, bytes({0, 79})},
        KeyCase{"KeypadPoint", SDLK_KP_PERIOD, NONE, bytes({0, 83})},
        KeyCase{"Keypad8WithNumLock", SDLK_KP_8, NUM, of(KeyAction::Kind::None)},
        // Control codes.
        KeyCase{"Esc", SDLK_ESCAPE, NONE, bytes({27})}, KeyCase{"Enter", SDLK_RETURN, NONE, bytes({13})},
        KeyCase{"KeypadEnter", SDLK_KP_ENTER, NUM, bytes({13})}, KeyCase{"Backspace", SDLK_BACKSPACE, NONE, bytes({8})},
        KeyCase{"Tab", SDLK_TAB, NONE, bytes({9})}, KeyCase{"ShiftTab", SDLK_TAB, KMOD_LSHIFT, bytes({0, 15})},
        KeyCase{"CtrlA", SDLK_a, KMOD_LCTRL, bytes({1})}, KeyCase{"CtrlD", SDLK_d, KMOD_RCTRL, bytes({4})},
        KeyCase{"CtrlS", SDLK_s, KMOD_LCTRL, bytes({19})}, KeyCase{"CtrlZ", SDLK_z, KMOD_LCTRL, bytes({26})},
        KeyCase{"CtrlShiftF", SDLK_f, KMOD_LCTRL | KMOD_LSHIFT, bytes({6})},
        // Alt and a letter: zero and the letter key's scan code.
        KeyCase{"AltA", SDLK_a, KMOD_LALT, bytes({0, 30})}, KeyCase{"AltU", SDLK_u, KMOD_LALT, bytes({0, 22})},
        KeyCase{"AltL", SDLK_l, KMOD_RALT, bytes({0, 38})}, KeyCase{"AltQ", SDLK_q, KMOD_LALT, bytes({0, 16})},
        KeyCase{"AltM", SDLK_m, KMOD_LALT, bytes({0, 50})}, KeyCase{"AltZ", SDLK_z, KMOD_LALT, bytes({0, 44})},
        // Typed characters come as text, not from the key.
        KeyCase{"LetterA", SDLK_a, NONE, of(KeyAction::Kind::None)},
        KeyCase{"ShiftA", SDLK_a, KMOD_LSHIFT, of(KeyAction::Kind::None)},
        KeyCase{"Digit1", SDLK_1, NONE, of(KeyAction::Kind::None)},
        KeyCase{"Space", SDLK_SPACE, NONE, of(KeyAction::Kind::None)},
        KeyCase{"ADiaeresis", 0xE4, NONE, of(KeyAction::Kind::None)},
        KeyCase{"AltGrQ", SDLK_q, KMOD_RALT | KMOD_MODE, of(KeyAction::Kind::None)},
        KeyCase{"ShiftAlone", SDLK_LSHIFT, KMOD_LSHIFT, of(KeyAction::Kind::None)},
        // The window's own keys.
        KeyCase{"F12", SDLK_F12, NONE, of(KeyAction::Kind::Screenshot)},
        KeyCase{"AltEnter", SDLK_RETURN, KMOD_LALT, of(KeyAction::Kind::ToggleFullscreen)},
        KeyCase{"AltKeypadEnter", SDLK_KP_ENTER, KMOD_RALT, of(KeyAction::Kind::ToggleFullscreen)},
        KeyCase{"CtrlPause", SDLK_PAUSE, KMOD_LCTRL, of(KeyAction::Kind::Break)},
        KeyCase{"PauseAlone", SDLK_PAUSE, NONE, of(KeyAction::Kind::Pause)},
        KeyCase{"ShiftPause", SDLK_PAUSE, KMOD_LSHIFT, of(KeyAction::Kind::Pause)},
        KeyCase{"CtrlF9", SDLK_F9, KMOD_RCTRL, of(KeyAction::Kind::ToggleGhost)},
        KeyCase{"F9Alone", SDLK_F9, NONE, bytes({0, 67})},
        KeyCase{"CtrlF10", SDLK_F10, KMOD_LCTRL, of(KeyAction::Kind::ReleaseMouse)},
        KeyCase{"CtrlF11", SDLK_F11, KMOD_RCTRL, of(KeyAction::Kind::LongerUnit)},
        KeyCase{"CtrlF12", SDLK_F12, KMOD_LCTRL, of(KeyAction::Kind::ShorterUnit)},
        KeyCase{"F10Alone", SDLK_F10, NONE, bytes({0, 68})}, KeyCase{"F11Alone", SDLK_F11, NONE, bytes({0, 133})}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

struct TextCase {
    const char* utf8;
    // Bytes in code page 437, one for each character kept; empty when the whole input is dropped.
    std::string expected;
};

TEST(TypedText, BecomesCodePage437AndDropsWhatItLacks) {
    const TextCase cases[] = {
        {"a", "a"},
        {"\xC3\xA4", "\x84"},              // ä
        {"\xC3\xB6", "\x94"},              // ö
        {"\xC3\x84\xC3\x96", "\x8E\x99"},  // Ä Ö
        {"a\xC3\xA9z", "a\x82z"},          // é in the middle
        {"\xE2\x82\xAC", ""},              // € is not in code page 437
        {"x\xE2\x82\xACy", "xy"},
        {"\x01", ""},  // control characters are keys, not text
        {"\x7F", ""},
        {"\xFF", ""},  // not UTF-8 at all
        {"", ""},
    };
    for (const TextCase& c : cases) EXPECT_EQ(text_to_cp437(c.utf8), c.expected) << "text " << c.utf8;
}

// What a key types by itself where its text never comes; -1 for nothing.
TEST(KeyText, IsWhatTheKeyPlainlyTypes) {
    struct Case {
        SDL_Keycode sym;
        Uint16 mod;
        int byte;
    };
    const Case cases[] = {
        {SDLK_u, KMOD_NONE, 'u'},
        {SDLK_u, KMOD_LSHIFT, 'U'},
        {SDLK_u, KMOD_CAPS, 'U'},
        {SDLK_u, KMOD_CAPS | KMOD_RSHIFT, 'u'},
        {SDLK_1, KMOD_NUM, '1'},
        {SDLK_SPACE, KMOD_NONE, ' '},
        {SDLK_PERIOD, KMOD_NONE, '.'},
        {0xE4, KMOD_NONE, 0x84},
        {0xE4, KMOD_LSHIFT, 0x8E},
        {0xF6, KMOD_CAPS, 0x99},  // ä Ä Ö
        // What Shift, Ctrl, Alt or AltGr make of a key is not plain from it.
        {SDLK_1, KMOD_LSHIFT, -1},
        {SDLK_MINUS, KMOD_RSHIFT, -1},
        {SDLK_u, KMOD_LCTRL, -1},
        {SDLK_u, KMOD_LALT, -1},
        {SDLK_q, KMOD_RALT | KMOD_MODE, -1},
        {SDLK_q, KMOD_MODE, -1},
        // Keys that type nothing, and a letter code page 437 lacks (þ).
        {SDLK_LSHIFT, KMOD_LSHIFT, -1},
        {SDLK_CAPSLOCK, KMOD_NONE, -1},
        {SDLK_F1, KMOD_NONE, -1},
        {SDLK_KP_1, KMOD_NUM, -1},
        {0xFE, KMOD_NONE, -1},
        {0xF7, KMOD_NONE, -1},
    };
    for (const Case& c : cases) {
        const auto got = key_text(c.sym, c.mod);
        EXPECT_EQ(got ? int{*got} : -1, c.byte) << "key " << c.sym << " with modifiers " << c.mod;
    }
}

TEST(MissingText, AKeyTypesItselfUntilTextIsSeenToCome) {
    MissingText missing;
    EXPECT_EQ(missing.take(), std::nullopt);
    missing.key_down(SDLK_u, KMOD_NONE);
    EXPECT_EQ(missing.take(), std::optional<std::uint8_t>('u'));
    EXPECT_EQ(missing.take(), std::nullopt);  // once
    missing.key_down(SDLK_F1, KMOD_NONE);
    EXPECT_EQ(missing.take(), std::nullopt);
    // Its text came: the key is typed by the text alone, from now on.
    missing.key_down(SDLK_t, KMOD_NONE);
    missing.text_came();
    EXPECT_EQ(missing.take(), std::nullopt);
    missing.key_down(SDLK_l, KMOD_NONE);
    EXPECT_EQ(missing.take(), std::nullopt);

    MissingText sure(false);
    sure.key_down(SDLK_u, KMOD_NONE);
    EXPECT_EQ(sure.take(), std::nullopt);
}

// A replay's controls are the window's keys as the PC's key table names them.
TEST(ReplayKeys, AreTheWindowsSpacePauseArrowsAndPageKeys) {
    using platform::ReplayControl;
    const struct {
        SDL_Keycode sym;
        Uint16 mod;
        std::optional<ReplayControl> control;
    } cases[] = {
        {SDLK_SPACE, KMOD_NONE, ReplayControl::PauseOrGo},
        {SDLK_PAUSE, KMOD_NONE, ReplayControl::PauseOrGo},
        {SDLK_RIGHT, KMOD_NONE, ReplayControl::Frame},
        {SDLK_DOWN, KMOD_NONE, ReplayControl::Slower},
        {SDLK_UP, KMOD_NONE, ReplayControl::Faster},
        {SDLK_PAGEDOWN, KMOD_NONE, ReplayControl::NextStage},
        {SDLK_PAGEUP, KMOD_NONE, ReplayControl::StageStart},
        {SDLK_HOME, KMOD_NONE, ReplayControl::FromStart},
        {SDLK_PAUSE, KMOD_LCTRL, std::nullopt},
        {SDLK_KP_6, KMOD_NUM, std::nullopt},
        {SDLK_a, KMOD_NONE, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::replay_control(platform::sdl::key_press(c.sym, c.mod)), c.control) << c.sym;
}

}  // namespace
