#pragma once
// The splits at a stage's result: the stage's points beside the player's
// best for that stage and the difference, and in a run the total so far
// beside the best kept run's total after the same stage. The bests come from
// the runs kept with the list (each replayed for its stages' points) and
// from the practice bests; the lines are the host's to show beside the
// game's picture, in the words of the screens' language.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/practice.h"
#include "platform/language.h"
#include "scores/kept_runs.h"
#include "scores/lista.h"

namespace app {

struct Bests {
    // The most points each stage (1 to 5 at [0] to [4]) was driven to.
    std::array<std::optional<std::int16_t>, PRACTICE_STAGES> stage{};
    // The total of the best kept run (the highest entry that has its run)
    // after each stage it drove.
    std::array<std::optional<std::int16_t>, PRACTICE_STAGES> total{};
};

// Each stage's points in a kept run's game.
std::array<std::optional<std::int16_t>, PRACTICE_STAGES> stage_points(const std::string& run);

// The bests of the list's kept runs.
Bests bests_of(const scores::Lista& list, const scores::KeptRuns& runs);
// The same with the practice's bests of each stage.
Bests with_practice(Bests bests, PracticeBests& practice);

// The lines of the splits: the stage (1 to 5) and its points against the
// stage's best, and with a total (in a run, not in practice) the total
// after this stage against the best run's. Code-page-437 text.
std::vector<std::string> split_lines(int stage, std::int16_t points, std::optional<std::int16_t> total,
                                     const Bests& bests, platform::Language language);

}  // namespace app
