// The options and the exit codes are each listed once, in the program; the
// manual page and the players' guide must name every one of them, and every
// key --help names, and every text the files kept beside the list, so that
// the docs cannot fall behind the program.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/options.h"
#include "platform/exit.h"
#include "tests/support/source_file.h"

namespace {

using vorky_test::read_source;

// The manual page's text with roff's escapes of '-' undone.
std::string man_page() {
    std::string text = read_source("data/vorky.6.in");
    return std::regex_replace(text, std::regex(R"(\\-)"), "-");
}

// The text from the heading up to the next one.
std::string section(const std::string& text, const std::string& heading, const std::string& next_heading) {
    const std::size_t start = text.find(heading);
    EXPECT_NE(start, std::string::npos) << heading;
    if (start == std::string::npos) return {};
    return text.substr(start, text.find(next_heading, start + heading.size()) - start);
}

bool names_option(const std::string& text, std::string_view option) {
    // The name as a whole word: --replay does not count for --replay-saves.
    const std::regex word("(^|[^-a-z])" + std::string(option) + "($|[^-a-z])");
    return std::regex_search(text, word);
}

TEST(OptionsDocs, TheManualPageAndTheGuideNameEveryOption) {
    const std::string man_options = section(man_page(), ".SH OPTIONS", "\n.SH ");
    const std::string guide = read_source("docs/playing.md");
    for (const app::OptionSpec& option : app::option_table()) {
        EXPECT_TRUE(names_option(man_options, option.name)) << "the manual page's OPTIONS lack " << option.name;
        EXPECT_TRUE(names_option(guide, option.name)) << "docs/playing.md lacks " << option.name;
    }
}

TEST(OptionsDocs, TheManualPageTheGuideAndHelpNameTheSettingsFileAndEverySetting) {
    const std::string man_files = section(man_page(), ".SH FILES", "\n.SH ");
    const std::string guide = section(read_source("docs/playing.md"), "## Settings", "\n## ");
    const std::string help = app::help_text();
    // README's row of the settings file in its table of files.
    const std::string readme = read_source("README.md");
    const std::size_t row = readme.find("\n| `$XDG_CONFIG_HOME/vorky/vorky.conf`");
    ASSERT_NE(row, std::string::npos);
    const std::string readme_row = readme.substr(row, readme.find('\n', row + 1) - row);
    EXPECT_NE(man_files.find("vorky/vorky.conf"), std::string::npos);
    EXPECT_NE(help.find("settings (*): ~/.config/vorky/vorky.conf"), std::string::npos);
    EXPECT_NE(guide.find("vorky/vorky.conf"), std::string::npos);
    for (const app::OptionSpec& option : app::option_table()) {
        if (!option.in_settings) continue;
        const std::string key(option.name.substr(2));
        EXPECT_TRUE(names_option(man_files, key)) << "the manual page's FILES lack the setting " << key;
        EXPECT_NE(guide.find("`" + key + "`"), std::string::npos) << "docs/playing.md's settings lack " << key;
        EXPECT_NE(readme_row.find("`" + key + "`"), std::string::npos) << "README.md's settings lack " << key;
        // --help marks the settings' options with a star.
        EXPECT_NE(help.find("\n* " + std::string(option.name) + " "), std::string::npos) << key;
    }
}

// The files the program keeps beside the list, and the list's lock, in
// --help, the manual page's FILES, the guide and README's table of files.
TEST(OptionsDocs, EveryTextNamesTheFilesBesideTheList) {
    const std::string readme = read_source("README.md");
    const struct {
        const char* what;
        std::string text;
    } texts[] = {
        {"--help", app::help_text()},
        {"the manual page's FILES", section(man_page(), ".SH FILES", "\n.SH ")},
        {"docs/playing.md", read_source("docs/playing.md")},
        {"README.md's files", section(readme, "\n## Files", "\n## ")},
    };
    for (const auto& [what, text] : texts) {
        for (const char* file : {"Lista.lst", "Lista.runs/", "Lista.practice/", "vorky.conf", ".Lista.lst.lock"}) {
            // --help leaves the lock out: it is no file of the player's.
            if (std::string_view(what) == "--help" && std::string_view(file) == ".Lista.lst.lock") continue;
            EXPECT_NE(text.find(file), std::string::npos) << what << " lacks " << file;
        }
    }
}

TEST(OptionsDocs, TheManualPageAndTheGuideNameEveryExitCode) {
    const std::string man_exit = section(man_page(), ".SH EXIT STATUS", "\n.SH ");
    const std::string guide = read_source("docs/playing.md");
    for (const auto& [code, meaning] : platform::EXIT_CODES) {
        const std::string n = std::to_string(code);
        EXPECT_TRUE(std::regex_search(man_exit, std::regex("\n\\.B " + n + "\n")))
            << "the manual page's EXIT STATUS lacks " << n << " (" << meaning << ")";
        EXPECT_TRUE(std::regex_search(guide, std::regex("(exit code " + n + "\\b|\\| " + n + " \\|)")))
            << "docs/playing.md lacks exit code " << n << " (" << meaning << ")";
    }
}

// The keys a text names: "Alt+Enter", "F12", "Ctrl+F10", "Esc", "Pause", a
// replay's "Space", "Home", "Page Up" and "Page Down";
// "Ctrl+F11/F12" names Ctrl+F11 and Ctrl+F12.
std::set<std::string> keys_named(const std::string& text) {
    static const std::regex key(
        R"(\b((?:(?:Ctrl|Alt|Shift)\+)*)(F[0-9]{1,2}|Enter|Esc|Pause|Space|Home|Page Up|Page Down)((?:/F[0-9]{1,2})*)\b)");
    static const std::regex more(R"(/(F[0-9]{1,2}))");
    std::set<std::string> keys;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), key); it != std::sregex_iterator(); ++it) {
        const std::size_t at = static_cast<std::size_t>(it->position(0));
        // "Pause" in "Ctrl+Pause" is that key, not Pause.
        if (at > 0 && text[at - 1] == '+') continue;
        const std::string modifiers = (*it)[1];
        keys.insert(modifiers + std::string((*it)[2]));
        const std::string rest = (*it)[3];
        for (auto m = std::sregex_iterator(rest.begin(), rest.end(), more); m != std::sregex_iterator(); ++m)
            keys.insert(modifiers + std::string((*m)[1]));
    }
    return keys;
}

