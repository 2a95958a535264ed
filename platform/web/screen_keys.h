#pragma once
// What a touch screen needs to play the text screens: the keys the screen in
// front of the player names, for keys on the page, and where the picture
// goes on a page that may be as small as a phone's.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/language.h"
#include "platform/shared/picture.h"
#include "platform/text_screen.h"

namespace platform::web {

// A key a text screen offers: the byte it types, and the row that names it
// as the screen has it (code page 437, trailing spaces removed; empty for
// Esc offered where no row names a key).
struct OfferedKey {
    char key = 0;
    std::string row;
};

// The keys a text screen offers, in the order the screen names them: a
// letter in brackets ("(U)usi peli") or one that begins a row before two
// spaces ("U  new game"), as its capital; a digit that begins a row
// ("1) 386"); and Esc (27) where a row says "Esc" in any case. A screen
// that names none offers Esc, which ends every wait for Esc.
std::vector<OfferedKey> offered(const TextScreen& screen);
// The bytes of those keys.
std::string offered_keys(const std::vector<OfferedKey>& keys);
std::string offered_keys(const TextScreen& screen);

// What a row says beside the key it names, the key kept as a letter of its
// word: "Uusi peli" of "   (U)usi peli", "new game" of "   U  new game",
// "386" of "1) 386"; empty where the row names the key in another way (Esc's
// "Paina Esc!") or not at all.
std::string meaning_beside(std::string_view row, char key);

// A row of a screen as every language has it, where the game knows the row.
using RowLanguages = std::function<std::optional<Text>(std::string_view row)>;

// What each key does in every language, as the page is told it (page.h): a
// line a key, each language's words after a tab, in UTF-8. Where ROWS
// knows a key's row, every language's words; else only SCREENS' own.
std::string key_words(const std::vector<OfferedKey>& keys, Language screens, const RowLanguages& rows);

// The picture's 4:3 frame in an area of the page (in the screen's pixels):
// a whole-number scale of 640x480 where one covers nine tenths or more of
// the largest 4:3 frame that fits (a desktop's page), else that largest
// frame, scaled sharply (a phone's); centred.
Rect place_on_page(int width, int height);

}  // namespace platform::web
