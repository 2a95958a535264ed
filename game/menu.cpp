// The title menu and the processor question.

#include "game/rules.h"
#include "game/texts.h"
#include "game/vorky.h"

namespace game {

// The title screen, one block of rows a language; "\x84" is ä in the
// console's code page. The keys are U, T and L in every language.
// clang-format off
const platform::ScreenText<18> TITLE_SCREEN{{{
    "        *** Vorky v. 4.0a ***",
    "        *********************",
    "",
    "",
    "Pelaa hiirennapeilla. Kun painat oikeaa nappia \"auto\" menee oikealle ja",
    "p\x84" "invastoin. Vauhtia saat lis\x84\x84 painamalla molempia nappeja samaan aikaan",
    "",
    "Valitse toiminto:",
    "",
    "   (U)usi peli",
    "   (T)ilastot",
    "   (L)opeta peli",
    "",
    "Tehnyt Vorky-tiimi. Vapaa kopioida ja jakaa.",
    "Uusimmat p\x84ivitykset Vorkyyn saat internetist\x84:",
    "",
    "        http://vorky.example.org/",
    "        http://www.example.org/vorky/",
}, {
    "        *** Vorky v. 4.0a ***",
    "        *********************",
    "",
    "",
    "Play with the mouse buttons. Press the right one and the \"car\" goes right,",
    "and the other way round. Press both at once for a burst of speed",
    "",
    "Your choice:",
    "",
    "   U  new game",
    "   T  the top ten",
    "   L  leave the game",
    "",
    "Made by the Vorky team. Free to copy and share.",
    "Get the latest Vorky updates from the internet:",
    "",
    "        http://vorky.example.org/",
    "        http://www.example.org/vorky/",
}}};
// clang-format on

// clang-format off
const platform::ScreenText<9> PROCESSOR_SCREEN{{{
    "",
    "",
    "Mink\x84 tehoinen prosessorisi on?",
    "",
    "1) 386",
    "2) 486",
    "3) Pentium",
    "",
    "Valitse 1, 2 tai 3!",
}, {
    "",
    "",
    "How powerful is your processor?",
    "",
    "1) 386",
    "2) 486",
    "3) Pentium",
    "",
    "Choose 1, 2 or 3!",
}}};
// clang-format on

namespace {

// A text of blanks alone gives an empty view: find_last_not_of then returns npos, and adding 1
// wraps it to 0.
std::string_view right_trimmed(std::string_view text) { return text.substr(0, text.find_last_not_of(' ') + 1); }

// Compares the row, trailing blanks aside, with every language's text at each index and returns
// that index's texts in all languages; the first match from the top wins. Both "   (U)usi peli"
// and "   U  new game" match at index 9 of the title screen and give the same pair.
template <std::size_t ROWS>
std::optional<platform::Text> row_of(const platform::ScreenText<ROWS>& screen, std::string_view row) {
    for (std::size_t r = 0; r < ROWS; ++r) {
        for (const auto& rows : screen) {
            if (right_trimmed(rows[r]) != right_trimmed(row)) continue;
            platform::Text every;
            for (std::size_t l = 0; l < platform::LANGUAGES; ++l) every[l] = screen[l][r];
            return every;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<platform::Text> menu_row(std::string_view row) {
    // Blank rows are turned away here, because row_of would match them with the title screen's
    // third row and return a pair of empty texts.
    if (right_trimmed(row).empty()) return std::nullopt;
    if (auto found = row_of(TITLE_SCREEN, row)) return found;
    return row_of(PROCESSOR_SCREEN, row);
}

int Vorky::title_menu() {
    auto& console = pc_.console;
    do {
        console.CLRSCR();
        for (std::string_view line : in(TITLE_SCREEN, language)) console.WRITELN(line);
        VASTAUS = static_cast<char>(console.READKEY());
        switch (VASTAUS) {
            case 'u':
            case 'U': {
                if (run_begins) run_begins();
                // This leaves '1', '2' or '3' in VASTAUS in place of the U that led here, so the
                // loop's test after a run finds no L and the menu is shown again.
                processor_question();
                special_stages();
                // Worked out before place_total is handed the list, and kept until run_placed can
                // be told of it.
                const int position = scores::qualifying_position(list, SUMMA);
                scores::place_total(list, SUMMA, console, language);
                if (run_placed) run_placed(position);
                scores::TULOKSET(list, console, g_, language);
                break;
            }
            case 't':
            case 'T': scores::TULOKSET(list, console, g_, language); break;
            case 'l':
            case 'L':
                // The break below leaves only the switch; it is the loop's own test of VASTAUS
                // that ends the menu. With no save_list set, leaving skips the saving.
                if (save_list) save_list(list);
                break;
            default: break;
        }
    } while (VASTAUS != 'l' && VASTAUS != 'L');
    return 0;
}

// What is kept in PROSESSORI is the pause, not the number pressed: key 2 stores class_pause(2),
// which is 600, and start_drive later copies it to VIIVE.
void Vorky::processor_question() {
    auto& console = pc_.console;
    // Cleared so that a pause left from an earlier run can't end the loop: without this, any other
    // key would pass the test below and keep the old choice.
    PROSESSORI = 0;
    do {
        console.CLRSCR();
        for (std::string_view line : in(PROCESSOR_SCREEN, language)) console.WRITELN(line);
        VASTAUS = static_cast<char>(console.READKEY());
        switch (VASTAUS) {
            case '1': PROSESSORI = class_pause(1); break;
            case '2': PROSESSORI = class_pause(2); break;
            case '3': PROSESSORI = class_pause(3); break;
            default: break;
        }
    } while (PROSESSORI <= 0);
}

}  // namespace game
