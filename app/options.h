#pragma once
// The command line. With no arguments the program is the game as it always
// was: a window, one-millisecond delay units, the list in the current folder.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/language.h"
#include "platform/shared/crt_look.h"
#include "platform/shared/palette.h"
#include "platform/shared/picture.h"
#include "platform/shared/steering.h"
#include "platform/shared/volume.h"

namespace app {

struct Options {
    bool headless = false;
    std::optional<std::string> input;                      // --input FILE ("-" is standard input)
    std::optional<std::string> png_prefix;                 // --png PREFIX
    std::optional<std::string> dir;                        // --dir DIR: the folder of the list and the screenshots
    std::optional<std::string> record;                     // --record FILE
    std::optional<std::string> replay;                     // --replay FILE, in the window
    std::optional<std::string> timedemo;                   // --timedemo FILE, headless at full speed
    bool replay_saves = false;                             // --replay-saves: a replay writes the list
    bool verify = false;                                   // --verify: replay the kept runs, compare with the list
    int watch = 0;                                         // --watch N: play entry N's kept run, 0 for none
    int practice = 0;                                      // --practice N: stage N alone, 0 for a game
    int processor = 0;                                     // --processor P: practice's class, 1-3, 0 to ask
    std::optional<std::string> share_link;                 // --share-link FILE: print the link's fragment
    std::int64_t delay_unit_us = 1000;                     // --delay-unit MICROSECONDS
    bool delay_unit_given = false;                         // a replay plays at the recording's own unit otherwise
    int scale = 0;                                         // --scale N, 0 for the largest that fits
    platform::Scaling scaling = platform::Scaling::Sharp;  // --scaling sharp|integer
    bool fullscreen = false;
    bool mute = false;
    int volume = platform::DEFAULT_VOLUME;                      // --volume 0..100
    platform::TextLook text = platform::TextLook::Vga;          // --text vga|square
    platform::Palette palette = platform::Palette::Standard;    // --palette NAME
    platform::Look look = platform::Look::Plain;                // --look plain|crt: the shown picture's look
    platform::Language language = platform::Language::Finnish;  // --lang fi|en: the screens' words
    bool autopilot = false;                                     // --autopilot: the driver steers in every stage
    // --steer-keys [LEFT,RIGHT] (Left/Z and Right/X, or the keys named),
    // --pad-buttons LEFT,RIGHT, --sticky-buttons.
    platform::Controls controls;
    bool no_config = false;                 // --no-config: the settings file is not read
    bool ghost = false;                     // --ghost: race the best kept run
    std::optional<std::string> ghost_file;  // --ghost FILE: race a recording's first game
    std::string ghost_file_setting;         // "FILE:N", when the settings file's line N named ghost_file
    bool help = false;
    bool version = false;
};

// The list's file: Lista.lst in the folder of --dir, or in the current one.
std::filesystem::path list_file_of(const Options& options);

// A command line that cannot be run: the one line that says why.
struct UsageError {
    std::string message;
};

// The command line over the given options (the settings file's, or the
// defaults).
std::variant<Options, UsageError> parse_options(std::span<const std::string> args, Options options = {});

// One option of the command line: its name, the value it takes (empty for
// a flag), its lines in --help, whether the page's address may carry it,
// how it sets the options, and whether the settings file may hold it.
// Everything about the options (the parser, --help, the page's allow-list,
// the settings file, the test that the manual page and the guide name them
// all) is built from this one table.
struct OptionSpec {
    std::string_view name;        // "--scale"
    std::string_view value_name;  // "N"; empty for a flag
    std::string_view help;        // --help's text; a '\n' starts an indented line
    bool in_page = false;         // the page's address may carry it
    // Sets the option from its value (empty for a flag); a bad value is the
    // line that says why.
    std::optional<UsageError> (*apply)(Options& options, std::string_view value);
    // A player's setting: vorky.conf may hold it, named without the dashes
    // ("scale = 3"; a flag's value is yes or no).
    bool in_settings = false;
    // The value may be left out ("--ghost" or "--ghost FILE"): the next
    // argument is taken as the value only when it does not start with '-'.
    bool value_optional = false;
};

std::span<const OptionSpec> option_table();

// A flag's value in words: yes, true, on or 1; no, false, off or 0; none
// for another word.
std::optional<bool> yes_or_no(std::string_view value);

// The short usage shown after a bad command line, and the whole --help.
std::string usage_text();
std::string help_text();

}  // namespace app
