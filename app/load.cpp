#include "app/load.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "app/practice.h"
#include "app/share_link.h"
#include "platform/files.h"
#include "platform/shared/quote.h"
#include "scores/kept_runs.h"

namespace app {
namespace {

// An input file is text written by hand or recorded: far below this size.
constexpr std::size_t INPUT_MAX_BYTES = platform::files::rule(platform::files::Kind::Recording).max_bytes;

std::optional<platform::headless::Script> parse_recording(const std::string& name, const std::string& text,
                                                          std::ostream& err) {
    try {
        return platform::headless::parse_script(text);
    } catch (const platform::headless::ScriptError& e) {
        err << "vorky: " << platform::escaped(name, FILE_NAME_CHARS) << ":" << e.line << ": " << e.what() << '\n';
        return std::nullopt;
    }
}

// A file cut short (a full disk, a download taken in the middle) ends in
// half a line: the whole lines before it still play.
std::optional<platform::headless::Script> whole_lines(const std::string& name, const std::string& text,
                                                      const platform::headless::ScriptError& e, std::ostream& err) {
    const std::size_t last_end = text.rfind('\n');
    const bool cut = !text.empty() && text.back() != '\n' && last_end != std::string::npos &&
                     e.line == 1 + std::count(text.begin(), text.end(), '\n');
    if (!cut) return std::nullopt;
    try {
        auto whole = platform::headless::parse_script(text.substr(0, last_end + 1));
        err << "vorky: " << platform::escaped(name, FILE_NAME_CHARS) << ":" << e.line
            << ": the last line is cut short; the file plays up to the line before\n";
        return whole;
    } catch (const platform::headless::ScriptError&) {
        return std::nullopt;
    }
}

// The ghost of a recording's first game; false after a line on err that
// says why it cannot be raced.
bool ghost_of_file(const std::string& file, std::unique_ptr<platform::GhostSource>& ghost, std::ostream& err) {
    auto recording = load_script(file, err);
    if (!recording) return false;
    std::string too_long;
    platform::GhostPaths paths = ghost_paths(std::move(*recording), &too_long);
    const std::string shown = platform::quoted(file, FILE_NAME_CHARS);
    if (!any_path(paths)) {
        if (too_long.empty()) err << "vorky: " << no_stage_line(file) << '\n';
        else err << "vorky: " << shown << " is too long to race: " << too_long << " before it drives a stage\n";
        return false;
    }
    if (!too_long.empty())
        err << "vorky: " << shown << " is too long to race whole: " << too_long
            << "; the ghost races what it drove until then\n";
    ghost = std::make_unique<platform::FixedGhostSource>(std::move(paths));
    return true;
}

}  // namespace

std::optional<std::string> read_input(const std::string& name, std::ostream& err) {
    const std::string shown = platform::quoted(name, FILE_NAME_CHARS);
    if (name != "-") {
        auto file = platform::files::read_whole(name, platform::files::Kind::Recording);
        if (file.bytes) return std::move(file.bytes);
        err << "vorky: cannot read input file " << shown << (file.missing ? "" : ": " + file.problem) << '\n';
        return std::nullopt;
    }
    // Standard input may be a pipe: read as far as the cap, and no further.
    std::string text;
    char buffer[65536];
    while (std::cin.read(buffer, sizeof buffer) || std::cin.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(std::cin.gcount()));
        if (text.size() > INPUT_MAX_BYTES) {
            err << "vorky: cannot read input file " << shown << ": it is larger than "
                << platform::files::size_text(INPUT_MAX_BYTES) << '\n';
            return std::nullopt;
        }
    }
    if (std::cin.bad()) {
        err << "vorky: cannot read input file " << shown << "\n";
        return std::nullopt;
    }
    return text;
}

std::optional<platform::headless::Script> load_script(const std::string& name, std::ostream& err, bool link_allowed) {
    std::error_code error;
    if (link_allowed && is_share_link(name) && !std::filesystem::exists(name, error)) {
        Unpacked unpacked = unpack_share_link(name);
        if (!unpacked.recording) {
            err << "vorky: cannot play the link: " << unpacked.problem << '\n';
            return std::nullopt;
        }
        auto script = parse_recording("the link's run", *unpacked.recording, err);
        // A link comes from anyone: its run is replayed so far.
        if (script) script->bound = platform::headless::RUN_FROM_ELSEWHERE;
        return script;
    }
    auto text = read_input(name, err);
    if (!text) return std::nullopt;
    try {
        return platform::headless::parse_script(*text);
    } catch (const platform::headless::ScriptError& e) {
        if (auto whole = whole_lines(name, *text, e, err)) return whole;
        err << "vorky: " << platform::escaped(name, FILE_NAME_CHARS) << ":" << e.line << ": " << e.what() << '\n';
        return std::nullopt;
    }
}

bool load_watched(const Options& options, std::optional<platform::headless::Script>& watched, std::ostream& err) {
    if (options.watch == 0) return true;
    const std::filesystem::path list_file = list_file_of(options);
    const auto run = scores::kept_run(list_file, options.watch);
    if (!run) {
        err << "vorky: entry " << options.watch << " of " << platform::quoted(list_file.string(), FILE_NAME_CHARS)
            << " has no kept run\n";
        return false;
    }
    watched = parse_recording("the kept run of entry " + std::to_string(options.watch), *run, err);
    // A kept run may have been put there by anyone: it is replayed so far.
    if (watched) watched->bound = platform::headless::RUN_FROM_ELSEWHERE;
    return watched.has_value();
}

bool load_ghost(const Options& options, std::unique_ptr<KeptRuns>& kept, std::unique_ptr<platform::GhostSource>& ghost,
                std::ostream& err) {
    if (!options.ghost_file) {
        // The window has the kept runs' ghost at hand for Ctrl+F9, shown at
        // the start when --ghost asks for it.
        if (!options.ghost && (options.headless || options.timedemo)) return true;
        if (options.practice != 0) {
            // A practice races its best drive of the stage, which the first
            // drive keeps: there is always one to come.
            kept = std::make_unique<ListFileRuns>(list_file_of(options));
            ghost = std::make_unique<PracticeGhost>(list_file_of(options), *kept);
            return true;
        }
        // The best kept run that reached each stage, asked for at the stage.
        kept = std::make_unique<ListFileRuns>(list_file_of(options));
        if (kept->runs().empty()) {
            if (options.ghost)
                err << "vorky: no kept run to race yet: the first game on the list keeps one "
                       "(or race a recording, --ghost FILE)\n";
            kept.reset();
            return true;
        }
        ghost = std::make_unique<KeptRunGhost>(*kept);
        return true;
    }
    // The settings' ghost is one setting among others: one that cannot be
    // raced is one line at its line of the file, and the game starts.
    if (options.ghost_file_setting.empty()) return ghost_of_file(*options.ghost_file, ghost, err);
    std::ostringstream why;
    if (!ghost_of_file(*options.ghost_file, ghost, why)) {
        std::string line = why.str();
        if (line.starts_with("vorky: ")) line.erase(0, 7);
        while (line.ends_with('\n')) line.pop_back();
        std::replace(line.begin(), line.end(), '\n', ' ');
        err << "vorky: " << options.ghost_file_setting << ": no ghost to race: " << line << '\n';
        return true;
    }
    err << why.str();
    return true;
}

}  // namespace app
