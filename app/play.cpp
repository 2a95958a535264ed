#include "app/play.h"

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "game/vorky.h"
#include "grafiikka/grafiikka.h"
#include "autopilot/autopilot_host.h"
#include "platform/exit.h"
#include "platform/pc.h"
#include "platform/shared/quote.h"
#include "platform/record/recorder.h"
#include "platform/shared/session_signals.h"
#include "scores/lista.h"

namespace app {
namespace {

// The list file's problems name its path, which may come from --dir.
constexpr std::size_t PROBLEM_MAX = 1000;

// What the graphics library said when a drawing came before graphics mode;
// its words were English on every PC, so they are in every language.
const platform::Text GRAPHICS_NOT_INITIALIZED{"BGI Error: Graphics not initialized (use InitGraph)",
                                              "BGI Error: Graphics not initialized (use InitGraph)"};

std::string recording_header(const Options& options) {
    std::time_t now = std::time(nullptr);
    char date[32] = "";
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S UTC", std::gmtime(&now));
    return std::string("Recorded by vorky ") + VORKY_VERSION + " on " + date + ".\n" +
           "Delay unit " + std::to_string(options.delay_unit_us) + " us. The two streams replay the same\n" +
           "game at any delay unit, from a list file as it was when the recording began:\n" +
           "  vorky --replay FILE              in the window, at its real pace\n" +
           "  vorky --headless --input FILE    a transcript on stdout\n" +
           "  vorky --timedemo FILE            at full speed, timed";
}

}  // namespace

int play_game(platform::Host& host, const Options& options, std::ostream& err) {
    platform::Pc pc(host, options.delay_unit_us);  // the surface's state, then the console
    grafiikka::Grafiikka unit(pc);                   // the turtle unit's start-up
    game::Vorky vorky(pc, unit);
    // A replay leaves the player's list as it was, unless told otherwise.
    vorky.saves_list = (!options.replay && !options.timedemo) || options.replay_saves;
    vorky.language = options.language;
    if (options.dir) vorky.list_file = std::filesystem::path(*options.dir) / scores::LIST_FILE;
    const scores::LoadResult loaded = scores::load_list(vorky.list, vorky.list_file);
    if (loaded.unreadable) {
        err << "vorky: " << platform::escaped(loaded.problem, PROBLEM_MAX) << '\n';
        vorky.list_unreadable = true;
    }

    // The display gone under the window is a closed window too; the host
    // cannot return to the game then, so the save is done from here.
    const auto tell_save_problem = [&] {
        if (!vorky.save_problem.empty()) err << "vorky: " << platform::escaped(vorky.save_problem, PROBLEM_MAX) << std::endl;
    };
    platform::on_session_lost([&] {
        vorky.save_list();
        tell_save_problem();
    });
    int code = platform::exit_code::QUIT;
    try {
        try {
            code = vorky.title_menu();
        } catch (const platform::GraphicsNotInitialized&) {
            code = platform::exit_code::GRAPHICS_FAILED;
            pc.console.WRITELN(in(GRAPHICS_NOT_INITIALIZED, options.language));
        }
    } catch (const platform::QuitRequest&) {
        // The window was closed: the program ends as the quit key ends it.
        vorky.save_list();
        code = platform::exit_code::QUIT;
    } catch (const platform::ProgramExit& exit) {
        code = exit.code;
    } catch (const platform::InputExhausted&) {
        err << "vorky: the input file has no more keys\n";
        code = platform::exit_code::INPUT_EXHAUSTED;
    }
    platform::on_session_lost({});
    tell_save_problem();
    host.nosound();
    pc.console.show(platform::ShowReason::Exit);
    return code;
}

int play_wrapped(platform::Host& host, const Options& options, std::ostream* record, std::ostream& err) {
    // An input file's mouse lines are for games played by hand: with the
    // driver at the mouse they are not read in a stage.
    std::optional<autopilot::AutopilotHost> autopilot;
    platform::Host& game_host =
        options.autopilot ? autopilot.emplace(host, autopilot::Options{!options.headless, {}}) : host;
    if (record == nullptr) return play_game(game_host, options, err);
    platform::record::Recorder recorder(game_host, *record, recording_header(options));
    return play_game(recorder, options, err);
}

}  // namespace app
