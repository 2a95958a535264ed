// The screens in English: only the words change. The same input file gives
// the same game in both languages, each English screen says what it should,
// and every text of every language is one the console can show.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <utility>

#include "game/rules.h"
#include "game/texts.h"
#include "platform/cp437.h"
#include "platform/language.h"
#include "platform/text_screen.h"
#include "scores/lista.h"
#include "tests/support/run_headless.h"
#include "tests/support/screen_texts.h"
#include "tests/support/source_file.h"

namespace {

using platform::Language;
using vorky_test::every_text;
using vorky_test::InTempDir;
using vorky_test::RunResult;
using vorky_test::TableText;

// Bytes that read as UTF-8 rather than code page 437: a lead byte followed
// by a continuation byte, as an editor would have saved "é".
bool looks_like_utf8(std::string_view text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const auto next = static_cast<unsigned char>(text[i + 1]);
        if (lead >= 0xC2 && lead <= 0xF4 && next >= 0x80 && next <= 0xBF) return true;
    }
    return false;
}

TEST(Texts, EveryTextOfEveryLanguageIsCodePage437AndFitsItsRow) {
    for (const TableText& entry : every_text()) {
        for (std::size_t l = 0; l < platform::LANGUAGES; ++l) {
            const std::string_view text = entry.text[l];
            const std::string where = std::string(entry.what) + " in " + std::string(platform::LANGUAGE_NAMES[l].name) +
                                      ": \"" + platform::cp437::to_utf8(text) + "\"";
            EXPECT_LE(text.size() + entry.room_after, static_cast<std::size_t>(platform::TEXT_COLUMNS)) << where;
            EXPECT_FALSE(looks_like_utf8(text)) << where;
            for (char c : text) {
                const auto byte = static_cast<std::uint8_t>(c);
                EXPECT_GE(byte, 0x20) << where << " holds the control byte " << int(byte);
                // Each byte is a character of the code page, and that is the byte it is written as.
                EXPECT_EQ(platform::cp437::from_unicode(platform::cp437::to_unicode(byte)), byte) << where;
            }
        }
    }
}

TEST(Texts, NoColumnIsLeftEmptyWhereFinnishHasWords) {
    for (const TableText& entry : every_text())
        for (std::size_t l = 1; l < platform::LANGUAGES; ++l)
            EXPECT_EQ(entry.text[l].empty(), entry.text[0].empty())
                << entry.what << ": \"" << platform::cp437::to_utf8(entry.text[0]) << "\" has no "
                << platform::LANGUAGE_NAMES[l].name;
}

TEST(Texts, TheLanguagesAreNamedAsTheCommandLineAndThePageHaveThem) {
    EXPECT_EQ(platform::language_named("fi"), Language::Finnish);
    EXPECT_EQ(platform::language_named("en"), Language::English);
    for (const char* bad : {"", "EN", "english", "sv", "en-GB"})
        EXPECT_EQ(platform::language_named(bad), std::nullopt) << bad;
    for (const auto& entry : platform::LANGUAGE_NAMES) EXPECT_EQ(platform::language_code(entry.language), entry.code);
}

// A menu's row in any language gives it in every language, which the
// page's keys say; a row of no menu gives nothing.
TEST(Texts, AMenusRowIsFoundInEveryLanguageByItsWordsInAny) {
    const platform::Text new_game{"   (U)usi peli", "   U  new game"};
    EXPECT_EQ(game::menu_row("   (U)usi peli"), new_game);
    EXPECT_EQ(game::menu_row("   U  new game    "), new_game);
    EXPECT_EQ(game::menu_row("3) Pentium"), (platform::Text{"3) Pentium", "3) Pentium"}));
    for (const char* none : {"", "   ", "(U)usi peli", "Pisteesi: 511", "    Paina Esc!"})
        EXPECT_EQ(game::menu_row(none), std::nullopt) << none;
}

using vorky_test::read_source;

std::string without_cursor_columns(const std::string& transcript) {
    return std::regex_replace(transcript, std::regex("cursor=([0-9]+),[0-9]+"), "cursor=$1");
}

