// The platform knows no text of the game's screens: no string in platform/'s
// sources (C++, JavaScript, the page) holds a word that only the game's
// Finnish texts have, the beginning of one of its texts, a piece of three
// words of one, or a whole text. Comments may quote the screens; code may not look for them
// (the stage a ghost races is told by the game, by its number). Nor does a
// script of the page type the names of the files it shares with the program.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/practice.h"
#include "platform/cp437.h"
#include "platform/language.h"
#include "platform/web/page_files.h"
#include "scores/kept_runs.h"
#include "scores/lista_file.h"
#include "tests/support/screen_texts.h"
#include "tests/support/source_file.h"

namespace {

namespace fs = std::filesystem;

void append_utf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Reads the escape at source[at] (just past the backslash) into out;
// returns where the string goes on.
std::size_t unescape(std::string_view source, std::size_t at, std::string& out) {
    const auto hex = [&](std::size_t from, std::size_t most) {
        std::size_t end = from;
        while (end < source.size() && end - from < most && std::isxdigit(static_cast<unsigned char>(source[end])))
            ++end;
        return end;
    };
    const char c = source[at];
    if (c == 'x' || c == 'u') {
        const std::size_t end = hex(at + 1, c == 'x' ? 2 : 4);
        if (end == at + 1) return at + 1;
        const unsigned code = std::stoul(std::string(source.substr(at + 1, end - at - 1)), nullptr, 16);
        if (c == 'x') out += static_cast<char>(code);
        else append_utf8(out, code);
        return end;
    }
    if (c >= '0' && c <= '7') {
        std::size_t end = at;
        unsigned code = 0;
        while (end < source.size() && end - at < 3 && source[end] >= '0' && source[end] <= '7')
            code = code * 8 + (source[end++] - '0');
        out += static_cast<char>(code);
        return end;
    }
    out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
    return at + 1;
}

// The strings of a C++ or JavaScript source, with their escapes read;
// comments are left out. A quote that ends no string on its line (an
// apostrophe in a regular expression) ends at the line's end.
std::vector<std::string> strings_of(std::string_view source, bool javascript) {
    std::vector<std::string> strings;
    std::size_t i = 0;
    while (i < source.size()) {
        if (source.substr(i, 2) == "//") {
            i = std::min(source.find('\n', i), source.size());
        } else if (source.substr(i, 2) == "/*") {
            const std::size_t end = source.find("*/", i + 2);
            i = end == std::string_view::npos ? source.size() : end + 2;
        } else if (const char quote = source[i]; quote == '"' || quote == '\'' || (javascript && quote == '`')) {
            std::string text;
            for (++i; i < source.size() && source[i] != quote && (quote == '`' || source[i] != '\n');) {
                if (source[i] == '\\' && i + 1 < source.size()) i = unescape(source, i + 1, text);
                else text += source[i++];
            }
            strings.push_back(std::move(text));
            ++i;
        } else {
            ++i;
        }
    }
    return strings;
}

bool is_letter(char c) { return std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80; }

std::vector<std::string> words_of(std::string_view text) {
    std::vector<std::string> words;
    for (std::size_t i = 0; i < text.size();) {
        if (!is_letter(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && is_letter(text[end])) ++end;
        words.emplace_back(text.substr(i, end - i));
        i = end;
    }
    return words;
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// What a string of the platform may not hold, each as code-page-437 bytes
// (a C++ "\x84") and as UTF-8 (a page's "ä").
struct GameWords {
    // The Finnish texts' words of five letters or more that no other
    // language's text has ("Erikoiskoe"; not "Vorky", not "ESC", and not
    // "auto", which a page's style has too).
    std::set<std::string> finnish_words;
    // Every text, without the spaces round it.
    std::vector<std::string> texts;
};

GameWords game_words() {
    GameWords words;
    std::set<std::string> elsewhere;
    for (const auto& entry : vorky_test::every_text())
        for (std::size_t l = 1; l < platform::LANGUAGES; ++l)
            for (const std::string& word : words_of(entry.text[l])) elsewhere.insert(lower(word));
    for (const auto& entry : vorky_test::every_text()) {
        for (const std::string& word : words_of(entry.text[0]))
            if (word.size() >= 5 && !elsewhere.contains(lower(word))) {
                words.finnish_words.insert(word);
                words.finnish_words.insert(platform::cp437::to_utf8(word));
            }
        for (const std::string_view text : entry.text) {
            const std::string bare = trimmed(text);
            if (bare.empty()) continue;
            words.texts.push_back(bare);
            words.texts.push_back(platform::cp437::to_utf8(bare));
        }
    }
    return words;
}

// Why a string holds the game's text ("the word 'Erikoiskoe'"), or nothing.
std::string game_text_in(const std::string& string, const GameWords& game) {
    for (const std::string& word : words_of(string))
        if (game.finnish_words.contains(word)) return "the word '" + word + "'";
    // A text's beginning is how a screen would be told ("Special stage ");
    // a shorter piece of English is the platform's own words as often as
    // not ("Enter", "the mouse").
    const std::string bare = trimmed(string);
    const std::size_t words = words_of(bare).size();
    for (const std::string& text : game.texts) {
        if (text.size() >= 4 && string.find(text) != std::string::npos) return "the text '" + text + "'";
        const std::size_t at = text.find(bare);
        if (at == std::string::npos || bare.empty()) continue;
        if (at == 0 && (words >= 2 || bare.size() >= 8)) return "the beginning of '" + text + "'";
        if (words >= 3) return "a piece of '" + text + "'";
    }
    return {};
}

// The strings of one of platform/'s files: a page's whole text, a source's
// strings; none for a file of another kind.
std::vector<std::string> strings_of_file(const fs::path& path) {
    const std::string ext = path.extension().string();
    const std::string bytes = vorky_test::file_bytes(path.string());
    if (ext == ".html") return {bytes};
    if (ext == ".cpp" || ext == ".h") return strings_of(bytes, false);
    if (ext == ".js" || ext == ".webmanifest") return strings_of(bytes, true);
    return {};
}

struct Finding {
    const char* source;
    bool javascript;
    bool found;
};

TEST(PlatformText, TheCheckFindsTheGamesTextInAStringAndNotInAComment) {
    const Finding cases[] = {
        {"constexpr std::string_view TITLE = \"Erikoiskoe \";", false, true},
        {"if (row.find(\"Pisteesi\") == 0) {}", false, true},
        {"const char* says = \"Hyv\\x84! P\\x84\\x84sit\";", false, true},
        {"var says = 'Hyv\\u00e4! P\\u00e4\\u00e4sit jatkoon';", true, true},
        {"if (row.rfind(\"Your points\", 0) == 0) {}", false, true},
        {"var p = 'the right one and';", true, true},
        {"var title = 'Special stage ' + n;", true, true},
        {"const char* go = \"GO!!\";", false, true},
        // The platform's own words, and the screens quoted in comments.
        {"// The stage's title (\"Erikoiskoe 3!\") is on the text screen.", false, false},
        {"/* \"Pisteesi: \" */ const char* key = \"Enter\";", false, false},
        {"note(\"ghost shown\"); note('the mouse');", true, false},
        {"var file = 'Lista.lst'; var name = \"Vorky\";", true, false},
        {"var re = /'/; var ok = 'ESC';", true, false},
    };
    const GameWords game = game_words();
    for (const Finding& c : cases) {
        bool found = false;
        for (const std::string& s : strings_of(c.source, c.javascript)) found = found || !game_text_in(s, game).empty();
        EXPECT_EQ(found, c.found) << c.source;
    }
}

TEST(PlatformText, NoStringOfThePlatformHoldsTheGamesText) {
    const GameWords game = game_words();
    const fs::path root = fs::path(VORKY_SOURCE_DIR) / "platform";
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const std::vector<std::string> strings = strings_of_file(entry.path());
        files += !strings.empty();
        for (const std::string& s : strings) {
            const std::string why = game_text_in(s, game);
            EXPECT_EQ(why, "") << fs::relative(entry.path(), VORKY_SOURCE_DIR).string() << " holds " << why << " in \""
                               << platform::cp437::to_utf8(s.substr(0, 80)) << "\"";
        }
    }
    EXPECT_GT(files, 50);
}

// The files the page and the program share are named once on each side:
// the program's constants, and the page's VorkyNames, which the build writes
// from them. A script that typed one of the names could part from them.
std::vector<std::string> shared_file_names() {
    const std::string list = scores::LIST_FILE;
    return {list, scores::runs_folder(list).string(), app::practice_folder(list).string(), platform::web::GHOST_FILE,
            platform::web::SHARED_RUN_FILE};
}

std::string typed_file_name(const std::string& s, const std::vector<std::string>& names) {
    for (const std::string& name : names)
        if (s == name || s.starts_with(name + "/")) return name;
    return "";
}

TEST(PageNames, TheCheckFindsAFileNameTypedInAScript) {
    const std::vector<std::string> names = shared_file_names();
    const Finding cases[] = {
        {"var ghost = 'vorky-ghost.txt';", true, true},
        {"FS.readdir(\"Lista.runs/\" + name);", true, true},
        {"var list = VorkyNames.LIST_FILE;", true, false},
        {"var says = 'Download Lista.lst';", true, false},
        {"// reads Lista.lst", true, false},
    };
    for (const Finding& c : cases) {
        bool found = false;
        for (const std::string& s : strings_of(c.source, true)) found = found || !typed_file_name(s, names).empty();
        EXPECT_EQ(found, c.found) << c.source;
    }
}

TEST(PageNames, NoScriptOfThePageTypesTheFilesItShares) {
    const std::vector<std::string> names = shared_file_names();
    const fs::path root = fs::path(VORKY_SOURCE_DIR) / "platform" / "web";
    int scripts = 0;
    for (const auto& entry : fs::directory_iterator(root)) {
        if (entry.path().extension() != ".js") continue;
        ++scripts;
        for (const std::string& s : strings_of_file(entry.path()))
            EXPECT_EQ(typed_file_name(s, names), "") << entry.path().filename().string() << " types \"" << s << "\"";
    }
    EXPECT_GT(scripts, 10);
}

}  // namespace
