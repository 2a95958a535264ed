#include "app/options.h"

#include <charconv>
#include <string_view>

#include "platform/shared/quote.h"

namespace app {

#define VORKY_OPTIONS                                                                             \
    "  --dir DIR            keep Lista.lst and write screenshots in DIR (made if missing)\n"        \
    "  --scale N            window scale, a whole number 1-16 (default: the largest that fits)\n"   \
    "  --fullscreen         start in full screen (Alt+Enter toggles it)\n"                          \
    "  --mute               no sound\n"                                                             \
    "  --delay-unit US      length of one delay unit in microseconds (default 1000)\n"              \
    "  --text LOOK          the text screen as a VGA showed it ('vga', the default) or in\n"     \
    "                       square 8x16 cells for whole-number scaling ('square')\n"              \
    "  --palette NAME       graphics colours: 'standard', or a set for colour-blind players:\n"   \
    "                       'deuteranopia', 'protanopia', 'tritanopia'\n"                         \
    "  --autopilot          the driver steers in every stage; a mouse button takes over\n"          \
    "  --headless           no window and no sound: keys and mouse from --input,\n"                 \
    "                       a transcript of the screens and tones on stdout\n"                      \
    "  --input FILE         the input file of --headless ('-' reads standard input)\n"              \
    "  --png PREFIX         with --headless, write the graphics screen as PREFIX-0001.png, ...\n"   \
    "  --record FILE        write the keys and mouse reads of the game to FILE, as an input file\n" \
    "  --replay FILE        play a recording back in the window at its real pace\n"                 \
    "  --replay-saves       let --replay or --timedemo write the list file\n"                       \
    "  --timedemo FILE      play a recording headless at full speed and tell its frames/s\n"        \
    "  --help               this text\n"                                                            \
    "  --version            the program's version\n"

const char* const USAGE = "usage: vorky [options]\n" VORKY_OPTIONS;

const char* const HELP =
    "usage: vorky [options]\n"
    "Drive the blue car round five special stages with the two mouse buttons.\n"
    "\n" VORKY_OPTIONS
    "\n"
    "Keys: U new game, T the ten best, L quit; 1, 2, 3 the processor class;\n"
    "  left/right mouse button turn, both together speed up; Esc leaves the result\n"
    "  and the list; Alt+Enter full screen; F12 a screenshot (vorky-0001.png, ...);\n"
    "  Pause stops the game until the next key; Ctrl+F10 frees the mouse pointer;\n"
    "  Ctrl+F11 / Ctrl+F12 a longer / shorter delay unit (slower / faster);\n"
    "  Ctrl+Pause is Ctrl-Break (ends at once, the list is not written).\n"
    "\n"
    "Files: Lista.lst, the ten best, and the screenshots: in the current directory,\n"
    "  or in DIR; the menu entry gives $XDG_DATA_HOME/vorky (~/.local/share/vorky).\n"
    "\n"
    "Exit status: 0 quit or window closed; 1 graphics mode failed; 2 bad command\n"
    "  line, input file, --dir or --record file, or no display; 3 the --headless\n"
    "  input ran out of keys; 70 an internal error; 74 the --headless transcript\n"
    "  could not be written; 255 Ctrl-Break.\n"
    "More in the manual page vorky(6) and the guide share/doc/vorky/playing.md.\n";

#undef VORKY_OPTIONS

namespace {

template <typename T>
bool parse_whole(std::string_view text, T& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc{} && end == text.data() + text.size();
}

}  // namespace

std::variant<Options, UsageError> parse_options(std::span<const std::string> args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string_view name = arg;
        std::optional<std::string> attached;
        if (auto eq = name.find('='); name.starts_with("--") && eq != std::string_view::npos) {
            attached = std::string(name.substr(eq + 1));
            name = name.substr(0, eq);
        }
        auto value = [&]() -> std::optional<std::string> {
            if (attached) return attached;
            if (i + 1 < args.size()) return args[++i];
            return std::nullopt;
        };
        auto flag = [&](bool& target) -> std::optional<UsageError> {
            if (attached) return UsageError{"option " + std::string(name) + " takes no value"};
            target = true;
            return std::nullopt;
        };
        std::optional<UsageError> error;
        if (name == "--help" || name == "-h") {
            error = flag(options.help);
        } else if (name == "--version") {
            error = flag(options.version);
        } else if (name == "--headless") {
            error = flag(options.headless);
        } else if (name == "--fullscreen") {
            error = flag(options.fullscreen);
        } else if (name == "--mute") {
            error = flag(options.mute);
        } else if (name == "--autopilot") {
            error = flag(options.autopilot);
        } else if (name == "--replay-saves") {
            error = flag(options.replay_saves);
        } else if (auto* target = name == "--input"      ? &options.input
                                  : name == "--png"      ? &options.png_prefix
                                  : name == "--dir"      ? &options.dir
                                  : name == "--record"   ? &options.record
                                  : name == "--replay"   ? &options.replay
                                  : name == "--timedemo" ? &options.timedemo
                                                         : nullptr) {
            auto v = value();
            if (!v || v->empty()) return UsageError{"option " + std::string(name) + " needs a value"};
            *target = *v;
        } else if (name == "--scale") {
            auto v = value();
            if (!v) return UsageError{"option --scale needs a value"};
            if (!parse_whole(*v, options.scale) || options.scale < 1 || options.scale > 16)
                return UsageError{"bad value " + platform::quoted(*v) + " for --scale (a whole number 1-16)"};
        } else if (name == "--delay-unit") {
            auto v = value();
            if (!v) return UsageError{"option --delay-unit needs a value"};
            if (!parse_whole(*v, options.delay_unit_us) || options.delay_unit_us < 1 ||
                options.delay_unit_us > 1'000'000)
                return UsageError{"bad value " + platform::quoted(*v) + " for --delay-unit (microseconds, 1-1000000)"};
        } else if (name == "--text") {
            auto v = value();
            if (!v) return UsageError{"option --text needs a value"};
            if (*v == "vga") {
                options.text = platform::TextLook::Vga;
            } else if (*v == "square") {
                options.text = platform::TextLook::Square;
            } else {
                return UsageError{"bad value " + platform::quoted(*v) + " for --text (vga or square)"};
            }
        } else if (name == "--palette") {
            auto v = value();
            if (!v) return UsageError{"option --palette needs a value"};
            auto palette = platform::palette_named(*v);
            if (!palette)
                return UsageError{"bad value " + platform::quoted(*v) +
                                  " for --palette (standard, deuteranopia, protanopia or tritanopia)"};
            options.palette = *palette;
        } else {
            return UsageError{"unknown option " + platform::quoted(arg)};
        }
        if (error) return *error;
    }
    if (options.help || options.version) return options;
    if (options.headless && !options.input) return UsageError{"--headless needs --input FILE"};
    if (!options.headless && options.input) return UsageError{"--input works only with --headless"};
    if (!options.headless && options.png_prefix) return UsageError{"--png works only with --headless"};
    if (options.replay && (options.headless || options.timedemo))
        return UsageError{"--replay plays in the window; --headless --input FILE or --timedemo FILE play without one"};
    if (options.timedemo && options.headless) return UsageError{"--timedemo runs headless by itself: drop --headless"};
    if (options.autopilot && (options.replay || options.timedemo))
        return UsageError{"--autopilot drives by itself; a recording played with --replay or --timedemo has its own mouse"};
    if (options.replay_saves && !options.replay && !options.timedemo)
        return UsageError{"--replay-saves works only with --replay or --timedemo"};
    return options;
}

}  // namespace app
