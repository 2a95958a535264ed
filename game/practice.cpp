// Practice: one stage alone, again and again, with the same countdown,
// track, drive and result screen as in a run, and a question after each.

#include "game/texts.h"
#include "game/vorky.h"

namespace game {

const platform::ScreenText<6> PRACTICE_SCREEN{{{
                                                   "",
                                                   "",
                                                   "Ajetaanko uudestaan?",
                                                   "",
                                                   "   (U)udestaan",
                                                   "   (L)opeta",
                                               },
                                               {
                                                   "",
                                                   "",
                                                   "Drive it again?",
                                                   "",
                                                   "   U  once more",
                                                   "   L  leave",
                                               }}};

const platform::Text SPLIT_STAGE{"Erikoiskoe", "Stage"};
const platform::Text SPLIT_TOTAL{"Yhteens\x84", "Total"};
const platform::Text SPLIT_BEST{"paras", "best"};

// k must be 1 to 5, since it reaches stage(k), which indexes the table without checking it.
int Vorky::practice(int k) {
    auto& console = pc_.console;
    // A pause chosen earlier is kept, and the question stands outside the loop, so driving again
    // doesn't repeat it.
    if (PROSESSORI <= 0) processor_question();
    do {
        if (practice_begins) practice_begins();
        // The drive adds its points to SUMMA, and special_stage clears it only for stage 1;
        // without this, two goes of 400 at another stage would leave 800.
        SUMMA = 0;
        special_stage(k);
        // LASKURI still holds the points of the drive just ended; start_drive clears it when the
        // next one begins.
        if (practised) practised(k, LASKURI);
        // Other keys bring the question up again, so the outer loop's test has only U or L to tell
        // apart.
        do {
            console.CLRSCR();
            for (std::string_view line : in(PRACTICE_SCREEN, language)) console.WRITELN(line);
            VASTAUS = static_cast<char>(console.READKEY());
        } while (VASTAUS != 'u' && VASTAUS != 'U' && VASTAUS != 'l' && VASTAUS != 'L');
    } while (VASTAUS == 'u' || VASTAUS == 'U');
    return 0;
}

}  // namespace game