bool names_key(const std::string& text, const std::string& key) { return keys_named(text).count(key) > 0; }

TEST(OptionsDocs, TheKeysOfHelpAreTheKeysOfTheManualPageAndAllInTheGuide) {
    const std::string help = app::help_text();
    const std::set<std::string> in_help = keys_named(help);
    // The window's keys at the least: a test of the test.
    for (const char* key : {"Alt+Enter", "F12", "Pause", "Ctrl+Pause", "Ctrl+F6", "Ctrl+F7", "Ctrl+F8", "Ctrl+F10",
                            "Ctrl+F11", "Ctrl+F12", "Esc", "Space", "Home", "Page Up", "Page Down"})
        EXPECT_EQ(in_help.count(key), 1u) << "--help lacks " << key;
    const std::string man_keys = section(man_page(), ".SH KEYS", "\n.SH ");
    const std::string guide = read_source("docs/playing.md");
    for (const std::string& key : in_help) {
        EXPECT_TRUE(names_key(man_keys, key)) << "the manual page's KEYS lack " << key;
        EXPECT_TRUE(names_key(guide, key)) << "docs/playing.md lacks " << key;
    }
    for (const std::string& key : keys_named(man_keys))
        EXPECT_EQ(in_help.count(key), 1u) << "--help lacks " << key << ", which the manual page's KEYS name";
}

TEST(OptionsDocs, HelpNamesEveryOptionAndExitCode) {
    // Its lines are wrapped: a meaning may run on over a line's end.
    const std::string help = std::regex_replace(app::help_text(), std::regex(R"(\s+)"), " ");
    for (const app::OptionSpec& option : app::option_table())
        EXPECT_TRUE(names_option(help, option.name)) << option.name;
    for (const auto& [code, meaning] : platform::EXIT_CODES)
        EXPECT_NE(help.find(std::to_string(code) + " " + meaning), std::string::npos) << code;
}

}  // namespace
