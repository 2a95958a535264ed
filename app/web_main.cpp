// Vorky in a browser tab: the game on the page's canvas, its list kept in
// the browser's storage between visits. The page's address may carry
// options as a command line would: ?delay-unit=200&mute&text=square&palette=tritanopia,
// ?lang=en, ?autopilot, ?record, which records into a file the page offers as
// a download, and ?ghost, which shows the ghost of the best kept run (or of a
// recording the player chooses).

#include <exception>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "app/ghost.h"
#include "app/options.h"
#include "app/page_options.h"
#include "app/play.h"
#include "app/practice.h"
#include "app/web_runs.h"
#include "game/texts.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "platform/text_out.h"
#include "platform/web/page_bridge.h"
#include "platform/web/page_files.h"
#include "platform/web/storage.h"
#include "platform/web/web_host.h"
#include "scores/lista_file.h"

namespace {

// In the in-memory file system; the page downloads it under the same name.
constexpr const char* RECORDING_FILE = "vorky-recording.txt";
using platform::web::GHOST_FILE;

// The recording the page put in place, as the ghost from the next stage on;
// why it cannot be raced, or the empty line.
std::string race_chosen(app::RecordingGhost& ghost) {
    const auto file = platform::files::read_whole(GHOST_FILE, platform::files::Kind::Recording);
    if (!file.bytes) return file.missing ? "it cannot be read" : file.problem;
    return ghost.load(*file.bytes);
}

// The page's ghost: once the player has chosen a recording, that one; until
// then the best kept run that reached the stage, as the list stood when the
// page started, or in practice the stage's best drive.
class PageGhost : public platform::GhostSource {
public:
    explicit PageGhost(bool practice) : practice_(practice) {}
    std::optional<platform::GhostPath> path(int stage) override {
        if (chosen_) return recording_.path(stage);
        return practice_ ? from_practice_.path(stage) : from_runs_.path(stage);
    }
    // Why the recording the page put in place cannot be raced, or the empty
    // line, and it is raced from the next stage on.
    std::string choose() {
        std::string why = race_chosen(recording_);
        if (why.empty()) chosen_ = true;
        return why;
    }
    bool any_kept() { return !kept_.runs().empty(); }

private:
    app::RecordingGhost recording_;
    app::ListFileRuns kept_{scores::LIST_FILE};
    app::KeptRunGhost from_runs_{kept_};
    app::PracticeGhost from_practice_{scores::LIST_FILE, kept_};
    bool practice_;
    bool chosen_ = false;
};

// The host as the options have it: the screens' language (the page's keys
// say what they do in every language, from the menus' rows), the title,
// the controls and the look.
void set_up(platform::web::WebHost& host, const app::Options& options) {
    host.set_language(std::string(platform::language_code(options.language)));
    host.set_row_languages(game::menu_row);
    if (options.autopilot) host.set_title("Vorky \u2014 autopilot");
    else if (options.practice != 0) host.set_title("Vorky \u2014 practice");
    host.set_controls(options.controls);
    host.set_look(options.look);
}

}  // namespace

int main() {
    std::vector<std::string> args;
    std::string problem;
    bool record = false;
    for (const std::string& arg : platform::web::page_arguments()) {
        if (arg == app::PAGE_RECORD) {
            record = true;  // the file is the page's own
            continue;
        }
        if (!app::in_page(arg)) problem = "only " + app::page_options_said() + " work in the page's address";
        args.push_back(arg);
    }
    auto parsed = app::parse_options(args);
    if (auto* error = std::get_if<app::UsageError>(&parsed); error != nullptr && problem.empty()) {
        problem = error->message;
    }
    if (auto* options = std::get_if<app::Options>(&parsed);
        options != nullptr && options->ghost_file && problem.empty())
        problem = "the page's ghost takes no file: \"Race a recording\" among the page's controls chooses one";
    platform::web::restore_stored();
    const app::Options options = problem.empty() ? std::get<app::Options>(parsed) : app::Options{};
    platform::web::WebHost host(platform::web::browser_page(), options.mute, options.text, options.palette,
                                options.volume);
    if (!problem.empty()) {
        platform::error_out() << "vorky: " << problem << '\n';
        host.finish(platform::exit_code::USAGE);
        return platform::exit_code::USAGE;
    }
    set_up(host, options);
    // The page's ghost races the best kept run, or a recording the player
    // chooses; ?ghost shows it from the start.
    PageGhost ghost(options.practice != 0);
    host.set_ghost(&ghost, options.ghost, [&ghost] { return ghost.choose(); });
    if (options.ghost && options.practice == 0 && !ghost.any_kept())
        platform::error_out()
            << "vorky: no kept run to race yet: \"Race a recording\" among the page's controls chooses one\n";
    // The recording's file, in memory: written as the game goes.
    const int recording_fd = record ? ::open(RECORDING_FILE, O_WRONLY | O_CREAT | O_TRUNC, 0644) : -1;
    std::unique_ptr<platform::FdOut> recording;
    if (recording_fd >= 0) {
        recording = std::make_unique<platform::FdOut>(recording_fd);
        host.offer_recording(RECORDING_FILE);
    }
    int code = platform::exit_code::SOFTWARE;
    // What no one foresaw ends the program in one line, with the page told.
    try {
        code = app::play_in_page(host, options, recording.get());
    } catch (const std::exception& e) {
        platform::error_out() << "vorky: internal error: " << e.what() << '\n';
    } catch (...) {
        platform::error_out() << "vorky: internal error\n";
    }
    // The practice's bests (a game's list and runs are stored at its save).
    platform::web::persist_practice();
    if (recording_fd >= 0) ::close(recording_fd);
    host.finish(code);
    return code;
}
