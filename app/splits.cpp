/*
 * Finds the player's best points by playing the kept runs again, and sets a stage's result beside
 * them as text. bests_of builds a Bests from the list, with_practice raises its stage bests, and
 * split_lines only reads it. A stage never driven is an empty optional throughout, which keeps it
 * apart from one driven for 0 points.
 */
#include "app/splits.h"

#include <algorithm>

#include "app/ghost.h"
#include "game/texts.h"
#include "game/vorky.h"

namespace app {
namespace {

// n right-aligned in `width` columns.
std::string column(const std::string& text, std::size_t width) {
    // Text wider than the column is returned whole, not cut; the test also keeps the subtraction
    // from wrapping.
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// The difference from the best: "+12", "-88", and "\xF1" "0" (plus-minus
// zero) for as good as the best; nothing without a best.
std::string difference(std::int16_t points, std::optional<std::int16_t> best) {
    if (!best) return {};
    // Taken as int, since two 16-bit values can lie up to 65535 apart.
    const int d = points - *best;
    // The two literals stay apart because a hex escape takes in every hex digit after it: "\xF10"
    // would be one character.
    if (d == 0)
        return "\xF1"
               "0";
    return (d > 0 ? "+" : "") + std::to_string(d);
}

std::string line(const std::string& label, std::size_t label_width, std::int16_t points,
                 std::optional<std::int16_t> best, platform::Language language) {
    // For 112 points against a best of 100, the numbers come out as "   112", "  100" and "
    // +12".
    std::string text = label + std::string(label_width - std::min(label_width, label.size()), ' ');
    text += column(std::to_string(points), 6) + "  " + std::string(in(game::SPLIT_BEST, language)) + " ";
    text += column(best ? std::to_string(*best) : std::string("-"), 5);
    const std::string d = difference(points, best);
    if (!d.empty()) text += column(d, 7);
    return text;
}

void take_best(std::optional<std::int16_t>& best, std::optional<std::int16_t> points) {
    if (points && (!best || *points > *best)) best = points;
}

}  // namespace

std::array<std::optional<std::int16_t>, PRACTICE_STAGES> stage_points(const std::string& run) {
    try {
        return first_game(platform::headless::parse_script(run)).points;
    } catch (const platform::headless::ScriptError&) {
        return {};  // a run that cannot be read has no stages
    }
}

Bests bests_of(const scores::Lista& list, const scores::KeptRuns& runs) {
    Bests bests;
    bool best_run = false;
    // Entries count from 1. The clamp keeps a count outside the list's size from indexing past its
    // arrays.
    for (int I = 1; I <= std::clamp<int>(list.LISTA, 0, scores::LIST_SIZE); ++I) {
        if (runs.recording[I].empty()) continue;
        const auto points = stage_points(runs.recording[I]);
        // Every kept run can raise a stage's best, but only the first one found, the highest on
        // the list, gives the totals.
        for (std::size_t k = 0; k < points.size(); ++k) take_best(bests.stage[k], points[k]);
        if (best_run) continue;
        // The highest entry with its run: its total after each stage.
        best_run = true;
        // The totals stop at the first stage without points: a run that drove stages 1 and 2 gets
        // two, and the rest stay empty.
        std::int16_t total = 0;
        for (std::size_t k = 0; k < points.size() && points[k]; ++k)
            bests.total[k] = total = game::add_points(total, *points[k]);
    }
    return bests;
}

// bests is a copy, so the caller's stays as it was. The totals are left alone, as practice bests
// belong to single stages.
Bests with_practice(Bests bests, PracticeBests& practice) {
    for (int stage = 1; stage <= PRACTICE_STAGES; ++stage)
        take_best(bests.stage[static_cast<std::size_t>(stage - 1)], practice.points(stage));
    return bests;
}

std::vector<std::string> split_lines(int stage, std::int16_t points, std::optional<std::int16_t> total,
                                     const Bests& bests, platform::Language language) {
    // Also guards the index below, which is stage - 1.
    if (stage < 1 || stage > PRACTICE_STAGES) return {};
    const auto k = static_cast<std::size_t>(stage - 1);
    const std::string stage_label = std::string(in(game::SPLIT_STAGE, language)) + " " + std::to_string(stage);
    const std::string total_label(in(game::SPLIT_TOTAL, language));
    // Both lines share the longer label's width plus a space, so their numbers stand in the same
    // columns.
    const std::size_t width = std::max(stage_label.size(), total_label.size()) + 1;
    std::vector<std::string> lines{line(stage_label, width, points, bests.stage[k], language)};
    if (total) lines.push_back(line(total_label, width, *total, bests.total[k], language));
    return lines;
}

}  // namespace app
