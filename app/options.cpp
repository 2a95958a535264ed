#include "app/options.h"

#include <array>
#include <charconv>
#include <string_view>

#include "platform/exit.h"
#include "platform/shared/quote.h"

namespace app {
namespace {

template <typename T>
bool parse_whole(std::string_view text, T& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc{} && end == text.data() + text.size();
}

std::optional<UsageError> bad_value(std::string_view value, std::string_view name, std::string_view what) {
    return UsageError{"bad value " + platform::quoted(value) + " for " + std::string(name) + " (" + std::string(what) + ")"};
}

// A flag's setter: the member it turns on.
template <bool Options::*member>
std::optional<UsageError> set_flag(Options& options, std::string_view) {
    options.*member = true;
    return std::nullopt;
}

// A file's or a folder's name: any text but the empty one, which is told as
// a missing value (an error with no message of its own).
template <std::optional<std::string> Options::*member>
std::optional<UsageError> set_name(Options& options, std::string_view value) {
    if (value.empty()) return UsageError{};
    options.*member = std::string(value);
    return std::nullopt;
}

constexpr std::array OPTIONS{
    OptionSpec{"--dir", "DIR", "keep Lista.lst and write screenshots in DIR (made if missing)", false,
               set_name<&Options::dir>},
    OptionSpec{"--scale", "N", "window scale, a whole number 1-16 (default: the largest that fits)", false,
               [](Options& o, std::string_view v) -> std::optional<UsageError> {
                   if (!parse_whole(v, o.scale) || o.scale < 1 || o.scale > 16)
                       return bad_value(v, "--scale", "a whole number 1-16");
                   return std::nullopt;
               }},
    OptionSpec{"--scaling", "HOW",
               "'sharp' (the default): the picture fills the largest 4:3 area;\n"
               "'integer': only whole multiples of 640x480, every pixel alike",
               false,
               [](Options& o, std::string_view v) -> std::optional<UsageError> {
                   if (v == "sharp") {
                       o.scaling = platform::Scaling::Sharp;
                   } else if (v == "integer") {
                       o.scaling = platform::Scaling::Integer;
                   } else {
                       return bad_value(v, "--scaling", "sharp or integer");
                   }
                   return std::nullopt;
               }},
    OptionSpec{"--fullscreen", "", "start in full screen (Alt+Enter toggles it)", false,
               set_flag<&Options::fullscreen>},
    OptionSpec{"--mute", "", "start with the sound off (Ctrl+F6 turns it on)", true, set_flag<&Options::mute>},
    OptionSpec{"--volume", "N", "the tones' volume, 0-100 (default 40; 100 is full scale)", true,
               [](Options& o, std::string_view v) -> std::optional<UsageError> {
                   if (!parse_whole(v, o.volume) || o.volume < 0 || o.volume > platform::MAX_VOLUME)
                       return bad_value(v, "--volume", "a whole number 0-100");
                   return std::nullopt;
               }},
    OptionSpec{"--delay-unit", "US", "length of one delay unit in microseconds (default 1000)", true,
               [](Options& o, std::string_view v) -> std::optional<UsageError> {
                   if (!parse_whole(v, o.delay_unit_us) || o.delay_unit_us < 1 || o.delay_unit_us > 1'000'000)
                       return bad_value(v, "--delay-unit", "microseconds, 1-1000000");
                   return std::nullopt;
               }},
    OptionSpec{"--text", "LOOK",
               "the text screen as a VGA showed it ('vga', the default) or in\n"
               "square 8x16 cells for whole-number scaling ('square')",
               true,
               [](Options& o, std::string_view v) -> std::optional<UsageError> {
                   if (v == "vga") {
                       o.text = platform::TextLook::Vga;
                   } else if (v == "square") {
                       o.text = platform::TextLook::Square;
                   } else {
                       return bad_value(v, "--text", "vga or square");
                   }
                   return std::nullopt;
               }},
    OptionSpec{"--palette", "NAME",
               "graphics colours: standard, deuteranopia, protanopia or tritanopia", true,
               [](Options& o, std::string_view v) -> std::optional<UsageError> {
                   auto palette = platform::palette_named(v);
                   if (!palette) return bad_value(v, "--palette", "standard, deuteranopia, protanopia or tritanopia");
                   o.palette = *palette;
                   return std::nullopt;
               }},
    OptionSpec{"--lang", "LANG",
               "the screens' words: 'fi' Finnish (the default) or 'en' English", true,
               [](Options& o, std::string_view v) -> std::optional<UsageError> {
                   auto language = platform::language_named(v);
                   if (!language) return bad_value(v, "--lang", "fi or en");
                   o.language = *language;
                   return std::nullopt;
               }},
    OptionSpec{"--autopilot", "", "the driver steers in every stage; a mouse button takes over", true,
               set_flag<&Options::autopilot>},
    OptionSpec{"--headless", "",
               "no window and no sound: keys and mouse from --input,\n"
               "a transcript of the screens and tones on stdout",
               false, set_flag<&Options::headless>},
    OptionSpec{"--input", "FILE", "the input file of --headless ('-' reads standard input)", false,
               set_name<&Options::input>},
    OptionSpec{"--png", "PREFIX", "with --headless, write the graphics screen as PREFIX-0001.png, ...", false,
               set_name<&Options::png_prefix>},
    OptionSpec{"--record", "FILE", "write the keys and mouse reads of the game to FILE, as an input file", false,
               set_name<&Options::record>},
    OptionSpec{"--replay", "FILE", "play a recording back in the window at its real pace", false,
               set_name<&Options::replay>},
    OptionSpec{"--replay-saves", "", "let --replay or --timedemo write the list file", false,
               set_flag<&Options::replay_saves>},
    OptionSpec{"--timedemo", "FILE", "play a recording headless at full speed and tell its frames/s", false,
               set_name<&Options::timedemo>},
    OptionSpec{"--help", "", "this text", false, set_flag<&Options::help>},
    OptionSpec{"--version", "", "the program's version", false, set_flag<&Options::version>},
};

const OptionSpec* find_option(std::string_view name) {
    if (name == "-h") name = "--help";
    for (const OptionSpec& option : OPTIONS)
        if (option.name == name) return &option;
    return nullptr;
}

// The options' lines of the usage: the name and its value in a column of
// 21, then the help, its later lines indented to the same column.
std::string option_lines() {
    constexpr std::size_t COLUMN = 23;
    std::string text;
    for (const OptionSpec& option : OPTIONS) {
        std::string head = "  " + std::string(option.name);
        if (!option.value_name.empty()) head += " " + std::string(option.value_name);
        head.resize(std::max(COLUMN, head.size() + 1), ' ');
        text += head;
        for (char c : option.help) {
            text += c;
            if (c == '\n') text += std::string(COLUMN, ' ');
        }
        text += '\n';
    }
    return text;
}

// "0 quit or window closed; 1 graphics mode failed; ..." in lines of at
// most 80 characters, the later ones indented by two.
std::string exit_code_lines() {
    std::string text, line = "Exit status:";
    for (std::size_t i = 0; i < platform::EXIT_CODES.size(); ++i) {
        const auto& [code, meaning] = platform::EXIT_CODES[i];
        std::string item = std::to_string(code) + " " + meaning + (i + 1 < platform::EXIT_CODES.size() ? ";" : ".");
        std::size_t start = 0;
        // Whole words move to the next line when the line would pass 79.
        while (start < item.size()) {
            std::size_t end = item.find(' ', start);
            if (end == std::string::npos) end = item.size();
            const std::string word = item.substr(start, end - start);
            if (line.size() + 1 + word.size() > 79) {
                text += line + '\n';
                line = " ";
            }
            line += " " + word;
            start = end + 1;
        }
    }
    return text + line + '\n';
}

}  // namespace

std::span<const OptionSpec> option_table() { return OPTIONS; }

std::string usage_text() { return "usage: vorky [options]\n" + option_lines(); }

std::string help_text() {
    return "usage: vorky [options]\n"
           "Drive the blue car round five special stages with the two mouse buttons.\n"
           "\n" +
           option_lines() +
           "\n"
           "Keys: U new game, T the ten best, L quit; 1, 2, 3 the processor class;\n"
           "  left/right mouse button turn, both together speed up; Esc leaves the result\n"
           "  and the list; Alt+Enter full screen; F12 a screenshot (vorky-0001.png, ...);\n"
           "  Pause stops the game until the next key; Ctrl+F10 frees the mouse pointer;\n"
           "  Ctrl+F11 / Ctrl+F12 a longer / shorter delay unit (slower / faster);\n"
           "  Ctrl+F6 sound off / on; Ctrl+F7 / Ctrl+F8 quieter / louder.\n"
           "Ctrl+Pause is Ctrl-Break, as is SIGINT: the game ends without writing the list,\n"
           "  at once on a text screen and in a countdown, at a stage's end during a drive.\n"
           "  Closing the window, SIGTERM and SIGHUP end it at once, the list written.\n"
           "\n"
           "Files: Lista.lst, the ten best, and the screenshots: in the current directory,\n"
           "  or in DIR; the menu entry gives $XDG_DATA_HOME/vorky (~/.local/share/vorky).\n"
           "\n" +
           exit_code_lines() + "More in the manual page vorky(6) and the guide share/doc/vorky/playing.md.\n";
}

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
        const OptionSpec* option = find_option(name);
        if (option == nullptr) return UsageError{"unknown option " + platform::quoted(arg)};
        std::string value;
        if (option->value_name.empty()) {
            if (attached) return UsageError{"option " + std::string(name) + " takes no value"};
        } else if (attached) {
            value = *attached;
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            return UsageError{"option " + std::string(name) + " needs a value"};
        }
        if (auto error = option->apply(options, value)) {
            if (error->message.empty()) error->message = "option " + std::string(name) + " needs a value";
            return *error;
        }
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
