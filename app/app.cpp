#include "app/app.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include <sys/stat.h>

#include "app/ghost.h"
#include "app/options.h"
#include "app/play.h"
#include "app/record_file.h"
#include "app/settings.h"
#include "app/share_link.h"
#include "app/verify.h"
#include "platform/exit.h"
#include "platform/headless/headless_host.h"
#include "platform/shared/quote.h"
#include "platform/record/replay_host.h"
#include "platform/shared/session_signals.h"
#include "scores/kept_runs.h"
#include "scores/lista_file.h"
#ifdef VORKY_HAVE_SDL
#include "app/window_loader.h"
#endif

namespace app {
namespace {

using platform::exit_code::USAGE;
// A file name repeated in a message is cut after this many characters.
constexpr std::size_t FILE_NAME_CHARS = 255;

// An input file is text written by hand or recorded: far below this size.
constexpr std::size_t INPUT_MAX_BYTES = 64u << 20;

std::optional<std::string> read_input(const std::string& name, std::ostream& err) {
    const std::string shown = platform::quoted(name, FILE_NAME_CHARS);
    std::ifstream file;
    std::istream* in = &std::cin;
    if (name != "-") {
        std::error_code error;
        if (std::filesystem::is_directory(name, error)) {
            err << "vorky: cannot read input file " << shown << ": it is a directory\n";
            return std::nullopt;
        }
        file.open(name, std::ios::binary);
        if (!file) {
            err << "vorky: cannot read input file " << shown << "\n";
            return std::nullopt;
        }
        in = &file;
    }
    std::string text;
    char buffer[65536];
    while (in->read(buffer, sizeof buffer) || in->gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in->gcount()));
        if (text.size() > INPUT_MAX_BYTES) {
            err << "vorky: input file " << shown << " is larger than " << (INPUT_MAX_BYTES >> 20) << " MiB\n";
            return std::nullopt;
        }
    }
    if (in->bad()) {
        err << "vorky: cannot read input file " << shown << "\n";
        return std::nullopt;
    }
    return text;
}

std::optional<platform::headless::Script> parse_recording(const std::string& name, const std::string& text,
                                                          std::ostream& err) {
    try {
        return platform::headless::parse_script(text);
    } catch (const platform::headless::ScriptError& e) {
        err << "vorky: " << platform::escaped(name, FILE_NAME_CHARS) << ":" << e.line << ": " << e.what() << '\n';
        return std::nullopt;
    }
}

// A file, or (for a recording) a link's fragment that carries one.
std::optional<platform::headless::Script> load_script(const std::string& name, std::ostream& err,
                                                      bool link_allowed = false) {
    std::error_code error;
    if (link_allowed && is_share_link(name) && !std::filesystem::exists(name, error)) {
        Unpacked unpacked = unpack_share_link(name, INPUT_MAX_BYTES);
        if (!unpacked.recording) {
            err << "vorky: cannot play the link: " << unpacked.problem << '\n';
            return std::nullopt;
        }
        return parse_recording("the link's run", *unpacked.recording, err);
    }
    auto text = read_input(name, err);
    if (!text) return std::nullopt;
    try {
        return platform::headless::parse_script(*text);
    } catch (const platform::headless::ScriptError& e) {
        // A file cut short (a full disk, a download taken in the middle)
        // ends in half a line: the whole lines before it still play.
        const std::size_t last_end = text->rfind('\n');
        const bool cut = !text->empty() && text->back() != '\n' && last_end != std::string::npos &&
                         e.line == 1 + std::count(text->begin(), text->end(), '\n');
        if (cut) {
            try {
                auto whole = platform::headless::parse_script(text->substr(0, last_end + 1));
                err << "vorky: " << platform::escaped(name, FILE_NAME_CHARS) << ":" << e.line
                    << ": the last line is cut short; the file plays up to the line before\n";
                return whole;
            } catch (const platform::headless::ScriptError&) {
            }
        }
        err << "vorky: " << platform::escaped(name, FILE_NAME_CHARS) << ":" << e.line << ": " << e.what() << '\n';
        return std::nullopt;
    }
}

