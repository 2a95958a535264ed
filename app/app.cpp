#include "app/app.h"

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
#include "scores/lista.h"
#ifdef VORKY_HAVE_SDL
#include "platform/sdl/sdl_host.h"
#endif

namespace app {
namespace {

constexpr int EXIT_USAGE = 2;
constexpr int EXIT_INPUT_EXHAUSTED = 3;

// Start-up in its order, the title menu, and the one place where every way
// out of the game becomes an exit code.
int play(platform::Host& host, const Options& options, std::ostream& err) {
    platform::Pc pc(host, options.delay_unit_us);  // the surface's state, then the console
    grafiikka::Grafiikka unit(pc);                   // the turtle unit's start-up
    game::Vorky vorky(pc, unit);
    scores::load_list(vorky.list);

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

// An input file is text written by hand or recorded: far below this size.
constexpr std::size_t INPUT_MAX_BYTES = 64u << 20;

std::optional<std::string> read_input(const std::string& name, std::ostream& err) {
    std::ifstream file;
    std::istream* in = &std::cin;
    if (name != "-") {
        std::error_code error;
        if (std::filesystem::is_directory(name, error)) {
            err << "vorky: cannot read input file '" << name << "': it is a directory\n";
            return std::nullopt;
        }
        file.open(name, std::ios::binary);
        if (!file) {
            err << "vorky: cannot read input file '" << name << "'\n";
            return std::nullopt;
        }
        in = &file;
    }
    std::string text;
    char buffer[65536];
    while (in->read(buffer, sizeof buffer) || in->gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in->gcount()));
        if (text.size() > INPUT_MAX_BYTES) {
            err << "vorky: input file '" << name << "' is larger than " << (INPUT_MAX_BYTES >> 20) << " MiB\n";
            return std::nullopt;
        }
    }
    if (in->bad()) {
        err << "vorky: cannot read input file '" << name << "'\n";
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
        err << "vorky: " << *options.input << ":" << e.line << ": " << e.what() << '\n';
        return EXIT_USAGE;
    }
    platform::headless::HeadlessHost host(std::move(script), out,
                                          {options.delay_unit_us, options.png_prefix});
    int code = play(host, options, err);
    host.finish(code);
    return code;
}

int run_window(const Options& options, std::ostream& err) {
#ifdef VORKY_HAVE_SDL
    std::unique_ptr<platform::Host> host;
    try {
        platform::sdl::Options window;
        window.scale = options.scale;
        window.fullscreen = options.fullscreen;
        window.mute = options.mute;
        window.text = options.text;
        window.palette = options.palette;
        window.delay_unit = options.delay_unit_us;
        host = platform::sdl::open_window(window, err);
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
