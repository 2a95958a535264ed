#include "app/web_runs.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "app/play.h"
#include "app/verify.h"
#include "platform/cp437.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "platform/text_out.h"
#include "platform/web/page_files.h"
#include "platform/web/runs_page.h"
#include "scores/kept_runs.h"

namespace app {
namespace {

// Each run is replayed once, the first time the page shows it.
std::string verdict(const std::string& run, std::int16_t points, const std::string& name) {
    static std::map<std::string, std::string> known;
    if (run.empty()) return {};
    const std::string key = run + '\n' + std::to_string(points) + '\n' + name;
    auto found = known.find(key);
    if (found == known.end()) {
        found = known.emplace(key, verify_run(run, points, name)).first;
    }
    return found->second;
}

void tell_page(const scores::Lista& list, const scores::KeptRuns& runs, const std::string& run) {
    std::vector<platform::web::PageEntry> entries;
    for (int I = 1; I <= list.LISTA && I <= scores::LIST_SIZE; ++I)
        entries.push_back({platform::cp437::to_utf8(list.NIMI[I].substr(0, scores::NAME_LENGTH)), list.TULOS[I],
                           runs.recording[I], verdict(runs.recording[I], list.TULOS[I], list.NIMI[I])});
    platform::web::tell_page_list(scores::format_list(list), entries, run);
}

std::optional<std::string> shared_run() {
    return platform::files::read_whole(platform::web::SHARED_RUN_FILE, platform::files::Kind::Recording).bytes;
}

}  // namespace

int play_in_page(platform::web::WebHost& host, const Options& options, platform::TextOut* record) {
    auto run = shared_run();
    if (!run) {
        Played played;
        played.list_changed = tell_page;
        return play_wrapped(host, options, record, platform::error_out(), played);
    }
    platform::headless::Script script;
    std::string problem;
    try {
        script = platform::headless::parse_script(*run);
    } catch (const platform::headless::ScriptError& e) {
        problem = "vorky: the link's run:" + std::to_string(e.line) + ": " + e.what() + '\n';
    }
    // The page says whose run it is and its points, where it placed.
    const auto& placed = script.result;
    platform::web::page_is_replaying(placed ? platform::cp437::to_utf8(placed->name) : std::string(),
                                     placed ? placed->points : 0);
    // The player's own list stays beside the run, as it is.
    scores::Lista own;
    scores::load_list(own, scores::LIST_FILE);
    tell_page(own, scores::load_kept_runs(own), {});
    if (!problem.empty()) {
        platform::error_out() << problem;
        return platform::exit_code::USAGE;
    }
    // A link (or a dropped file) comes from anyone: its run is replayed so far.
    script.bound = platform::headless::RUN_FROM_ELSEWHERE;
    host.set_title("Vorky \u2014 replay");
    // The viewer's buttons and keys pause it, change its speed and jump.
    platform::ReplayControls controls;
    host.set_replay(&controls);
    Played played;
    played.window_replay = true;
    played.controls = &controls;
    const int code = play_replay(host, std::move(script), options, record, platform::error_out(), played);
    host.set_replay(nullptr);
    return code;
}

}  // namespace app