// The ghost of --ghost: false after a line that says why it cannot be
// raced (a file that is no recording); no source and the game as usual when
// there is simply no run to race yet.
bool prepare_ghost(const Options& options, std::unique_ptr<KeptRuns>& kept,
                   std::unique_ptr<platform::GhostSource>& ghost, std::ostream& err) {
    if (!options.ghost_file) {
        // The window has the kept runs' ghost at hand for Ctrl+F9, shown at
        // the start when --ghost asks for it.
        if (!options.ghost && (options.headless || options.timedemo)) return true;
        // The best kept run that reached each stage, asked for at the stage.
        std::filesystem::path list_file = scores::LIST_FILE;
        if (options.dir) list_file = std::filesystem::path(*options.dir) / scores::LIST_FILE;
        kept = std::make_unique<ListFileRuns>(list_file);
        if (kept->runs().empty()) {
            if (options.ghost)
                err << "vorky: no kept run to race yet: the first game on the list keeps one (or race a recording, --ghost FILE)\n";
            kept.reset();
            return true;
        }
        ghost = std::make_unique<KeptRunGhost>(*kept);
        return true;
    }
    auto recording = load_script(*options.ghost_file, err);
    if (!recording) return false;
    platform::GhostPaths paths = ghost_paths(std::move(*recording));
    if (!any_path(paths)) {
        err << "vorky: " << no_stage_line(*options.ghost_file) << '\n';
        return false;
    }
    ghost = std::make_unique<platform::FixedGhostSource>(std::move(paths));
    return true;
}

// What the game needs of a script besides its streams: its list, its end.
platform::headless::Script without_streams(const platform::headless::Script& script) {
    platform::headless::Script rest = script;
    rest.keys.clear();
    rest.mouse.clear();
    return rest;
}

int run_headless(const Options& options, std::optional<platform::headless::Script> script, platform::GhostSource* ghost,
                 std::ostream* record, std::ostream& out, std::ostream& err) {
    if (!script) script = load_script(*options.input, err);
    if (!script) return USAGE;
    const platform::headless::Script rest = without_streams(*script);
    platform::headless::HeadlessHost host(std::move(*script), out,
                                          {options.delay_unit_us, options.png_prefix, ghost});
    Played played;
    played.script = &rest;
    played.replay = options.watch != 0;
    int code = play_wrapped(host, options, record, err, played);
    host.finish(code);
    if (host.transcript_lost()) {
        err << "vorky: cannot write the transcript";
        if (host.transcript_error() != 0) err << ": " << std::strerror(host.transcript_error());
        err << '\n';
        return platform::exit_code::TRANSCRIPT_LOST;
    }
    return code;
}

// The headless host at full speed with no transcript, timed.
int run_timedemo(const Options& options, std::ostream* record, std::ostream& err) {
    auto script = load_script(*options.timedemo, err, true);
    if (!script) return USAGE;
    const platform::headless::Script rest = without_streams(*script);
    std::ostream nowhere(nullptr);
    platform::headless::HeadlessHost host(std::move(*script), nowhere, {options.delay_unit_us, std::nullopt});
    Played played;
    played.script = &rest;
    played.replay = true;
    const auto start = std::chrono::steady_clock::now();
    int code = play_wrapped(host, options, record, err, played);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    char line[128];
    std::snprintf(line, sizeof line, "%llu frames, %.1f ms, %.0f frames/s\n",
                  static_cast<unsigned long long>(host.frames()), ms,
                  ms > 0 ? static_cast<double>(host.frames()) * 1000.0 / ms : 0.0);
    err << line;
    return code;
}

#ifdef VORKY_HAVE_SDL
// What the player changed with the window's keys (the full screen, and a
// window left at another whole scale) goes into the settings file, so the
// next start opens as this one ended.
void remember_window(const platform::sdl::WindowChoices& at_start, const platform::sdl::WindowChoices& at_end,
                     const Options& options, std::ostream& err) {
    const std::filesystem::path file = settings_file();
    if (options.no_config || file.empty()) return;
    std::vector<std::pair<std::string, std::string>> changed;
    if (at_end.fullscreen != at_start.fullscreen) changed.emplace_back("fullscreen", at_end.fullscreen ? "yes" : "no");
    if (at_end.scale != 0 && at_end.scale != at_start.scale) changed.emplace_back("scale", std::to_string(at_end.scale));
    // Only a ghost there was: hidden with Ctrl+F9 it stays hidden ("no"), shown again it is "yes".
    if (at_end.ghost != at_start.ghost) changed.emplace_back("ghost", at_end.ghost ? "yes" : "no");
    if (changed.empty()) return;
    if (const std::string problem = write_settings(file, changed); !problem.empty()) err << "vorky: " << problem << '\n';
}
#endif

