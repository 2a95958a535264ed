#include "app/ghost.h"

#include <algorithm>

#include "app/play.h"
#include "game/rules.h"
#include "game/vorky.h"
#include "grafiikka/grafiikka.h"
#include "platform/pc.h"
#include "platform/record/ghost_recorder.h"
#include "platform/shared/quote.h"
#include "scores/kept_runs.h"

namespace app {

FirstGame first_game(platform::headless::Script recording, int practice) {
    const int processor = recording.processor.value_or(0);
    // A ghost's recording comes from anywhere: it is played so far.
    if (!recording.bound) recording.bound = platform::headless::RUN_FROM_ELSEWHERE;
    platform::record::GhostRecorder host(std::move(recording));
    FirstGame drove;
    {
        platform::Pc pc(host, 1000);
        grafiikka::Grafiikka unit(pc);
        // No list save is handed to it: nothing of the player's is touched.
        game::Vorky vorky(pc, unit);
        vorky.stage_driven = [&](int stage, std::int16_t points) {
            if (stage >= 1 && stage <= platform::GHOST_STAGES)
                drove.points[static_cast<std::size_t>(stage - 1)] = points;
        };
        if (practice != 0) vorky.PROSESSORI = game::class_pause(processor);
        try {
            // However the recording's game ends (with its keys, most often,
            // or at its bound), what it drove until then holds.
            const GameEnd end = play_to_end(vorky, {}, practice);
            if (end.ending == Ending::TooLong) drove.too_long = end.why;
        } catch (const platform::record::GhostRecorder::Done&) {
            // The first game is over: its stages are all taken.
        }
    }
    drove.paths = host.take_paths();
    return drove;
}

platform::GhostPaths ghost_paths(platform::headless::Script recording, std::string* too_long) {
    FirstGame drove = first_game(std::move(recording));
    if (too_long != nullptr && !drove.too_long.empty()) *too_long = drove.too_long;
    return std::move(drove.paths);
}

bool any_path(const platform::GhostPaths& paths) {
    for (const auto& path : paths)
        if (path && !path->points.empty()) return true;
    return false;
}

std::string no_stage_line(const std::string& name) {
    return platform::quoted(name, 255) + " is no recording of a game: it drives no stage to race";
}

std::string RecordingGhost::load(std::string_view text) {
    platform::headless::Script script;
    try {
        script = platform::headless::parse_script(text);
    } catch (const platform::headless::ScriptError& e) {
        return "line " + std::to_string(e.line) + ": " + e.what();
    }
    platform::GhostPaths paths = ghost_paths(std::move(script));
    if (!any_path(paths)) return "it drives no stage to race";
    paths_ = std::move(paths);
    return {};
}

std::optional<platform::GhostPath> RecordingGhost::path(int stage) {
    // Stages count from 1 and the array from 0; without this check stage 0 would become a huge
    // index in the cast.
    if (stage < 1 || stage > platform::GHOST_STAGES) return std::nullopt;
    return paths_[static_cast<std::size_t>(stage - 1)];
}

std::vector<platform::headless::Script> ListFileRuns::runs() {
    // The list and its folder read once for all the entries.
    scores::Lista list;
    scores::load_list(list, list_file_);
    const scores::KeptRuns kept = scores::load_kept_runs(list, list_file_);
    std::vector<platform::headless::Script> runs;
    for (int entry = 1; entry <= std::clamp<int>(list.LISTA, 0, scores::LIST_SIZE); ++entry) {
        if (kept.recording[entry].empty()) continue;
        try {
            runs.push_back(platform::headless::parse_script(kept.recording[entry]));
        } catch (const platform::headless::ScriptError&) {
            // A run that cannot be read races no one.
        }
    }
    return runs;
}

std::optional<platform::GhostPath> KeptRunGhost::path(int stage) {
    if (stage < 1 || stage > platform::GHOST_STAGES) return std::nullopt;
    // The loop owns the returned vector, so its scripts can be moved from. If the first run ended
    // in stage 3 and stage 4 is asked for, the second is replayed too.
    for (platform::headless::Script& run : runs_.runs()) {
        platform::GhostPaths paths = ghost_paths(std::move(run));
        auto& path = paths[static_cast<std::size_t>(stage - 1)];
        if (path && !path->points.empty()) return std::move(path);
    }
    return std::nullopt;
}

}  // namespace app
