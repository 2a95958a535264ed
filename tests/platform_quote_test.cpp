// Text from outside repeated in a message: nothing in it can act on the
// terminal, and a long fragment stays short.

#include <gtest/gtest.h>

#include <string>

#include "platform/shared/quote.h"

using namespace std::string_literals;

namespace {

// GoogleTest makes what part of the test's name, so it has to be unique and hold only letters,
// digits and underscores.
struct QuoteCase {
    const char* what;
    std::string text;
    std::string shown;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in QuoteCase's namespace;
// a case is then shown by its name instead of its contents.
void PrintTo(const QuoteCase& c, std::ostream* os) { *os << c.what; }

class Escaped : public testing::TestWithParam<QuoteCase> {};

TEST_P(Escaped, ShowsOnlyPrintableCharacters) { EXPECT_EQ(platform::escaped(GetParam().text), GetParam().shown); }

// In the last case 59 letters and one two-byte letter make 60 characters in 61 bytes, so the cut
// falls after that letter and the escape byte is dropped.
INSTANTIATE_TEST_SUITE_P(
    Texts, Escaped,
    testing::Values(QuoteCase{"Plain", "mouse 1 2", "mouse 1 2"},
                    QuoteCase{"TerminalEscapes", "\x1b]0;pwned\x07\x1b[2J", "\\x1b]0;pwned\\x07\\x1b[2J"},
                    QuoteCase{"NulDelAndLineEnds", "ke\0ys\x7f\r\n"s, "ke\\x00ys\\x7f\\x0d\\x0a"},
                    QuoteCase{"Utf8Letters", "P\xC3\xA4ivi \xE2\x82\xAC", "P\xC3\xA4ivi \xE2\x82\xAC"},
                    QuoteCase{"C1Control",
                              "a\xC2\x9B"
                              "2J",
                              "a\\xc2\\x9b2J"},
                    QuoteCase{"InvalidUtf8", "\xC3(\xFF\xE2\x82", "\\xc3(\\xff\\xe2\\x82"},
                    QuoteCase{"Overlong", "\xC0\xAF", "\\xc0\\xaf"},
                    QuoteCase{"SixtyIsWhole", std::string(60, 'a'), std::string(60, 'a')},
                    QuoteCase{"LongerIsCut", std::string(61, 'a'), std::string(60, 'a') + "..."},
                    QuoteCase{"CutCountsCharacters",
                              std::string(59, 'a') + "\xC3\xA4\x1b"
                                                     "b",
                              std::string(59, 'a') + "\xC3\xA4..."}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(Quoted, PutsTheFragmentInQuotesAndKeepsItShort) {
    EXPECT_EQ(platform::quoted("a\tb"), "'a\\x09b'");
    // With a limit of 3, three of these bytes show as four characters each: 12, plus three dots
    // and two quotes.
    const std::string huge(1 << 20, '\x1b');
    EXPECT_EQ(platform::quoted(huge, 3), "'\\x1b\\x1b\\x1b...'");
    EXPECT_LT(platform::quoted(huge).size(), 300u);
    // A C1 control is two bytes, each escaped: eight shown for one character.
    std::string c1;
    // Sixty whole controls would show 480 characters, over the bound of 4 * 60 + 12 = 252, so each
    // escaped byte has to count against the limit.
    for (int i = 0; i < 1000; ++i) c1 += "\xc2\x92";
    EXPECT_LT(platform::quoted(c1).size(), 4 * 60 + 12u);
}

}  // namespace
