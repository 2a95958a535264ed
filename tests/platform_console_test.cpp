// The text console: output with wrap and scroll, the line input's editing
// keys, READKEY's extended keys, Ctrl-Break, and DELAY as a deadline.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/exit.h"
#include "platform/headless/headless_host.h"
#include "platform/pc.h"

using platform::headless::HeadlessHost;
using platform::headless::parse_script;

namespace {

// The members are built in the order they are declared: the transcript first, since the host is
// given it, then the host, since the Pc is given that. Reordering them would hand a constructor an
// object not yet built.
struct Machine {
    explicit Machine(const std::string& script) : host(parse_script(script), transcript), pc(host) {}
    std::ostringstream transcript;
    HeadlessHost host;
    platform::Pc pc;
};

// A row holds 80 columns, so of 85 characters 80 fill row 0 and 5 go on to row 1, leaving the
// cursor in column 5.
TEST(TextScreen, WrapsAtTheRightEdgeAndScrollsAtTheBottom) {
    platform::TextScreen screen;
    screen.write(std::string(85, 'x'));
    EXPECT_EQ(screen.row_text(0), std::string(80, 'x'));
    EXPECT_EQ(screen.row_text(1), "xxxxx");
    EXPECT_EQ(screen.cursor_column(), 5);

    screen.clear();
    // The screen has 25 rows. Each of the 26 writes ends its line, so the cursor would come to row
    // 26, two past the last row, 24. Hence two scrolls, and the final line end leaves row 24
    // empty.
    for (int i = 0; i < 26; ++i) screen.write("line " + std::to_string(i) + "\r\n");
    // Two lines went off the top; the cursor waits on the empty last row.
    EXPECT_EQ(screen.row_text(0), "line 2");
    EXPECT_EQ(screen.row_text(23), "line 25");
    EXPECT_EQ(screen.row_text(24), "");
    EXPECT_EQ(screen.cursor_row(), 24);
    EXPECT_EQ(screen.cursor_column(), 0);
}

// The wrap comes with the 80th character itself, not with the next one written: 3 + 77 characters
// fill row 24, and the screen has already scrolled them up to row 23.
TEST(TextScreen, AFullLastRowScrollsWhenItsLastColumnIsWritten) {
    platform::TextScreen screen;
    for (int i = 0; i < 24; ++i) screen.write("\r\n");
    screen.write("top");
    screen.write(std::string(77, '-'));
    EXPECT_EQ(screen.row_text(23), "top" + std::string(77, '-'));
    EXPECT_EQ(screen.cursor_row(), 24);
}

struct LineCase {
    const char* name;
    const char* keys;      // the typed keys after a first line "abcdef\r"
    const char* expected;  // the second line as READLN returns it
};

class LineInput : public testing::TestWithParam<LineCase> {};

TEST_P(LineInput, EditsTheLine) {
    const LineCase& c = GetParam();
    // The backslashes are doubled so that the script parser, not C++, reads the escapes. The first
    // line is there because Ctrl-D and Ctrl-F take their characters from the line entered before.
    Machine m(std::string("keys abcdef\\r") + c.keys + "\\r\n");
    EXPECT_EQ(m.pc.console.READLN(), "abcdef");
    std::string line = m.pc.console.READLN();
    EXPECT_EQ(line, c.expected);
    // The echo shows the same line.
    EXPECT_EQ(m.pc.console.screen().row_text(1), c.expected);
}

// Ctrl-D brings the old character at the same position: after "XY" that is the third of "abcdef",
// so "XYc". Ctrl-F brings all from there on, and past the old line's end there is nothing to
// bring. An extended key is a zero and a scan code, and both must be dropped, or the H of "\0H"
// would land in the line.
INSTANTIATE_TEST_SUITE_P(Keys, LineInput,
                         testing::Values(LineCase{"Plain", "xyz", "xyz"}, LineCase{"Backspace", "xyz\\b", "xy"},
                                         LineCase{"CtrlS", "xyz\\x13\\x13", "x"},
                                         LineCase{"BackspaceOnEmpty", "\\b\\bq", "q"}, LineCase{"Esc", "xyz\\eq", "q"},
                                         LineCase{"CtrlA", "xyz\\x01", ""},
                                         LineCase{"CtrlDBringsTheNextCharacter", "\\x04\\x04", "ab"},
                                         LineCase{"CtrlDInPlace", "XY\\x04", "XYc"},
                                         LineCase{"CtrlFBringsTheRest", "A\\x06", "Abcdef"},
                                         LineCase{"CtrlDPastTheEnd", "abcdefgh\\x04", "abcdefgh"},
                                         LineCase{"OtherControlKeysIgnored", "a\\x02\\t\\x1Ab", "ab"},
                                         LineCase{"ExtendedKeysIgnored", "a\\0Hb\\0\\x4B", "ab"},
                                         LineCase{"CodePage437Letters", "p\\x84\\x94", "p\x84\x94"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The four characters over the limit are dropped, and Enter still ends the line.
TEST(LineInput, TakesAtMost126Characters) {
    Machine m("keys " + std::string(130, 'a') + "\\r\n");
    EXPECT_EQ(m.pc.console.READLN(), std::string(126, 'a'));
}

TEST(LineInput, EnterEchoesALineEnd) {
    Machine m("keys Anna\\r\n");
    m.pc.console.WRITE("Nimi: ");
    m.pc.console.READLN();
    EXPECT_EQ(m.pc.console.screen().row_text(0), "Nimi: Anna");
    EXPECT_EQ(m.pc.console.screen().cursor_row(), 1);
    EXPECT_EQ(m.pc.console.screen().cursor_column(), 0);
}

// A name typed after a long prompt wraps onto the next row; taking
// characters back erases their echo on both rows, also when the wrap
// scrolled the screen.
struct WrappedCase {
    const char* name;
    // Row 24 is the last one, so there the wrap itself scrolls the prompt up by a row before
    // anything is erased.
    int prompt_row;        // where the 70-column prompt is written
    const char* keys;      // typed after it, before Enter
    const char* expected;  // the line READLN returns
};

class WrappedLineInput : public testing::TestWithParam<WrappedCase> {};

// The prompt leaves 10 columns free on its row, so of 15 typed letters 5 land on the next one.
// Erasing has to go back over that edge.
TEST_P(WrappedLineInput, ErasesTheEchoAcrossRows) {
    const WrappedCase& c = GetParam();
    Machine m(std::string("keys ") + c.keys + "\\r\n");
    auto& console = m.pc.console;
    for (int i = 0; i < c.prompt_row; ++i) console.WRITELN();
    const std::string prompt(70, 'p');
    console.WRITE(prompt);
    const std::string line = console.READLN();
    EXPECT_EQ(line, c.expected);
    // Enter moved the cursor to the row after the echo; the echo's rows are
    // just above it and hold exactly the prompt and the line.
    const auto& screen = console.screen();
    const int echo_end_row = screen.cursor_row() - 1;
    const std::string shown = prompt + line;
    // Rounds up to whole rows: 70 characters give 69 / 80 + 1 = 1 row, 80 still give 1, and 81
    // give 2.
    const int echo_rows = static_cast<int>(shown.size() - 1) / platform::TEXT_COLUMNS + 1;
    std::string echo;
    // Reads one row past the echo as well, where leftovers of a wrapped line would show.
    for (int row = echo_end_row - echo_rows + 1; row <= echo_end_row + 1; ++row) {
        std::string text = screen.row_text(row);
        // The row's text comes without its trailing blanks, so it is padded to full width to keep
        // the joined rows in step.
        text.resize(platform::TEXT_COLUMNS, ' ');
        echo += text;
    }
    std::string wanted = shown;
    wanted.resize(echo.size(), ' ');
    EXPECT_EQ(echo, wanted);
}

// In ThreeRows the 70 columns of prompt and 90 letters make 160, exactly two full rows, so the
// cursor already stands on the third when Ctrl-A erases.
INSTANTIATE_TEST_SUITE_P(
    Keys, WrappedLineInput,
    testing::Values(
        WrappedCase{"EscClearsBothRows", 0, "abcdefghijklmno\\e", ""},
        WrappedCase{"CtrlAClearsBothRows", 0, "abcdefghijklmno\\x01", ""},
        WrappedCase{"BackspaceBackOverTheWrap", 0, "abcdefghijklmno\\b\\b\\b\\b\\b\\b", "abcdefghi"},
        WrappedCase{"RetypedAfterEsc", 0, "abcdefghijklmno\\exy", "xy"},
        WrappedCase{"EscAfterTheWrapScrolled", 24, "abcdefghijklmno\\e", ""},
        WrappedCase{"ThreeRows", 0,
                    "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijkl\\x01z",
                    "z"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadKey, GivesKeysInOrderAndExtendedKeysAsZeroThenScanCode) {
    Machine m("keys u\n key up f1 alt-x\nkeys \\e\n");
    auto& console = m.pc.console;
    std::string got;
    for (int i = 0; i < 8; ++i) got.push_back(static_cast<char>(console.READKEY()));
    // Eight codes: one for u, two for each of the three extended keys, one for Esc. The length is
    // given because the string holds zero bytes and would otherwise end after the u.
    EXPECT_EQ(got, std::string("u\0H\0;\0-\x1b", 8));
    EXPECT_THROW(console.READKEY(), platform::InputExhausted);
}

// The ^C and its line end are on the screen before the exception leaves READKEY, so both can still
// be checked after the catch.
TEST(CtrlBreak, AtAKeyReadWritesCaretCAndEndsWith255) {
    Machine m("keys a\nbreak\nkeys b\n");
    auto& console = m.pc.console;
    console.WRITE("Valitse: ");
    EXPECT_EQ(console.READKEY(), 'a');
    try {
        console.READKEY();
        FAIL() << "Ctrl-Break did not end the program";
    } catch (const platform::ProgramExit& exit) {
        EXPECT_EQ(exit.code, 255);
    }
    EXPECT_EQ(console.screen().row_text(0), "Valitse: ^C");
    EXPECT_EQ(console.screen().cursor_row(), 1);
}

// A host on which Ctrl-Break was pressed while the program was busy.
class BreakWhileBusy : public HeadlessHost {
public:
    using HeadlessHost::HeadlessHost;
    // Hands the interrupt over once and resets it, so a caller that polls again gets None.
    platform::Interrupt poll_interrupt() override { return std::exchange(pending, platform::Interrupt::None); }
    platform::Interrupt pending = platform::Interrupt::None;
};

// A Break does not cut the pause short: the clock still moves by 10 units of 1000. It acts at the
// next WRITE, before its text, so "2.." never shows.
TEST(CtrlBreak, DuringAPauseActsAtTheNextTextOutput) {
    std::ostringstream transcript;
    BreakWhileBusy host(parse_script(""), transcript);
    platform::Pc pc(host);
    pc.console.WRITE("3..");
    host.pending = platform::Interrupt::Break;
    pc.console.DELAY(10);  // the pause itself goes on
    EXPECT_EQ(host.now(), 10'000);
    try {
        pc.console.WRITE("2..");
        FAIL() << "Ctrl-Break did not end the program";
    } catch (const platform::ProgramExit& exit) {
        EXPECT_EQ(exit.code, 255);
    }
    EXPECT_EQ(pc.console.screen().row_text(0), "3..^C");
}

// Unlike a Break, a Close does not wait for text output: DELAY itself throws.
TEST(CtrlBreak, AClosedWindowIsAQuitRequest) {
    std::ostringstream transcript;
    BreakWhileBusy host(parse_script(""), transcript);
    platform::Pc pc(host);
    host.pending = platform::Interrupt::Close;
    EXPECT_THROW(pc.console.DELAY(5), platform::QuitRequest);
}

// The clock moves by the count times the unit given to the Pc, 4000 * 250 = 1'000'000, and not at
// all for zero.
TEST(Delay, IsADeadlineInUnitsAndZeroReturnsAtOnce) {
    std::ostringstream transcript;
    HeadlessHost host(parse_script(""), transcript, {250, std::nullopt});
    platform::Pc pc(host, 250);
    pc.console.DELAY(0);
    EXPECT_EQ(host.now(), 0);
    pc.console.DELAY(4000);
    EXPECT_EQ(host.now(), 1'000'000);
}

TEST(Sound, EighteenHertzOrLessIsIgnored) {
    Machine m("");
    auto& console = m.pc.console;
    console.SOUND(18);
    console.DELAY(100);
    console.NOSOUND();
    console.SOUND(19);
    console.DELAY(100);
    console.NOSOUND();
    // An assertion that stops the test, since the next lines read the first tone. Had SOUND(18)
    // been heard there would be two. The one left lasts the 100 units between SOUND and NOSOUND.
    ASSERT_EQ(m.host.tones().size(), 1u);
    EXPECT_EQ(m.host.tones()[0].hz, 19u);
    EXPECT_EQ(m.host.tones()[0].length, 100'000);
}

}  // namespace
