// The keys a touch screen offers for the game's text screens, and where the
// picture goes on pages from a desktop's to a phone's.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/web/screen_keys.h"

using platform::Rect;
using platform::TextScreen;
using platform::web::offered_keys;
using platform::web::place_on_page;

namespace {

struct ScreenCase {
    const char* name;
    std::vector<const char*> rows;
    const char* keys;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class OfferedKeys : public testing::TestWithParam<ScreenCase> {};

TEST_P(OfferedKeys, AreTheKeysTheScreenNames) {
    TextScreen screen;
    for (const char* row : GetParam().rows) {
        screen.write(row);
        screen.write("\r\n");
    }
    EXPECT_EQ(offered_keys(screen), GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, OfferedKeys,
    testing::Values(
        ScreenCase{"title",
                   {"        *** Vorky v. 4.0a ***", "", "Pelaa hiirennapeilla. Kun painat oikeaa nappia \"auto\"",
                    "Valitse toiminto:", "", "   (U)usi peli", "   (T)ilastot", "   (L)opeta peli", "",
                    "        http://vorky.example.org/"},
                   "UTL"},
        ScreenCase{"the English title",
                   {"Your choice:", "", "   U  new game", "   T  the top ten", "   L  leave the game", "",
                    "Made by the Vorky team. Free to copy and share."},
                   "UTL"},
        ScreenCase{
            "processor",
            {"", "Mink\x84 tehoinen prosessorisi on?", "", "1) 386", "2) 486", "3) Pentium", "", "Valitse 1, 2 tai 3!"},
            "123"},
        ScreenCase{"a stage's result", {"Pisteesi: 511", "", "Hyv\x84! P\x84\x84sit jatkoon! Paina ESC."}, "\x1b"},
        // A place on the list begins a row with its number: no key.
        ScreenCase{"the list",
                   {"Kymmenen Parasta Kuskia:", "", "1            P\x84iv\x94  7", "2  Esa  5", "", "    Paina Esc!"},
                   "\x1b"},
        // The last stage's result names no key: Esc ends it.
        ScreenCase{"a screen that names no key", {"Pisteesi: 1234"}, "\x1b"},
        // A lower-case letter in brackets is offered as its capital, once;
        // a digit inside a row is no key, nor is "(10)".
        ScreenCase{"letters, digits and Esc together",
                   {"  (a)lpha (A)gain", "4) four  5) five", "(10) ten", "press esc"},
                   "A4\x1b"}));

// Each key with the row that names it; Esc with the row that says it, or
// none where no row names a key.
TEST(OfferedKeys, KeepTheRowThatNamesEach) {
    TextScreen screen;
    for (const char* row : {"   (U)usi peli", "1) 386   ", "    Paina Esc!"}) {
        screen.write(row);
        screen.write("\r\n");
    }
    std::vector<std::pair<char, std::string>> keys;
    for (const platform::web::OfferedKey& k : platform::web::offered(screen)) keys.push_back({k.key, k.row});
    EXPECT_EQ(keys, (std::vector<std::pair<char, std::string>>{
                        {'U', "   (U)usi peli"}, {'1', "1) 386"}, {'\x1b', "    Paina Esc!"}}));
    TextScreen none;
    none.write("Pisteesi: 1234");
    ASSERT_EQ(platform::web::offered(none).size(), 1u);
    EXPECT_EQ(platform::web::offered(none)[0].row, "");
}

TEST(MeaningBeside, IsWhatTheRowSaysTheKeyDoesWithTheKeyAsALetterOfItsWord) {
    struct Case {
        const char* row;
        char key;
        const char* meaning;
    };
    for (const Case& c : std::vector<Case>{
             {"   (U)usi peli", 'U', "Uusi peli"},
             {"   (L)opeta peli  ", 'L', "Lopeta peli"},
             {"   U  new game", 'U', "new game"},
             {"1) 386", '1', "386"},
             {"3) Pentium", '3', "Pentium"},
             {"  (a)lpha (A)gain", 'A', "alpha (A)gain"},  // the first that names it
             {"    Paina Esc!", '\x1b', ""},               // Esc is named, not explained
             {"   (T)ilastot", 'U', ""},                   // another key's row
             {"2) 486", '1', ""},
             {"U", 'U', ""},
             {"", 'U', ""},
         }) {
        EXPECT_EQ(platform::web::meaning_beside(c.row, c.key), c.meaning) << c.row;
    }
}

struct PlaceCase {
    int width, height;
    Rect placed;
};

TEST(PlaceOnPage, KeepsAWholeScaleOnlyWhereItFillsMostOfTheArea) {
    for (const PlaceCase& c : std::vector<PlaceCase>{
             {800, 501, {80, 10, 640, 480}},      // a desktop's page: sharp at 1x
             {1600, 1020, {160, 30, 1280, 960}},  // the same at twice the density
             {800, 560, {27, 0, 746, 560}},       // a whole scale would leave too much unused
             {1170, 1800, {0, 461, 1170, 877}},   // a phone held upright: the full width
             {1671, 1170, {55, 0, 1560, 1170}},   // turned: the full height
             {1400, 1050, {60, 45, 1280, 960}},   // ... unless 2x is close to it
             {500, 300, {50, 0, 400, 300}},       // smaller than the picture
             {0, 0, {0, 0, 1, 1}},
         }) {
        const Rect r = place_on_page(c.width, c.height);
        EXPECT_EQ((std::vector<int>{r.x, r.y, r.w, r.h}),
                  (std::vector<int>{c.placed.x, c.placed.y, c.placed.w, c.placed.h}))
            << c.width << "x" << c.height;
    }
}

}  // namespace
