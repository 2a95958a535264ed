/*
 * Checks the list's entries by playing each one's kept run again and comparing what it drives.
 * run_verify loads the list and its runs and asks verify_run for a verdict on each; verify_run has
 * replay() play the run and weighs the Outcome that the callbacks filled in. The verdicts are
 * text, but they steer the code too: VERIFIED decides the exit code.
 */
#include "app/verify.h"

#include <filesystem>
#include <optional>
#include <string>

#include "app/play.h"
#include "platform/cp437.h"
#include "platform/exit.h"
#include "platform/record/virtual_host.h"
#include "platform/shared/quote.h"
#include "scores/kept_runs.h"

namespace app {
namespace {

// The bytes are code page 437, so they are converted before they are escaped.
std::string utf8(std::string_view bytes) { return platform::escaped(platform::cp437::to_utf8(bytes), 60); }

// What a run drives when it is replayed from the list it carries.
struct Outcome {
    bool placed = false;
    std::int16_t total = 0;
    std::string name;
    std::string problem;  // the run could not be played
};

// What a verdict says of a run that drives its entry, and of one that goes
// on past its bound.
constexpr std::string_view VERIFIED = "verified";
// verify_run knows this case by how the problem begins, so no other problem may start with these
// words.
constexpr std::string_view TOO_LONG = "too long to check";

Outcome replay(const std::string& recording) {
    Outcome outcome;
    platform::headless::Script script;
    try {
        script = platform::headless::parse_script(recording);
    } catch (const platform::headless::ScriptError& e) {
        outcome.problem = "the run cannot be read (line " + std::to_string(e.line) + ": " + e.what() + ")";
        return outcome;
    }
    // Whether a run enters the list depends on the list it met, so without that list there is
    // nothing to judge.
    if (!script.list) {
        outcome.problem = "the run does not carry the list it began from";
        return outcome;
    }
    platform::NullOut nowhere;
    platform::record::VirtualHost nothing;
    Options replaying;
    replaying.headless = true;
    Played played;
    // Both callbacks write to this function's outcome by reference, so they must not be called
    // after it returns. Position 0 means the run did not enter the list.
    played.placed = [&](int position, std::int16_t total, const std::string& name) {
        outcome.placed = position != 0;
        outcome.total = total;
        outcome.name = name;
    };
    played.too_long = [&](const std::string& why) { outcome.problem = std::string(TOO_LONG) + " (" + why + ")"; };
    // A kept run may have been put there by anyone: it is replayed so far.
    script.bound = platform::headless::RUN_FROM_ELSEWHERE;
    // The script is moved away here, so its bound has to be set before.
    play_replay(nothing, std::move(script), replaying, nullptr, nowhere, played);
    return outcome;
}

}  // namespace

std::string verify_run(const std::string& recording, std::int16_t points, const std::string& name) {
    const Outcome outcome = replay(recording);
    // Problems come first, because a run that was not played to its end leaves placed and total at
    // their defaults. Too long to check is no proof of a difference, so it goes out without
    // "differs:".
    if (outcome.problem.starts_with(TOO_LONG)) return outcome.problem;
    if (!outcome.problem.empty()) return "differs: " + outcome.problem;
    if (!outcome.placed)
        return "differs: the run drives " + std::to_string(outcome.total) + ", which does not enter the list";
    if (outcome.total != points) return "differs: the run drives " + std::to_string(outcome.total);
    const std::string_view typed = scores::shown_name(outcome.name);
    // Both names pass through shown_name, so they are compared as they are shown, not as they are
    // stored.
    if (typed != scores::shown_name(name))
        return "differs: the run types the name " + platform::quoted(platform::cp437::to_utf8(typed));
    return std::string(VERIFIED);
}

int run_verify(const Options& options, std::ostream& out, std::ostream& err) {
    const std::filesystem::path list_file = list_file_of(options);
    scores::Lista list;
    const scores::LoadResult loaded = scores::load_list(list, list_file);
    if (loaded.unreadable) err << "vorky: " << platform::escaped(loaded.problem, 1000) << '\n';
    const scores::KeptRuns runs = scores::load_kept_runs(list, list_file);
    bool differs = false;
    for (int I = 1; I <= list.LISTA; ++I) {
        const std::string_view name = scores::shown_name(list.NIMI[I]);
        // The padding counts the name's bytes before conversion, when one byte is one column; in
        // UTF-8 an "ä" would count as two. The shown name must not be longer than NAME_LENGTH, or
        // the subtraction wraps.
        std::string line = std::to_string(I) + "  " + std::string(scores::NAME_LENGTH - name.size(), ' ') + utf8(name) +
                           "  " + std::to_string(list.TULOS[I]) + "  ";
        // An entry without a run is no difference and leaves the exit code alone.
        if (runs.recording[I].empty()) {
            out << line << "no run kept\n";
            continue;
        }
        const std::string verdict = verify_run(runs.recording[I], list.TULOS[I], list.NIMI[I]);
        // Anything but VERIFIED counts, so a run too long to check also ends in DIFFERS. The loop
        // goes on, so every entry gets its line.
        differs = differs || verdict != VERIFIED;
        out << line << verdict << '\n';
    }
    return differs ? platform::exit_code::DIFFERS : 0;
}

}  // namespace app