int run_window(const Options& options, std::optional<platform::headless::Script> recording,
               platform::GhostSource* ghost, std::ostream* record, std::ostream& err) {
#ifdef VORKY_HAVE_SDL
    if (options.replay) {
        recording = load_script(*options.replay, err, true);
        if (!recording) return USAGE;
    }
    platform::sdl::Options window;
    window.scale = options.scale;
    window.scaling = options.scaling;
    window.fullscreen = options.fullscreen;
    window.mute = options.mute;
    window.volume = options.volume;
    window.text = options.text;
    window.palette = options.palette;
    window.delay_unit = options.delay_unit_us;
    // A recording plays at the pace it was played at, unless told otherwise.
    if (recording && recording->delay_unit_us && !options.delay_unit_given) window.delay_unit = *recording->delay_unit_us;
    if (options.dir) window.screenshot_folder = *options.dir;
    window.session_lost = &platform::session_lost;
    window.steer_keys = options.steer_keys;
    platform::sdl::WindowChoices choices;
    window.choices = &choices;
    window.ghost = ghost;
    window.ghost_on = options.ghost;
    if (recording) {
        window.title = "Vorky \u2014 replay";
        window.grab_in_graphics = false;
    }
    if (options.autopilot) window.title = "Vorky \u2014 autopilot";
    std::unique_ptr<platform::Host> host = load_window(window, err);
    if (!host) return USAGE;
    const platform::sdl::WindowChoices at_start = choices;
    int code = 0;
    if (!recording) {
        code = play_wrapped(*host, options, record, err);
    } else {
        const platform::headless::Script rest = without_streams(*recording);
        Played played;
        played.script = &rest;
        played.window_replay = played.replay = true;
        platform::record::ReplayHost replay(*host, std::move(*recording));
        code = play_wrapped(replay, options, record, err, played);
    }
    host.reset();  // tells the choices
    remember_window(at_start, choices, options, err);
    return code;
#else
    (void)options;
    (void)recording;
    (void)ghost;
    (void)record;
    err << "vorky: this build has no window; --headless runs without one\n";
    return USAGE;
#endif
}

// The folder of --dir, made when missing. Says why in one line when it
// cannot be used.
bool prepare_dir(const std::string& dir, std::ostream& err) {
    std::error_code error;
    if (std::filesystem::is_directory(dir, error)) return true;
    if (std::filesystem::exists(dir, error)) {
        err << "vorky: cannot use " << platform::quoted(dir, FILE_NAME_CHARS) << " for the list and screenshots: it is not a folder\n";
        return false;
    }
    // A link to nothing is there, so no folder can be made in its place.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(dir, error))) {
        const std::filesystem::path target = std::filesystem::read_symlink(dir, error);
        err << "vorky: cannot use " << platform::quoted(dir, FILE_NAME_CHARS)
            << " for the list and screenshots: it is a symbolic link to nothing ("
            << platform::quoted(target.string(), FILE_NAME_CHARS) << " does not exist)\n";
        return false;
    }
    std::filesystem::create_directories(dir, error);
    if (error || !std::filesystem::is_directory(dir, error)) {
        err << "vorky: cannot make the folder " << platform::quoted(dir, FILE_NAME_CHARS) << ": "
            << (error ? error.message() : std::string("it is not a folder")) << '\n';
        return false;
    }
    return true;
}

// The same file, or a path that will be the same file once written: the
// list's file does not have to exist yet for a recording there to be lost
// at the save.
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    if (std::filesystem::equivalent(a, b, error)) return true;
    const auto wa = std::filesystem::weakly_canonical(a, error);
    if (error) return false;
    const auto wb = std::filesystem::weakly_canonical(b, error);
    return !error && wa == wb;
}

