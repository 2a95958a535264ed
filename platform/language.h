#pragma once
// The languages the screens can speak. Every text of the game's screens sits
// in a table with one column a language, Finnish first: the game's own
// texts as they always were, English beside them. Only the words differ;
// keys, timing and files are the same in every language. A third language
// is one more name below and one more column in each table (a test finds a
// column left empty). The texts are code-page-437 bytes, as the console
// shows them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

enum class Language : std::uint8_t { Finnish, English };
constexpr std::size_t LANGUAGES = 2;

// "fi" and "en": the names of the command line and the page's address
// (ISO 639-1, as a page's lang attribute has them).
struct LanguageName {
    Language language;
    std::string_view code;
    std::string_view name;
};
constexpr std::array<LanguageName, LANGUAGES> LANGUAGE_NAMES{{
    {Language::Finnish, "fi", "Finnish"},
    {Language::English, "en", "English"},
}};

constexpr std::optional<Language> language_named(std::string_view code) {
    for (const LanguageName& entry : LANGUAGE_NAMES)
        if (entry.code == code) return entry.language;
    return std::nullopt;
}

constexpr std::string_view language_code(Language language) {
    return LANGUAGE_NAMES[static_cast<std::size_t>(language)].code;
}

// One text in every language, in the order of Language.
using Text = std::array<std::string_view, LANGUAGES>;
// A screen of ROWS lines in every language: one block of rows a language.
template <std::size_t ROWS>
using ScreenText = std::array<std::array<std::string_view, ROWS>, LANGUAGES>;

constexpr std::string_view in(const Text& text, Language language) { return text[static_cast<std::size_t>(language)]; }
template <std::size_t ROWS>
constexpr const std::array<std::string_view, ROWS>& in(const ScreenText<ROWS>& screen, Language language) {
    return screen[static_cast<std::size_t>(language)];
}

}  // namespace platform
