#pragma once
// The ten best drivers: the list load and save (scores/lista_file.h), the
// placement of a run total and the list screen.

#include <cstdint>

#include "grafiikka/grafiikka.h"
#include "platform/console.h"
#include "platform/language.h"
#include "scores/lista_file.h"

namespace scores {

// The texts of the congratulation, the name prompt and the list screen, one
// column a language (platform/language.h).
extern const platform::Text CONGRATULATIONS;
extern const platform::Text NAME_PROMPT;
extern const platform::Text LIST_HEADING;
extern const platform::Text PRESS_ESC;

// Where a run total would go on the list: the first position whose points
// are lower (or the one after the last entry), 0 when it does not qualify.
int qualifying_position(const Lista& list, std::int16_t SUMMA);
// The high-score placement of a run total: when it qualifies, asks the
// driver's name and puts the new entry in its place.
void place_total(Lista& list, std::int16_t SUMMA, platform::Console& console,
                 platform::Language language = platform::Language::Finnish);
// The list screen; returns after Esc.
void TULOKSET(const Lista& list, platform::Console& console, grafiikka::Grafiikka& unit,
              platform::Language language = platform::Language::Finnish);

}  // namespace scores
