#pragma once
// The ten best drivers: the list load and save (scores/lista_file.h), the
// placement of a run total and the list screen.

#include <cstdint>

#include "grafiikka/grafiikka.h"
#include "platform/console.h"
#include "scores/lista_file.h"

namespace scores {

// The high-score placement of a run total: when it qualifies, asks the
// driver's name and puts the new entry in its place.
void place_total(Lista& list, std::int16_t SUMMA, platform::Console& console);
// The list screen; returns after Esc.
void TULOKSET(const Lista& list, platform::Console& console, grafiikka::Grafiikka& unit);

}  // namespace scores
