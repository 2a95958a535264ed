#include "app/around.h"

#include "app/play.h"
#include "game/rules.h"
#include "platform/shared/quote.h"

namespace app {

AroundStages::AroundStages(const Options& options, bool replay, game::Vorky& vorky, platform::record::RunTape& tape,
                           platform::Host& host, scores::ListKeeper& keeper, platform::TextOut& err)
    : options_(options), vorky_(vorky), tape_(tape), host_(host), keeper_(keeper), err_(err), practice_(keeper.file()) {
    // A replay shows the game as it was played, with nothing of today's
    // bests over it.
    if (replay) return;
    vorky.stage_driven = [this](int stage, std::int16_t points) {
        const auto total =
            options_.practice != 0 ? std::nullopt : std::optional<std::int16_t>(game::add_points(vorky_.SUMMA, points));
        host_.stage_splits(split_lines(stage, points, total, bests(), options_.language));
    };
    if (options.practice == 0) return;
    // The drive from its title to the Esc that leaves its result.
    vorky.practice_begins = [this] { tape_.begin(false); };
    vorky.practised = [this](int stage, std::int16_t points) { practised(stage, points); };
}

Bests AroundStages::bests() {
    if (!kept_) {
        // A game that writes the list holds its runs, those kept in this
        // session too; practice reads them as they were saved.
        kept_ = keeper_.saves() ? bests_of(vorky_.list, keeper_.runs())
                                : bests_of(vorky_.list, scores::load_kept_runs(vorky_.list, keeper_.file()));
    }
    return with_practice(*kept_, practice_);
}

void AroundStages::practised(int stage, std::int16_t points) {
    const std::string streams = tape_.take();
    const std::string problem =
        practice_.offer(stage, points, practice_run_text(options_, stage, vorky_.PROSESSORI, streams));
    if (!problem.empty()) err_ << "vorky: " << platform::escaped(problem, 1000) << '\n';
}

std::string practice_run_text(const Options& options, int stage, std::int16_t PROSESSORI, const std::string& streams) {
    const std::string made_by = "The best practice drive of special stage " + std::to_string(stage) +
                                ", kept by vorky " + std::string(VORKY_VERSION) + " on " + now_utc() + ".";
    return recording_preamble(made_by, options.delay_unit_us, game::pause_class(PROSESSORI), {}, stage) + streams +
           "end\n";
}

}  // namespace app
