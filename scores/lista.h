#pragma once
// The ten best drivers: the list load and save (scores/lista_file.h), the
// placement of a run total and the list screen.

#include <cstdint>

#include "grafiikka/grafiikka.h"
#include "platform/console.h"
#include "scores/lista_file.h"

namespace scores {

// Where a run total would go on the list: the first position whose points
// are lower (or the one after the last entry), 0 when it does not qualify.
int qualifying_position(const Lista& list, std::int16_t SUMMA);
// The high-score placement of a run total: when it qualifies, asks the
// driver's name and puts the new entry in its place.
void place_total(Lista& list, std::int16_t SUMMA, platform::Console& console);
// The list screen; returns after Esc.
void TULOKSET(const Lista& list, platform::Console& console, grafiikka::Grafiikka& unit);

}  // namespace scores