// The Finnish transcript in English words: every text the tables have, the
// longest first, replaced on the screens' rows; the cursor's column, which
// follows the words, left out.
std::string in_english_words(const std::string& transcript) {
    std::vector<std::pair<std::string, std::string>> words;
    for (const TableText& entry : every_text()) {
        const auto fi = platform::in(entry.text, Language::Finnish);
        const auto en = platform::in(entry.text, Language::English);
        if (fi == en) continue;
        words.emplace_back(platform::cp437::to_utf8(fi), platform::cp437::to_utf8(en));
        // A row ends without its trailing spaces ("Anna nimesi... " before a name is typed).
        auto trimmed = [](std::string text) { return text.erase(text.find_last_not_of(' ') + 1); };
        if (fi.ends_with(' ')) words.emplace_back(trimmed(words.back().first), trimmed(words.back().second));
    }
    std::sort(words.begin(), words.end(), [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    std::istringstream lines(transcript);
    std::string line, out;
    while (std::getline(lines, line)) {
        if (line.starts_with("|")) {
            for (const auto& [fi, en] : words)
                for (std::size_t at = line.find(fi); at != std::string::npos; at = line.find(fi, at + en.size()))
                    line.replace(at, fi.size(), en);
        }
        out += line + '\n';
    }
    return without_cursor_columns(out);
}

class Languages : public InTempDir {};

TEST_F(Languages, AWholeGameIsTheSameInBothLanguagesButForTheWords) {
    const std::string script = read_source("docs/examples/five-stages.txt");
    const RunResult fi = run(script);
    const std::string fi_list = read_file("Lista.lst");
    std::filesystem::remove("Lista.lst");
    const RunResult en = run(script, {"--lang", "en"});
    const std::string en_list = read_file("Lista.lst");

    EXPECT_EQ(fi.code, 0) << fi.err;
    EXPECT_EQ(en.code, fi.code) << en.err;
    EXPECT_EQ(fi_list, "          Kuski2073\r\n");
    EXPECT_EQ(en_list, fi_list);
    // The same times, tones, frames and exit, and the same rows once the
    // Finnish words are put in English.
    EXPECT_NE(en.out, fi.out);
    EXPECT_EQ(without_cursor_columns(en.out), in_english_words(fi.out));
    EXPECT_EQ(en.lines_starting("tone"), fi.lines_starting("tone"));
}

TEST_F(Languages, FinnishIsTheDefaultByteForByte) {
    const std::string script = read_source("docs/examples/five-stages.txt");
    const RunResult plain = run(script);
    std::filesystem::remove("Lista.lst");
    const RunResult fi = run(script, {"--lang", "fi"});
    EXPECT_EQ(fi.out, plain.out);
    EXPECT_EQ(fi.code, plain.code);
}

TEST_F(Languages, AGameRecordedInEnglishPlaysTheSameInFinnish) {
    const std::string script = read_source("docs/examples/five-stages.txt");
    const RunResult en = run(script, {"--lang", "en", "--record", "game.txt"});
    ASSERT_EQ(en.code, 0) << en.err;
    const std::string en_list = read_file("Lista.lst");
    std::filesystem::remove("Lista.lst");
    const RunResult fi = run(read_file("game.txt"));
    EXPECT_EQ(fi.code, 0) << fi.err;
    EXPECT_EQ(read_file("Lista.lst"), en_list);
    EXPECT_EQ(without_cursor_columns(en.out), in_english_words(fi.out));
}

TEST_F(Languages, AnUnknownLanguageIsABadCommandLine) {
    const RunResult r = run("keys l\n", {"--lang", "sv"});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.starts_with("vorky: bad value 'sv' for --lang (fi or en)\n")) << r.err;
    EXPECT_FALSE(exists("Lista.lst"));
}

// Each English screen once: the input that reaches it, the first row that
// picks it from the transcript (the last such screen), and its rows.
struct EnglishScreen {
    const char* name;
    const char* script;
    const char* first_row;
    std::vector<std::string> rows;
};

// A game whose first stage drives straight into the verge.
constexpr const char* SHORT_GAME = "keys u1\nmouse 0 0 0 x30\nkeys \\e\nkeys Ajaja\\r\nkeys \\e\nkeys l\n";

class EnglishScreens : public Languages, public testing::WithParamInterface<EnglishScreen> {};

TEST_P(EnglishScreens, SayWhatTheySayInFinnishWithTheSameKeys) {
    const EnglishScreen& c = GetParam();
    const std::string script = c.script[0] == '@' ? read_source(c.script + 1) : c.script;
    const RunResult r = run(script, {"--lang", "en"});
    auto screens = r.screens_headed(c.first_row);
    ASSERT_FALSE(screens.empty()) << r.out;
    EXPECT_EQ(screens.back(), c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EnglishScreens,
    testing::Values(
        EnglishScreen{
            "Title",
            "keys l\n",
            "        *** Vorky v. 4.0a ***",
            {"        *** Vorky v. 4.0a ***", "        *********************", "", "",
             "Play with the mouse buttons. Press the right one and the \"car\" goes right,",
             "and the other way round. Press both at once for a burst of speed", "", "Your choice:", "",
             "   U  new game", "   T  the top ten", "   L  leave the game", "",
             "Made by the Vorky team. Free to copy and share.", "Get the latest Vorky updates from the internet:", "",
             "        http://vorky.example.org/", "        http://www.example.org/vorky/", ""}},
        EnglishScreen{"ProcessorQuestion",
                      "keys ux\n",
                      "",
                      {"", "", "How powerful is your processor?", "", "1) 386", "2) 486", "3) Pentium", "",
                       "Choose 1, 2 or 3!", ""}},
        // The countdown's screen as the failed graphics mode leaves it.
        EnglishScreen{"StageTitleAndCountdown",
                      "graphics fail\nkeys u1\n",
                      "Special stage 1!",
                      {"Special stage 1!", "", "3..2..1..GO!!BGI Error: Graphics not initialized (use InitGraph)", ""}},
        EnglishScreen{"Passed",
                      "@docs/examples/five-stages.txt",
                      "Your points: 511",
                      {"Your points: 511", "", "Good! You're through! Press ESC."}},
        EnglishScreen{"NotEnough",
                      SHORT_GAME,
                      "Your points: 25",
                      {"Your points: 25", "", "Good! Almost a qualifying time!",
                       "Not quite enough to go on, though. Press ESC."}},
        EnglishScreen{"LastStage", "@docs/examples/five-stages.txt", "Your points: 48", {"Your points: 48", ""}},
        EnglishScreen{"NamePrompt",
                      "@docs/examples/five-stages.txt",
                      "Congratulations! You drove into Vorky's top ten!",
                      {"Congratulations! You drove into Vorky's top ten!", "Enter your name... Kuski"}},
        EnglishScreen{"List",
                      "@docs/examples/five-stages.txt",
                      "The Ten Best Drivers:",
                      {"The Ten Best Drivers:", "", "1            Kuski  2073", "", "    Press Esc!", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
