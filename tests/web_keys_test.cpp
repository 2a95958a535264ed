// Keys of the browser as a DOS program reads them: the same table as the
// window's, from the KeyboardEvent's key and code; typed text as
// code-page-437 bytes; the browser's own shortcuts left to it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/web/browser_keys.h"

using platform::KeyAction;
using platform::web::BrowserModifiers;
using platform::web::read_browser_key;

namespace {

// One key press and what must come of it. The key is what the press types or means, the code is
// the key's place on the keyboard, and they differ on layouts other than the US one.
struct KeyCase {
    const char* name;
    const char* key;
    const char* code;
    BrowserModifiers mods;
    KeyAction::Kind kind;
    // A key without a character is two bytes, a zero and then its code: the up arrow is 0, 72.
    std::vector<int> bytes;  // the action's bytes, or the typed text's
    // Rows that leave this out also check that the key is kept from the browser.
    bool for_browser = false;
};

// GoogleTest finds this overload through the argument's namespace and shows the row's name when a
// case fails, in place of a dump of the struct's bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class BrowserKeys : public testing::TestWithParam<KeyCase> {};

// Each row is one call of read_browser_key. Its bytes are compared with the action's when the kind
// is Bytes and with the typed text otherwise, so rows for Break, ToggleFullscreen and Screenshot,
// with their empty lists, also require that nothing is typed.
TEST_P(BrowserKeys, GiveWhatAPcGives) {
    const KeyCase& c = GetParam();
    auto got = read_browser_key(c.key, c.code, c.mods);
    EXPECT_EQ(got.for_browser, c.for_browser);
    // Cast to int so that a failure prints the two kinds as numbers.
    EXPECT_EQ(static_cast<int>(got.action.kind), static_cast<int>(c.kind));
    std::vector<int> bytes;
    if (got.action.kind == KeyAction::Kind::Bytes) {
        // Only the first count entries belong to the action, and a zero among them is data, so the
        // array can't be read as a C string.
        for (int i = 0; i < got.action.count; ++i) bytes.push_back(got.action.bytes[i]);
    } else {
        // Read as unsigned char so that a code-page byte above 127 stays positive: 0x84 gives 132,
        // as in the table, where a signed char would give -124.
        for (unsigned char b : got.typed) bytes.push_back(b);
    }
    EXPECT_EQ(bytes, c.bytes);
}

// The fields stand in the order Ctrl, Alt, Shift, AltGraph.
constexpr BrowserModifiers NONE{};
constexpr BrowserModifiers CTRL{true, false, false, false};
constexpr BrowserModifiers ALT{false, true, false, false};
constexpr BrowserModifiers SHIFT{false, false, true, false};
constexpr BrowserModifiers CTRL_SHIFT{true, false, true, false};
// AltGr as Windows reports it: Ctrl and Alt with AltGraph.
constexpr BrowserModifiers ALT_GR{true, true, false, true};
using K = KeyAction::Kind;

INSTANTIATE_TEST_SUITE_P(
    Table, BrowserKeys,
    testing::Values(KeyCase{"Up", "ArrowUp", "ArrowUp", NONE, K::Bytes, {0, 72}},
                    KeyCase{"KeypadEndWithoutNumLock", "End", "Numpad1", NONE, K::Bytes, {0, 79}},
                    KeyCase{"KeypadDigitWithNumLock", "1", "Numpad1", NONE, K::None, {'1'}},
                    KeyCase{"F5IsTheGames", "F5", "F5", NONE, K::Bytes, {0, 63}},
                    KeyCase{"F11", "F11", "F11", NONE, K::Bytes, {0, 133}},
                    KeyCase{"Enter", "Enter", "Enter", NONE, K::Bytes, {13}},
                    KeyCase{"KeypadEnter", "Enter", "NumpadEnter", NONE, K::Bytes, {13}},
                    KeyCase{"CtrlEnter", "Enter", "Enter", CTRL, K::Bytes, {10}},
                    KeyCase{"Escape", "Escape", "Escape", NONE, K::Bytes, {27}},
                    KeyCase{"BackspaceIsTheGames", "Backspace", "Backspace", NONE, K::Bytes, {8}},
                    KeyCase{"ShiftTab", "Tab", "Tab", SHIFT, K::Bytes, {0, 15}},
                    KeyCase{"CtrlA", "a", "KeyA", CTRL, K::Bytes, {1}},
                    KeyCase{"AltXByItsLetter", "x", "KeyX", ALT, K::Bytes, {0, 45}},
                    KeyCase{"AltLetterThatTypesAnother", "å", "KeyA", ALT, K::Bytes, {0, 30}},
                    KeyCase{"Alt1", "1", "Digit1", ALT, K::Bytes, {0, 120}},
                    KeyCase{"Alt0", "0", "Digit0", ALT, K::Bytes, {0, 129}},
                    KeyCase{"CtrlPauseIsBreak", "Pause", "Pause", CTRL, K::Break, {}},
                    KeyCase{"CancelIsBreak", "Cancel", "Pause", CTRL, K::Break, {}},
                    KeyCase{"AltEnterIsFullScreen", "Enter", "Enter", ALT, K::ToggleFullscreen, {}},
                    KeyCase{"F12IsAScreenshot", "F12", "F12", NONE, K::Screenshot, {}},
                    KeyCase{"Letter", "u", "KeyU", NONE, K::None, {'u'}},
                    KeyCase{"Space", " ", "Space", NONE, K::None, {' '}},
                    KeyCase{"ShiftedLetter", "U", "KeyU", SHIFT, K::None, {'U'}},
                    KeyCase{"AUmlaut", "ä", "Quote", NONE, K::None, {0x84}},
                    KeyCase{"OUmlautCapital", "Ö", "Semicolon", SHIFT, K::None, {0x99}},
                    KeyCase{"AltGrTypes", "@", "Digit2", ALT_GR, K::None, {'@'}},
                    KeyCase{"NotInTheCodePage", "€", "KeyE", ALT_GR, K::None, {}},
                    KeyCase{"ShiftAloneIsNothing", "Shift", "ShiftLeft", SHIFT, K::None, {}},
                    KeyCase{"DeadKeyIsNothing", "Dead", "BracketRight", NONE, K::None, {}},
                    KeyCase{"CtrlWIsTheBrowsers", "w", "KeyW", CTRL, K::None, {}, true},
                    KeyCase{"CtrlRIsTheBrowsers", "r", "KeyR", CTRL, K::None, {}, true},
                    KeyCase{"CtrlShiftIIsTheBrowsers", "I", "KeyI", CTRL_SHIFT, K::None, {}, true}));

}  // namespace

