#include "app/play.h"

#include <filesystem>

#include "game/vorky.h"
#include "grafiikka/grafiikka.h"
#include "platform/exit.h"
#include "platform/pc.h"
#include "scores/lista.h"

namespace app {
namespace {

constexpr int EXIT_INPUT_EXHAUSTED = 3;

}  // namespace

int play_game(platform::Host& host, const Options& options, std::ostream& err) {
    platform::Pc pc(host, options.delay_unit_us);  // the surface's state, then the console
    grafiikka::Grafiikka unit(pc);                   // the turtle unit's start-up
    game::Vorky vorky(pc, unit);
    // A replay leaves the player's list as it was, unless told otherwise.
    vorky.saves_list = (!options.replay && !options.timedemo) || options.replay_saves;
    if (options.dir) vorky.list_file = std::filesystem::path(*options.dir) / scores::LIST_FILE;
    scores::load_list(vorky.list, vorky.list_file);

    int code = 0;
    try {
        try {
            code = vorky.title_menu();
        } catch (const platform::GraphicsNotInitialized&) {
            code = 1;
            pc.console.WRITELN("BGI Error: Graphics not initialized (use InitGraph)");
        }
    } catch (const platform::QuitRequest&) {
        // The window was closed: the program ends as the quit key ends it.
        vorky.save_list();
        code = 0;
    } catch (const platform::ProgramExit& exit) {
        code = exit.code;
    } catch (const platform::InputExhausted&) {
        err << "vorky: the input file has no more keys\n";
        code = EXIT_INPUT_EXHAUSTED;
    }
    host.nosound();
    pc.console.show(platform::ShowReason::Exit);
    return code;
}

}  // namespace app
