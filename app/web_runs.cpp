#include "app/web_runs.h"

#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "app/play.h"
#include "app/verify.h"
#include "platform/cp437.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "platform/text_out.h"
#include "platform/web/page_files.h"
#include "platform/web/runs_page.h"
#include "platform/web/storage.h"
#include "scores/kept_runs.h"
#include "scores/list_keeper.h"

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

// The entries whose run `before` holds and `after` does not: "Kiva (25)".
std::string runs_lost(const scores::Lista& list, const scores::KeptRuns& before, const scores::KeptRuns& after) {
    std::string names;
    for (int I = 1; I <= list.LISTA && I <= scores::LIST_SIZE; ++I) {
        if (before.recording[I].empty() || !after.recording[I].empty()) continue;
        names += (names.empty() ? "" : ", ") + platform::cp437::to_utf8(scores::shown_name(list.NIMI[I])) + " (" +
                 std::to_string(list.TULOS[I]) + ")";
    }
    return names;
}

// The save under the page's lock, and what the browser kept of it. Kept
// apart from the wait for the lock (save_in_page): the page's build leaves
// it as code that never waits, which is smaller.
[[gnu::noinline]] scores::SaveOutcome save_stored(platform::web::StoredSave& step,
                                                  const std::function<scores::SaveOutcome()>& save) {
    scores::SaveOutcome outcome = save();
    scores::Lista list;
    scores::load_list(list);
    const scores::KeptRuns written = scores::load_kept_runs(list);
    const platform::web::Stored stored = step.store();
    const scores::KeptRuns kept = stored.runs ? written : scores::load_kept_runs(list);
    const auto also = [&](const std::string& more) { outcome.problem += (outcome.problem.empty() ? "" : "; ") + more; };
    const std::string file = scores::LIST_FILE;
    if (step.waited_too_long())
        also("saved " + file + " without the page's lock: another tab held it past " +
             std::to_string(platform::files::LOCK_PATIENCE.count() / 1000) + " s");
    if (!stored.list) {
        outcome.failed = true;
        also("the browser would not store " + file + "; the page offers it as a download");
    } else if (!stored.runs) {
        also("the browser would not store the run of " + runs_lost(list, written, kept) +
             ": the entry is kept without it");
    }
    // (The page says the list it could not store in its own words.)
    if (stored.list && !outcome.problem.empty())
        platform::web::say_on_page(static_cast<char>(std::toupper(outcome.problem[0])) + outcome.problem.substr(1) +
                                   ".");
    tell_page(list, kept, {});
    return outcome;
}

// The list's save in the page, one step across its tabs: under the page's
// lock the list and its runs as the browser holds them now come into the
// program's files, the save places this game's entries into them as it
// places another program's on disk (the runs following their entries), and
// what it wrote is stored. A run the browser would not store is said, and
// the page shows its entry without one.
scores::SaveOutcome save_in_page(const std::function<scores::SaveOutcome()>& save) {
    platform::web::StoredSave step;
    return save_stored(step, save);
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
        played.around_save = save_in_page;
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
