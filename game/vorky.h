#pragma once
// The main module: its variables and its procedures, from the title menu to
// the drive loop. One instance is one program run.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "grafiikka/grafiikka.h"
#include "platform/language.h"
#include "platform/pc.h"
#include "scores/kept_runs.h"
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
    // Writes the list back to list_file, as the quit key does (unless
    // saves_list is off, as it is for a replay); a file that could not be
    // read at start is left alone. What went wrong, if anything, is left in
    // save_problem.
    void save_list();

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
    // Where the list is read from and written to.
    std::filesystem::path list_file = scores::LIST_FILE;
    bool saves_list = true;
    // The language of the screens' texts; the keys are the same in all.
    platform::Language language = platform::Language::Finnish;
    // The list's file was there at start but could not be read.
    bool list_unreadable = false;
    // One line on what the last save could not do; empty when it saved.
    std::string save_problem;

    // The run behind each entry, saved beside the list with it.
    scores::KeptRuns runs;
    // Told when the menu's key begins a run, and when the run's total has
    // been placed: its position on the list, or 0 when it did not qualify.
    // Whoever keeps runs returns the run's recording to keep at that
    // position (empty for none).
    std::function<void()> run_begins;
    std::function<std::string(int position)> run_placed;

private:
    void start_drive();
    template <bool LAST_STAGE>
    void frame(std::uint16_t VARI);

    platform::Pc& pc_;
    grafiikka::Grafiikka& g_;
};

// Adds points without wrapping past 32767.
std::int16_t add_points(std::int16_t a, std::int16_t b);

}  // namespace game
