#include "app/app.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include <sys/stat.h>

#include "app/ghost.h"
#include "app/load.h"
#include "app/options.h"
#include "app/play.h"
#include "app/practice.h"
#include "app/record_file.h"
#include "app/settings.h"
#include "app/share_link.h"
#include "app/verify.h"
#include "platform/exit.h"
#include "platform/headless/headless_host.h"
#include "platform/shared/quote.h"
#include "platform/shared/session_signals.h"
#include "platform/stream_out.h"
#include "scores/kept_runs.h"
#ifdef VORKY_HAVE_SDL
#include "app/window_loader.h"
#endif

namespace app {
namespace {

using platform::exit_code::USAGE;

int run_headless(const Options& options, std::optional<platform::headless::Script> script, platform::GhostSource* ghost,
                 platform::TextOut* record, std::ostream& out, std::ostream& err) {
    if (!script) script = load_script(*options.input, err);
    if (!script) return USAGE;
    const platform::headless::Script rest = without_streams(*script);
    platform::headless::HeadlessHost host(std::move(*script), out, {options.delay_unit_us, options.png_prefix, ghost});
    Played played;
    played.script = &rest;
    played.replay = options.watch != 0;
    platform::StreamOut messages(err);
    int code = play_wrapped(host, options, record, messages, played);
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
int run_timedemo(const Options& options, platform::TextOut* record, std::ostream& err) {
    auto script = load_script(*options.timedemo, err, true);
    if (!script) return USAGE;
    const platform::headless::Script rest = without_streams(*script);
    std::ostream nowhere(nullptr);
    platform::headless::HeadlessHost host(std::move(*script), nowhere, {options.delay_unit_us, std::nullopt});
    Played played;
    played.script = &rest;
    played.replay = true;
    platform::StreamOut messages(err);
    const auto start = std::chrono::steady_clock::now();
    int code = play_wrapped(host, options, record, messages, played);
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
    if (at_end.scale != 0 && at_end.scale != at_start.scale)
        changed.emplace_back("scale", std::to_string(at_end.scale));
    // Only a ghost there was: hidden with Ctrl+F9 it stays hidden ("no"), shown again it is "yes".
    if (at_end.ghost != at_start.ghost) changed.emplace_back("ghost", at_end.ghost ? "yes" : "no");
    if (changed.empty()) return;
    if (const std::string problem = write_settings(file, changed); !problem.empty())
        err << "vorky: " << problem << '\n';
}
#endif

#ifdef VORKY_HAVE_SDL
platform::sdl::Options window_options(const Options& options,
                                      const std::optional<platform::headless::Script>& recording,
                                      platform::GhostSource* ghost) {
    platform::sdl::Options window;
    window.scale = options.scale;
    window.scaling = options.scaling;
    window.fullscreen = options.fullscreen;
    window.mute = options.mute;
    window.volume = options.volume;
    window.text = options.text;
    window.palette = options.palette;
    window.look = options.look;
    window.delay_unit = options.delay_unit_us;
    // A recording plays at the pace it was played at, unless told otherwise.
    if (recording && recording->delay_unit_us && !options.delay_unit_given)
        window.delay_unit = *recording->delay_unit_us;
    if (options.dir) window.screenshot_folder = *options.dir;
    window.session_lost = &platform::session_lost;
    window.controls = options.controls;
    window.ghost = ghost;
    window.ghost_on = options.ghost;
    if (recording) {
        window.title = "Vorky \u2014 replay";
        window.grab_in_graphics = false;
    }
    if (options.autopilot) window.title = "Vorky \u2014 autopilot";
    else if (options.practice != 0 && !recording) window.title = "Vorky \u2014 practice";
    return window;
}
#endif

int run_window(const Options& options, std::optional<platform::headless::Script> recording,
               platform::GhostSource* ghost, RecordFile* record, std::ostream& err) {
#ifdef VORKY_HAVE_SDL
    if (options.replay) {
        recording = load_script(*options.replay, err, true);
        if (!recording) return USAGE;
    }
    platform::sdl::Options window = window_options(options, recording, ghost);
    platform::sdl::WindowChoices choices;
    window.choices = &choices;
    // A replay's viewer pauses it, changes its speed and jumps in it.
    platform::ReplayControls controls;
    if (recording) window.replay = &controls;
    std::unique_ptr<platform::Host> host = load_window(window, err);
    if (!host) return USAGE;
    const platform::sdl::WindowChoices at_start = choices;
    int code = 0;
    platform::StreamOut messages(err);
    if (!recording) {
        code = play_wrapped(*host, options, record, messages);
    } else {
        Played played;
        played.window_replay = true;
        played.controls = &controls;
        if (record != nullptr && record->restartable()) played.restart_record = [record] { record->restart(); };
        code = play_replay(*host, std::move(*recording), options, record, messages, played);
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
        err << "vorky: cannot use " << platform::quoted(dir, FILE_NAME_CHARS)
            << " for the list and screenshots: it is not a folder\n";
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
    // (What equivalent() found missing is not the error of what follows; a
    // relative path none of which is there yet is made whole first.)
    error.clear();
    const auto wa = std::filesystem::weakly_canonical(std::filesystem::absolute(a, error), error);
    if (error) return false;
    const auto wb = std::filesystem::weakly_canonical(std::filesystem::absolute(b, error), error);
    return !error && wa == wb;
}

// What a recording at path would overwrite that the game needs: the list,
// whose save would replace the recording (and the recording the list), the
// kept runs beside it, whose next save would remove it, or the regular file
// standard input reads, which opening it would empty.
const char* record_would_overwrite(const Options& options, const std::string& path) {
    const std::filesystem::path list = list_file_of(options);
    if (same_file(path, list)) return "the list file";
    std::error_code error;
    const auto folder = std::filesystem::weakly_canonical(std::filesystem::absolute(path, error).parent_path(), error);
    if (!error && same_file(folder, scores::runs_folder(list))) return "the kept runs";
    if (!error && same_file(folder, practice_folder(list))) return "the practice's bests";
    struct stat in {
    }, rec{};
    if (::fstat(0, &in) == 0 && S_ISREG(in.st_mode) && ::stat(path.c_str(), &rec) == 0 && in.st_dev == rec.st_dev &&
        in.st_ino == rec.st_ino)
        return "the file standard input reads";
    return nullptr;
}

// The file of --record, opened once it is sure to overwrite nothing the
// game plays or keeps; false after a line that says why not.
bool open_record(const Options& options, RecordFile& record, std::ostream& err) {
    if (!options.record) return true;
    const std::string shown = platform::quoted(*options.record, FILE_NAME_CHARS);
    for (const auto* played : {&options.input, &options.replay, &options.timedemo, &options.ghost_file}) {
        std::error_code error;
        if (*played && std::filesystem::equivalent(**played, *options.record, error)) {
            err << "vorky: --record " << shown << " would overwrite the file the game plays\n";
            return false;
        }
    }
    if (const char* what = record_would_overwrite(options, *options.record)) {
        err << "vorky: --record " << shown << " would overwrite " << what << '\n';
        return false;
    }
    if (!record.open(*options.record)) {
        err << "vorky: cannot write the recording " << shown << '\n';
        return false;
    }
    return true;
}

// --share-link FILE: the link's fragment on out, for a recording a link
// can carry; one line on err and exit code 2 for what is none.
int print_link(const std::string& file, std::ostream& out, std::ostream& err) {
    auto text = read_input(file, err);
    if (!text) return USAGE;
    const std::string shown = "vorky: cannot make a link of " + platform::quoted(file, FILE_NAME_CHARS) + ": ";
    if (text->size() > LINK_RUN_MAX_BYTES) {
        err << shown << "it is larger than " << platform::files::size_text(LINK_RUN_MAX_BYTES)
            << ", the most a link carries\n";
        return USAGE;
    }
    try {
        static_cast<void>(platform::headless::parse_script(*text));
    } catch (const platform::headless::ScriptError& e) {
        err << shown << "it is no recording (line " << e.line << ": " << e.what() << ")\n";
        return USAGE;
    }
    const std::string fragment = share_fragment(*text);
    if (fragment.empty()) {
        err << "vorky: cannot make the link: zlib (libz.so.1) cannot be loaded\n";
        return platform::exit_code::SOFTWARE;
    }
    out << fragment << '\n';
    return 0;
}

// What the program writes on standard output (the help, a link, the
// verdicts, a transcript) is its result: when it could not be written, that
// is one line and exit code 74, whatever the program came to otherwise.
int with_output_written(std::ostream& out, std::ostream& err, int code) {
    errno = 0;
    try {
        out.flush();
    } catch (const std::ios_base::failure&) {
    }
    const int error = errno;
    // A lost transcript has said so already.
    if (out.good() || code == platform::exit_code::TRANSCRIPT_LOST) return code;
    err << "vorky: cannot write to standard output" << (error != 0 ? std::string(": ") + std::strerror(error) : "")
        << '\n';
    return platform::exit_code::TRANSCRIPT_LOST;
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
    if (options.share_link) return print_link(*options.share_link, out, err);
    if (options.verify) return run_verify(options, out, err);
    // --watch N: entry N's kept run, played as --replay plays a file.
    std::optional<platform::headless::Script> watched;
    if (!load_watched(options, watched, err)) return USAGE;
    if (options.dir && !prepare_dir(*options.dir, err)) return USAGE;
    RecordFile record;
    if (!open_record(options, record, err)) return USAGE;
    std::unique_ptr<KeptRuns> kept;
    std::unique_ptr<platform::GhostSource> ghost;
    if (!load_ghost(options, kept, ghost, err)) return USAGE;
    platform::TextOut* recording = options.record ? &record : nullptr;
    int code = options.timedemo ? run_timedemo(options, recording, err)
               : options.headless
                   ? run_headless(options, std::move(watched), ghost.get(), recording, out, err)
                   : run_window(options, std::move(watched), ghost.get(), options.record ? &record : nullptr, err);
    if (options.record && !record.finish())
        err << "vorky: the recording " << platform::quoted(*options.record, FILE_NAME_CHARS)
            << " could not be written in full: " << std::strerror(record.error())
            << "; it holds the game up to there, and the game went on\n";
    return code;
}

}  // namespace

int run_program(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    int code = platform::exit_code::SOFTWARE;
    // What no one foresaw ends the program in one line, not in a core dump.
    try {
        code = run(args, out, err);
    } catch (const std::exception& e) {
        err << "vorky: internal error: " << e.what() << '\n';
        return code;
    } catch (...) {
        err << "vorky: internal error\n";
        return code;
    }
    return with_output_written(out, err, code);
}

}  // namespace app
