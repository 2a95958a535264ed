/*
 * Finds where a run's total belongs among the ten best, inserts it with the name the driver types,
 * and draws the list screen. The search stops at the first lower total, so it relies on entries
 * running from highest to lowest. Only the list in memory changes here; saving it and shifting the
 * recordings are separate calls.
 */
#include "scores/lista.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace scores {

const platform::Text CONGRATULATIONS{"Onnittelut! Ajoit Vorkyn kymmenen parhaan joukkoon!",
                                     "Congratulations! You drove into Vorky's top ten!"};
const platform::Text NAME_PROMPT{"Anna nimesi... ", "Enter your name... "};
const platform::Text LIST_HEADING{"Kymmenen Parasta Kuskia:", "The Ten Best Drivers:"};
const platform::Text PRESS_ESC{"    Paina Esc!", "    Press Esc!"};

namespace {

// One row of the list screen: the position, two spaces, the name
// right-aligned in 15 columns, two spaces, the points. Built in place, so
// showing the list allocates nothing.
std::string_view list_row(const Lista& list, int i, std::array<char, 48>& row) {
    // The longest row takes 27 characters: 2 for the position, 15 for the name, 6 for points such
    // as -32768, and 4 spaces.
    char* p = row.data();
    char* const end = row.data() + row.size();
    p = std::to_chars(p, end, i).ptr;
    p = std::fill_n(p, 2, ' ');
    const std::string& name = list.NIMI[i];
    const std::size_t shown = std::min(name.size(), NAME_LENGTH);
    p = std::fill_n(p, NAME_LENGTH - shown, ' ');
    p = std::copy_n(name.data(), shown, p);
    p = std::fill_n(p, 2, ' ');
    p = std::to_chars(p, end, list.TULOS[i]).ptr;
    return {row.data(), static_cast<std::size_t>(p - row.data())};
}

}  // namespace

// Ask before place_total runs: afterwards the new entry ties with its own total, and the answer
// moves past it.
int qualifying_position(const Lista& list, std::int16_t SUMMA) {
    // A tie goes below the older entry: with 900, 700, 700 listed, a total of 700 gets position 4.
    int I = 1;
    while (I <= LIST_SIZE && I <= list.LISTA && SUMMA <= list.TULOS[I]) ++I;
    return I == LIST_SIZE + 1 ? 0 : I;
}

void place_total(Lista& list, std::int16_t SUMMA, platform::Console& console, platform::Language language) {
    console.CLRSCR();

    int I = 1;
    while (I <= LIST_SIZE && I <= list.LISTA && SUMMA <= list.TULOS[I]) ++I;
    if (I == LIST_SIZE + 1) return;

    console.WRITELN(in(CONGRATULATIONS, language));
    console.WRITE(in(NAME_PROMPT, language));
    list.UUSI = console.READLN();

    // Works from the bottom up so that each entry is copied before it is overwritten; a full list
    // loses its tenth.
    for (int J = LIST_SIZE - 1; J >= I; --J) {
        list.NIMI[J + 1] = list.NIMI[J];
        list.TULOS[J + 1] = list.TULOS[J];
    }
    list.NIMI[I].assign(list.UUSI, 0, NAME_LENGTH);
    list.TULOS[I] = SUMMA;
    if (list.LISTA < LIST_SIZE) ++list.LISTA;
}

void TULOKSET(const Lista& list, platform::Console& console, grafiikka::Grafiikka& unit, platform::Language language) {
    console.CLRSCR();
    console.WRITELN(in(LIST_HEADING, language));
    console.WRITELN();
    std::array<char, 48> row;
    // Keeps the loop within the arrays whatever count the list carries.
    const int count = std::clamp<int>(list.LISTA, 0, LIST_SIZE);
    for (int I = 1; I <= count; ++I) console.WRITELN(list_row(list, I, row));
    console.WRITELN();
    console.WRITELN(in(PRESS_ESC, language));
    unit.ODOTAESC();
}

}  // namespace scores
