#pragma once
// The main module: its variables and its procedures, from the title menu to
// the drive loop. One instance is one program run.

#include <cstdint>
#include <functional>
#include <string>

#include "grafiikka/grafiikka.h"
#include "platform/language.h"
#include "platform/pc.h"
#include "scores/lista.h"

namespace game {

class Vorky {
public:
    Vorky(platform::Pc& pc, grafiikka::Grafiikka& unit) : pc_(pc), g_(unit) {}

    // The title menu until the quit key; returns the exit code.
    int title_menu();
    // The processor question; sets PROSESSORI.
    void processor_question();
    // The run of special stages 1 to 5, up to the first under 500 points.
    void special_stages();
    // Stage k (1 to 5) from its title to its result: the countdown, the
    // track, the drive and the points, as in a run.
    void special_stage(int k);
    // Stage k alone, as often as the player asks: the processor question
    // (unless PROSESSORI is set already), then the stage and the question
    // whether to drive it again, until the player leaves; returns the exit
    // code. The list is neither shown nor touched.
    int practice(int k);
    // The countdown of stages 1, 3, 4 and 5.
    void LAHTO();
    // The drive loop of stages 1 to 4, and that of stage 5.
    void PELI(std::uint16_t VARI);
    void PELI5();
    // Stage k's track (1 to 5) in graphics mode already entered: colours,
    // shapes and fills, then the turtle at the stage's start.
    void draw_stage(int k);
    // One frame of PELI's loop, and one of stage 5's.
    void drive_frame(std::uint16_t VARI);
    void drive_frame5();

    // The main module's variables.
    std::int16_t SUMMA = 0;
    std::int16_t LASKURI = 0;
    std::int16_t VIIVE = 0;
    std::int16_t PROSESSORI = 0;
    std::int16_t STATUS = 0;
    std::int16_t X = 0;
    std::int16_t Y = 0;
    std::string JONO;
    char VASTAUS = 0;
    scores::Lista list;
    // The language of the screens' texts; the keys are the same in all.
    platform::Language language = platform::Language::Finnish;

    // What the game hands to whoever keeps the list: the list save of the
    // quit key (none when unset), and the run behind a total: told when the
    // menu's key begins a run, and when its total has been placed, with its
    // position on the list (0 when it did not qualify).
    std::function<void(scores::Lista& list)> save_list;
    std::function<void()> run_begins;
    std::function<void(int position)> run_placed;
    // Told as a stage's result stands on the screen, before its Esc: the
    // stage (1 to 5) and its points (SUMMA does not hold them yet).
    std::function<void(int stage, std::int16_t points)> stage_driven;
    // In practice: told as each drive of the stage begins, and when its
    // result has been left, with its points.
    std::function<void()> practice_begins;
    std::function<void(int stage, std::int16_t points)> practised;

private:
    void start_drive();
    template <bool LAST_STAGE>
    void frame(std::uint16_t VARI);

    platform::Pc& pc_;
    grafiikka::Grafiikka& g_;
    int stage_ = 0;  // the stage being driven
};

// Adds points without wrapping past 32767.
std::int16_t add_points(std::int16_t a, std::int16_t b);

}  // namespace game
