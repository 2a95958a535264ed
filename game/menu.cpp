// The title menu and the processor question.

#include <array>
#include <string_view>

#include "game/vorky.h"

namespace game {
namespace {

// The title screen; "\x84" is ä in the console's code page.
constexpr std::array<std::string_view, 18> TITLE_SCREEN{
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
};

constexpr std::array<std::string_view, 9> PROCESSOR_SCREEN{
    "",
    "",
    "Mink\x84 tehoinen prosessorisi on?",
    "",
    "1) 386",
    "2) 486",
    "3) Pentium",
    "",
    "Valitse 1, 2 tai 3!",
};

}  // namespace

int Vorky::title_menu() {
    auto& console = pc_.console;
    do {
        console.CLRSCR();
        for (std::string_view line : TITLE_SCREEN) console.WRITELN(line);
        VASTAUS = static_cast<char>(console.READKEY());
        switch (VASTAUS) {
            case 'u':
            case 'U': {
                if (run_begins) run_begins();
                processor_question();
                special_stages();
                const int position = scores::qualifying_position(list, SUMMA);
                scores::place_total(list, SUMMA, console);
                if (run_placed) {
                    std::string run = run_placed(position);
                    if (position != 0 && !run.empty()) scores::keep_run(runs, position, std::move(run));
                }
                scores::TULOKSET(list, console, g_);
                break;
            }
            case 't':
            case 'T':
                scores::TULOKSET(list, console, g_);
                break;
            case 'l':
            case 'L':
                save_list();
                break;
            default:
                break;
        }
    } while (VASTAUS != 'l' && VASTAUS != 'L');
    return 0;
}

void Vorky::processor_question() {
    auto& console = pc_.console;
    PROSESSORI = 0;
    do {
        console.CLRSCR();
        for (std::string_view line : PROCESSOR_SCREEN) console.WRITELN(line);
        VASTAUS = static_cast<char>(console.READKEY());
        switch (VASTAUS) {
            case '1': PROSESSORI = 300; break;
            case '2': PROSESSORI = 600; break;
            case '3': PROSESSORI = 1000; break;
            default: break;
        }
    } while (PROSESSORI <= 0);
}

void Vorky::save_list() {
    if (!saves_list) return;
    if (list_unreadable) {
        save_problem = "could not save " + list_file.string() +
                       ": it could not be read at start, so it was left as it was";
        return;
    }
    save_problem = scores::save_list(list, list_file).problem;
    if (save_problem.empty()) save_problem = scores::save_kept_runs(list, runs, list_file).problem;
}

}  // namespace game
