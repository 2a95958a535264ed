#include "app/app.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/options.h"
#include "game/vorky.h"
#include "grafiikka/grafiikka.h"
#include "platform/exit.h"
#include "platform/headless/headless_host.h"
#include "platform/pc.h"
#include "platform/quote.h"
#include "platform/session_signals.h"
#include "scores/lista.h"
#ifdef VORKY_HAVE_SDL
#include "platform/sdl/sdl_host.h"
#endif

namespace app {
namespace {

constexpr int EXIT_USAGE = 2;
constexpr int EXIT_INPUT_EXHAUSTED = 3;
constexpr int EXIT_TRANSCRIPT_LOST = 74;  // EX_IOERR
// A file name repeated in a message is cut after this many characters.
constexpr std::size_t FILE_NAME_CHARS = 255;

// Start-up in its order, the title menu, and the one place where every way
// out of the game becomes an exit code.
int play(platform::Host& host, const Options& options, std::ostream& err) {
    platform::Pc pc(host, options.delay_unit_us);  // the surface's state, then the console
    grafiikka::Grafiikka unit(pc);                   // the turtle unit's start-up
    game::Vorky vorky(pc, unit);
    const scores::LoadResult loaded = scores::load_list(vorky.list);
    if (loaded.unreadable) {
        err << "vorky: " << loaded.problem << '\n';
        vorky.list_unreadable = true;
    }

    // The display gone under the window is a closed window too; the host
    // cannot return to the game then, so the save is done from here.
    platform::on_session_lost([&] {
        vorky.save_list();
        if (!vorky.save_problem.empty()) err << "vorky: " << vorky.save_problem << std::endl;
    });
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
    platform::on_session_lost({});
    if (!vorky.save_problem.empty()) err << "vorky: " << vorky.save_problem << '\n';
    host.nosound();
    pc.console.show(platform::ShowReason::Exit);
    return code;
}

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

int run_headless(const Options& options, std::ostream& out, std::ostream& err) {
    auto text = read_input(*options.input, err);
    if (!text) return EXIT_USAGE;
    platform::headless::Script script;
    try {
        script = platform::headless::parse_script(*text);
    } catch (const platform::headless::ScriptError& e) {
        err << "vorky: " << platform::escaped(*options.input, FILE_NAME_CHARS) << ":" << e.line << ": " << e.what()
            << '\n';
        return EXIT_USAGE;
    }
    platform::headless::HeadlessHost host(std::move(script), out,
                                          {options.delay_unit_us, options.png_prefix});
    int code = play(host, options, err);
    host.finish(code);
    if (host.transcript_lost()) {
        err << "vorky: cannot write the transcript";
        if (host.transcript_error() != 0) err << ": " << std::strerror(host.transcript_error());
        err << '\n';
        return EXIT_TRANSCRIPT_LOST;
    }
    return code;
}

int run_window(const Options& options, std::ostream& err) {
#ifdef VORKY_HAVE_SDL
    std::unique_ptr<platform::Host> host;
    try {
        host = platform::sdl::open_window({options.scale, options.fullscreen, options.mute}, err);
    } catch (const platform::sdl::NoDisplay& e) {
        err << "vorky: no display to open a window on (" << e.what()
            << "); --headless runs without one\n";
        return EXIT_USAGE;
    }
    return play(*host, options, err);
#else
    (void)options;
    err << "vorky: this build has no window; --headless runs without one\n";
    return EXIT_USAGE;
#endif
}

}  // namespace

int run_program(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    auto parsed = parse_options(args);
    if (auto* error = std::get_if<UsageError>(&parsed)) {
        err << "vorky: " << error->message << '\n' << USAGE;
        return EXIT_USAGE;
    }
    const Options& options = std::get<Options>(parsed);
    if (options.help) {
        out << USAGE;
        return 0;
    }
    if (options.version) {
        out << "vorky " << VORKY_VERSION << '\n';
        return 0;
    }
    return options.headless ? run_headless(options, out, err) : run_window(options, err);
}

}  // namespace app