// What a recording at path would overwrite that the game needs: the list,
// whose save would replace the recording (and the recording the list), the
// kept runs beside it, whose next save would remove it, or the regular file
// standard input reads, which opening it would empty.
const char* record_would_overwrite(const Options& options, const std::string& path) {
    const std::filesystem::path list =
        options.dir ? std::filesystem::path(*options.dir) / scores::LIST_FILE : std::filesystem::path(scores::LIST_FILE);
    if (same_file(path, list)) return "the list file";
    std::error_code error;
    const auto folder = std::filesystem::weakly_canonical(std::filesystem::absolute(path, error).parent_path(), error);
    if (!error && same_file(folder, scores::runs_folder(list))) return "the kept runs";
    struct stat in {}, rec {};
    if (::fstat(0, &in) == 0 && S_ISREG(in.st_mode) && ::stat(path.c_str(), &rec) == 0 && in.st_dev == rec.st_dev &&
        in.st_ino == rec.st_ino)
        return "the file standard input reads";
    return nullptr;
}

int run(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    auto parsed = options_with_settings(args, settings_file(), err);
    if (auto* error = std::get_if<UsageError>(&parsed)) {
        err << "vorky: " << error->message << '\n' << usage_text();
        return USAGE;
    }
    const Options& options = std::get<Options>(parsed);
    if (options.help) {
        out << help_text();
        return 0;
    }
    if (options.version) {
        out << "vorky " << VORKY_VERSION << "\n"
            << "The game inside is \"Vorky v. 4.0a\", as its title screen says;\n"
            << VORKY_VERSION << " is the version of this program around it.\n";
        return 0;
    }
    if (options.share_link) {
        auto text = read_input(*options.share_link, err);
        if (!text) return USAGE;
        const std::string fragment = share_fragment(*text);
        if (fragment.empty()) {
            err << "vorky: cannot make the link: zlib (libz.so.1) cannot be loaded\n";
            return platform::exit_code::SOFTWARE;
        }
        out << fragment << '\n';
        return 0;
    }
    if (options.verify) return run_verify(options, out, err);
    // --watch N: entry N's kept run, played as --replay plays a file.
    std::optional<platform::headless::Script> watched;
    if (options.watch != 0) {
        std::filesystem::path list_file = scores::LIST_FILE;
        if (options.dir) list_file = std::filesystem::path(*options.dir) / scores::LIST_FILE;
        const auto run = scores::kept_run(list_file, options.watch);
        if (!run) {
            err << "vorky: entry " << options.watch << " of " << platform::quoted(list_file.string(), FILE_NAME_CHARS)
                << " has no kept run\n";
            return USAGE;
        }
        watched = parse_recording("the kept run of entry " + std::to_string(options.watch), *run, err);
        if (!watched) return USAGE;
    }
    if (options.dir && !prepare_dir(*options.dir, err)) return USAGE;
    RecordFile record;
    for (const auto* played : {&options.input, &options.replay, &options.timedemo, &options.ghost_file}) {
        std::error_code error;
        if (options.record && *played && std::filesystem::equivalent(**played, *options.record, error)) {
            err << "vorky: --record " << platform::quoted(*options.record, FILE_NAME_CHARS) << " would overwrite the file the game plays\n";
            return USAGE;
        }
    }
    if (options.record) {
        if (const char* what = record_would_overwrite(options, *options.record)) {
            err << "vorky: --record " << platform::quoted(*options.record, FILE_NAME_CHARS) << " would overwrite "
                << what << '\n';
            return USAGE;
        }
        if (!record.open(*options.record)) {
            err << "vorky: cannot write the recording " << platform::quoted(*options.record, FILE_NAME_CHARS) << '\n';
            return USAGE;
        }
    }
    std::unique_ptr<KeptRuns> kept;
    std::unique_ptr<platform::GhostSource> ghost;
    if (!prepare_ghost(options, kept, ghost, err)) return USAGE;
    std::ostream* recording = options.record ? &record.stream() : nullptr;
    int code = options.timedemo   ? run_timedemo(options, recording, err)
               : options.headless ? run_headless(options, std::move(watched), ghost.get(), recording, out, err)
                                  : run_window(options, std::move(watched), ghost.get(), recording, err);
    if (options.record && !record.finish())
        err << "vorky: the recording " << platform::quoted(*options.record, FILE_NAME_CHARS)
            << " could not be written in full: " << std::strerror(record.error())
            << "; it holds the game up to there, and the game went on\n";
    return code;
}

}  // namespace

int run_program(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    // What no one foresaw ends the program in one line, not in a core dump.
    try {
        return run(args, out, err);
    } catch (const std::exception& e) {
        err << "vorky: internal error: " << e.what() << '\n';
    } catch (...) {
        err << "vorky: internal error\n";
    }
    return platform::exit_code::SOFTWARE;
}

}  // namespace app