namespace {

// The steering keys by what they type: on a layout where the key marked Z
// types y, that key is no steering key; Shift+Z (or Caps Lock) still is.
// Keys chosen by name are told the same way.
TEST(BrowserKeys, TellTheSteeringKeys) {
    const platform::SteeringKeys plain;
    const platform::SteeringKeys chosen(*platform::steer_keys_named("space,7"));
    const struct {
        const char* key;
        const char* code;
        BrowserModifiers mods;
        unsigned plain, chosen;  // SteeringKeys::which: 1 and 2 the left button's keys, 4 and 8 the right one's
    } cases[] = {
        {"ArrowLeft", "ArrowLeft", NONE, 1, 0},
        {"ArrowRight", "ArrowRight", NONE, 4, 0},
        {"z", "KeyZ", NONE, 2, 0},
        {"Z", "KeyZ", SHIFT, 2, 0},
        {"x", "KeyX", NONE, 8, 0},
        {"z", "KeyY", NONE, 2, 0},
        {"y", "KeyZ", NONE, 0, 0},
        {"ArrowUp", "ArrowUp", NONE, 0, 0},
        {"x", "KeyX", ALT, 0, 0},
        {"ArrowLeft", "ArrowLeft", CTRL, 0, 0},
        {" ", "Space", NONE, 0, 1},
        {"7", "Digit7", NONE, 0, 4},
        {"/", "Digit7", SHIFT, 0, 4},  // the digit's key, whatever Shift types on it
        {"7", "Numpad7", NONE, 0, 0},
    };
    for (const auto& c : cases) {
        const platform::KeyPress press = read_browser_key(c.key, c.code, c.mods).press;
        EXPECT_EQ(plain.which(press), c.plain) << c.key << " " << c.code;
        EXPECT_EQ(chosen.which(press), c.chosen) << c.key << " " << c.code;
    }
    // The space bar still types a space.
    EXPECT_EQ(read_browser_key(" ", "Space", NONE).typed, " ");
}

}  // namespace
