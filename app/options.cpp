/*
 * Turns the command line into Options, or into one line saying why it cannot be run. parse_options
 * walks the arguments, finds each name in the OPTIONS table and hands the value to that row's
 * setter, which writes into the parser's own copy of Options. Only after the last argument does it
 * test which options go together, so their order does not matter to those tests. The setters are
 * mostly templates over a member or a constexpr description, which lets a row hold a plain
 * function pointer. usage_text and help_text are built from the same table, so a new row is both
 * parsed and shown.
 */
#include "app/options.h"

#include <array>
#include <charconv>
#include <string_view>

#include "platform/exit.h"
#include "platform/shared/quote.h"
#include "scores/lista_file.h"

namespace app {
namespace {

// True only when the number takes up the whole text. from_chars skips no blanks and takes no plus
// sign, so " 3" and "+3" fail. "12x" fails too but has already put 12 in out; a number too large
// for T leaves out as it was.
template <typename T>
bool parse_whole(std::string_view text, T& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc{} && end == text.data() + text.size();
}

// Returns the optional the setters return, so a setter can end with it directly.
std::optional<UsageError> bad_value(std::string_view value, std::string_view name, std::string_view what) {
    return UsageError{"bad value " + platform::quoted(value) + " for " + std::string(name) + " (" + std::string(what) +
                      ")"};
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

// A word an option may take, and what it sets.
template <typename T>
struct Word {
    std::string_view word;
    T value;
};

// An option whose value is one word of a fixed list ("--text vga|square"):
// its name, the member it sets and its words.
template <typename T, std::size_t N>
struct Choice {
    std::string_view name;
    T Options::*member;
    // N must equal the number of words given: a slot left over would hold an empty word, which an
    // empty value would match.
    std::array<Word<T>, N> words;
};

// The words of a table of names the platform keeps (the languages, the
// colour sets).
template <typename T, typename Row, std::size_t N>
constexpr std::array<Word<T>, N> words_of(const std::array<Row, N>& rows, std::string_view Row::*word, T Row::*value) {
    std::array<Word<T>, N> words{};
    // Keeps the order of the platform's table, which is then the order either() tells the words
    // in.
    for (std::size_t i = 0; i < N; ++i) words[i] = {rows[i].*word, rows[i].*value};
    return words;
}

// "vga or square", "standard, deuteranopia, protanopia or tritanopia".
template <typename T, std::size_t N>
std::string either(const std::array<Word<T>, N>& words) {
    std::string text;
    for (std::size_t i = 0; i < N; ++i) {
        // With four words, the second and third get a comma before them and the fourth " or ";
        // with two words there is no comma at all.
        if (i != 0) text += i + 1 == N ? " or " : ", ";
        text += words[i].word;
    }
    return text;
}

// The choice is a template argument, not a parameter, so that each instance has the signature
// OptionSpec::apply wants. That needs a choice with static storage, as the constants below have.
// Words are compared exactly, capitals included, and an unknown word leaves options unchanged.
template <const auto& choice>
std::optional<UsageError> set_word(Options& options, std::string_view value) {
    for (const auto& [word, set] : choice.words) {
        if (word == value) {
            options.*choice.member = set;
            return std::nullopt;
        }
    }
    return bad_value(value, choice.name, either(choice.words));
}

// The row of an option that takes one word of a choice; every such option
// is a setting.
template <const auto& choice>
constexpr OptionSpec word_option(std::string_view value_name, std::string_view help, bool in_page) {
    return OptionSpec{choice.name, value_name, help, in_page, set_word<choice>, true};
}

constexpr Choice<platform::Scaling, 2> SCALING{
    "--scaling", &Options::scaling, {{{"sharp", platform::Scaling::Sharp}, {"integer", platform::Scaling::Integer}}}};
constexpr Choice<platform::TextLook, 2> TEXT{
    "--text", &Options::text, {{{"vga", platform::TextLook::Vga}, {"square", platform::TextLook::Square}}}};
constexpr Choice<platform::Palette, platform::PALETTE_NAMES.size()> PALETTE{
    "--palette", &Options::palette,
    words_of(platform::PALETTE_NAMES, &platform::PaletteName::name, &platform::PaletteName::palette)};
constexpr Choice<platform::Look, platform::LOOK_NAMES.size()> LOOK{
    "--look", &Options::look, words_of(platform::LOOK_NAMES, &platform::LookName::name, &platform::LookName::look)};
// The size comes from LANGUAGES but words_of takes its own from LANGUAGE_NAMES, so this compiles
// only while the two agree.
constexpr Choice<platform::Language, platform::LANGUAGES> LANG{
    "--lang", &Options::language,
    words_of(platform::LANGUAGE_NAMES, &platform::LanguageName::code, &platform::LanguageName::language)};

// An option whose value is a whole number in a range ("--scale 1-16"): its
// name, the member it sets, the range, and the words a bad value is told in.
struct Whole {
    std::string_view name;
    int Options::*member;
    // Both ends of the range are allowed values.
    int least;
    int most;
    std::string_view what;
};

// The number is written into the member before its range is checked, so after an error the member
// may hold the refused number. parse_options then returns the error instead of its options;
// another caller of a row's setter must likewise not use the member after an error.
template <const Whole& whole>
std::optional<UsageError> set_whole(Options& options, std::string_view value) {
    int& number = options.*whole.member;
    // For --scale, "16" passes, "17" parses but is above most, and "3x" fails in the parse, as
    // does a number too big for an int.
    if (!parse_whole(value, number) || number < whole.least || number > whole.most)
        return bad_value(value, whole.name, whole.what);
    return std::nullopt;
}

// in_settings is false unless a row asks for it: the scale and the volume are settings, while
// --watch, --practice and --processor belong to one run.
template <const Whole& whole>
constexpr OptionSpec whole_option(std::string_view value_name, std::string_view help, bool in_page,
                                  bool in_settings = false) {
    return OptionSpec{whole.name, value_name, help, in_page, set_whole<whole>, in_settings};
}

// The least is 1 because 0 in the member already means that no scale was given; the same holds for
// WATCH, PRACTICE and PROCESSOR below.
constexpr Whole SCALE{"--scale", &Options::scale, 1, 16, "a whole number 1-16"};
// Here 0 is a real value. The 100 in the text is written by hand and has to follow MAX_VOLUME.
constexpr Whole VOLUME{"--volume", &Options::volume, 0, platform::MAX_VOLUME, "a whole number 0-100"};
constexpr Whole WATCH{"--watch", &Options::watch, 1, 10, "a place on the list, 1-10"};
constexpr Whole PRACTICE{"--practice", &Options::practice, 1, 5, "a stage, 1-5"};
constexpr Whole PROCESSOR{"--processor", &Options::processor, 1, 3, "1, 2 or 3"};

// --steer-keys: alone (or "yes") Left/Z and Right/X, "no" none, else the
// two keys named.
std::optional<UsageError> set_steer_keys(Options& options, std::string_view value) {
    // Three outcomes: true for an empty value or a yes word, false for a no word, and none for
    // anything else, which is then read as key names. The yes and no words are tried first, so "1"
    // means yes and never a key.
    const std::optional<bool> on = value.empty() ? std::optional<bool>(true) : yes_or_no(value);
    options.controls.steer_keys = on.value_or(true);
    // Back to the default pair first, so that a plain --steer-keys undoes keys named earlier, for
    // instance by the settings the options started from.
    options.controls.keys = platform::DEFAULT_STEER_KEYS;
    if (on) return std::nullopt;
    // Reached only with a value such as "a,d"; steer_keys is already true by then, as naming keys
    // also turns them on.
    const auto keys = platform::steer_keys_named(value);
    if (!keys) return bad_value(value, "--steer-keys", "two keys, such as a,d: " + platform::steer_key_names_said());
    options.controls.keys = *keys;
    return std::nullopt;
}

// There is no yes or no here: an empty value counts as missing, and the pair held before stays
// unless the new one is understood.
std::optional<UsageError> set_pad_buttons(Options& options, std::string_view value) {
    if (value.empty()) return UsageError{};
    const auto buttons = platform::pad_buttons_named(value);
    if (!buttons)
        return bad_value(value, "--pad-buttons", "two buttons, such as a,b: " + platform::pad_button_names_said());
    options.controls.pad = *buttons;
    return std::nullopt;
}

// Row order is the order of the help. Names must be unique, since find_option stops at the first
// match. The fields are set by position: after the setter come in_settings and then
// value_optional, both false when left out. Lambdas here must capture nothing, or they would not
// convert to the function pointer.
constexpr std::array OPTIONS{
    OptionSpec{"--dir", "DIR", "keep Lista.lst and write screenshots in DIR (made if missing)", false,
               set_name<&Options::dir>},
    whole_option<SCALE>("N", "window scale, a whole number 1-16 (default: the largest 4:3 size that fits)", false,
                        true),
    word_option<SCALING>("HOW", "'sharp' fills the largest 4:3 area (the default), 'integer' whole multiples only",
                         false),
    OptionSpec{"--fullscreen", "", "start in full screen (Alt+Enter toggles it)", false, set_flag<&Options::fullscreen>,
               true},
    OptionSpec{"--mute", "", "start with the sound off (Ctrl+F6 turns it on)", true, set_flag<&Options::mute>, true},
    whole_option<VOLUME>("N", "the tones' volume, 0-100 (default 40; 100 is full scale)", true, true),
    OptionSpec{"--delay-unit", "US", "length of one delay unit in microseconds (default 1000)", true,
               [](Options& o, std::string_view v) -> std::optional<UsageError> {
                   // The member is a 64-bit number, so parse_whole is instantiated for that type;
                   // the longest unit allowed is one second.
                   if (!parse_whole(v, o.delay_unit_us) || o.delay_unit_us < 1 || o.delay_unit_us > 1'000'000)
                       return bad_value(v, "--delay-unit", "microseconds, 1-1000000");
                   // Set only after the check. It tells a given 1000 from the default 1000, which
                   // the number alone cannot.
                   o.delay_unit_given = true;
                   return std::nullopt;
               },
               true},
    word_option<TEXT>("LOOK", "'vga' as a VGA showed text (the default), or 'square' 8x16 cells", true),
    word_option<PALETTE>("NAME", "graphics colours: standard, deuteranopia, protanopia or tritanopia", true),
    word_option<LANG>("LANG", "the screens' words: 'fi' Finnish (the default) or 'en' English", true),
    word_option<LOOK>("LOOK", "'plain' (the default) or 'crt': scanlines and a slight glow, screenshots too", true),
    OptionSpec{"--steer-keys", "KEYS", "in a stage Left/Z, Right/X hold the buttons; or KEYS: a,d, left,right, ...",
               true, set_steer_keys, true, true},
    OptionSpec{"--pad-buttons", "PAIR",
               "the gamepads' buttons for them: a,b, lb,rb, ... (default lb/lt/left, rb/rt/right)", true,
               set_pad_buttons, true},
    OptionSpec{"--sticky-buttons", "", "a press holds a button until the next press; none is held as a stage starts",
               true,
               [](Options& o, std::string_view) -> std::optional<UsageError> {
                   // Written out because sticky lies inside controls, and set_flag can only point
                   // at a direct bool member of Options.
                   o.controls.sticky = true;
                   return std::nullopt;
               },
               true},
    OptionSpec{"--autopilot", "", "the driver steers in every stage; a mouse button takes over", true,
               set_flag<&Options::autopilot>},
    OptionSpec{"--ghost", "FILE", "race a ghost: the best kept run, or FILE's first game (Ctrl+F9)", true,
               [](Options& o, std::string_view v) -> std::optional<UsageError> {
                   // "no" (as the window writes it back when the ghost was
                   // hidden) turns it off; alone or "yes" it is the best kept
                   // run's, whatever file the settings named.
                   o.ghost_file_setting.clear();
                   // Only the exact word "no" turns the ghost off; the other words of yes_or_no
                   // are not looked at here.
                   o.ghost = v != "no";
                   o.ghost_file.reset();
                   // The reset before this drops a file named earlier, so "--ghost=a.txt --ghost"
                   // ends with the ghost on and no file.
                   if (o.ghost && !v.empty() && v != "yes") o.ghost_file = std::string(v);
                   return std::nullopt;
               },
               true, true},
    OptionSpec{"--headless", "", "no window or sound: plays --input, writes a transcript", false,
               set_flag<&Options::headless>},
    OptionSpec{"--input", "FILE", "the input file of --headless ('-' reads standard input)", false,
               set_name<&Options::input>},
    OptionSpec{"--png", "PREFIX", "with --headless, write the graphics screen as PREFIX-0001.png, ...", false,
               set_name<&Options::png_prefix>},
    OptionSpec{"--record", "FILE", "write the keys and mouse reads of the game to FILE, as an input file", false,
               set_name<&Options::record>},
    OptionSpec{"--replay", "FILE", "play a recording (or a link's #run=...) in the window", false,
               set_name<&Options::replay>},
    OptionSpec{"--replay-saves", "", "let --replay or --timedemo write the list file", false,
               set_flag<&Options::replay_saves>},
    OptionSpec{"--timedemo", "FILE", "play a recording headless at full speed and tell its frames/s", false,
               set_name<&Options::timedemo>},
    OptionSpec{"--no-config", "", "neither read nor write the settings file, vorky.conf", false,
               set_flag<&Options::no_config>},
    OptionSpec{"--verify", "", "replay each entry's kept run: does it drive that entry?", false,
               set_flag<&Options::verify>},
    whole_option<WATCH>("N", "play entry N's kept run in the window (or --headless)", false),
    whole_option<PRACTICE>("N", "drive stage N alone, again and again, never touching the list", true),
    whole_option<PROCESSOR>("P", "the processor class of --practice: 1 386, 2 486, 3 Pentium (else asked)", true),
    OptionSpec{"--share-link", "FILE", "print a link's fragment (#run=...) carrying a recording", false,
               set_name<&Options::share_link>},
    OptionSpec{"--help", "", "this text", false, set_flag<&Options::help>},
    OptionSpec{"--version", "", "the program's version", false, set_flag<&Options::version>},
};

// The row returned lives in the constexpr table, so the pointer stays valid for the whole run;
// null means an unknown name.
const OptionSpec* find_option(std::string_view name) {
    // The one short name. It has no row of its own, so the help does not list it.
    if (name == "-h") name = "--help";
    for (const OptionSpec& option : OPTIONS)
        if (option.name == name) return &option;
    return nullptr;
}

// The options' lines of the usage: the name and its value in a column of
// 21, then the help, its later lines indented to the same column.
std::string option_lines() {
    // Two characters for the star or blanks, then the 21 for the name and its value.
    constexpr std::size_t COLUMN = 23;
    std::string text;
    for (const OptionSpec& option : OPTIONS) {
        // The settings file's options are marked with a star.
        std::string head = (option.in_settings ? "* " : "  ") + std::string(option.name);
        if (!option.value_name.empty())
            head += option.value_optional ? " [" + std::string(option.value_name) + "]"
                                          : " " + std::string(option.value_name);
        // "* --scale N" is 11 characters and is padded to 23. A head of 23 or more gets one blank
        // instead, so that it never runs into the help.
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
        // The mark is joined to the item before it is split into words, so it stays with the last
        // word and cannot start a line.
        std::string item = std::to_string(code) + " " + meaning + (i + 1 < platform::EXIT_CODES.size() ? ";" : ".");
        std::size_t start = 0;
        // Whole words move to the next line when the line would pass 79.
        while (start < item.size()) {
            std::size_t end = item.find(' ', start);
            if (end == std::string::npos) end = item.size();
            const std::string word = item.substr(start, end - start);
            // The 1 is the blank before the word: a line of 70 still takes a word of 8, making 79,
            // but not one of 9.
            if (line.size() + 1 + word.size() > 79) {
                text += line + '\n';
                // One blank here and the one put before each word make the indent of two.
                line = " ";
            }
            line += " " + word;
            // Steps over the blank; after the last word start is past the item's end, which ends
            // the loop.
            start = end + 1;
        }
    }
    // The loop moves a line to text only when the next word does not fit, so the last line is
    // still waiting here.
    return text + line + '\n';
}

// What --practice and --processor cannot go with.
std::optional<UsageError> practice_conflict(const Options& options) {
    // In both members 0 means not given, so this catches --processor without --practice, whichever
    // order they came in.
    if (options.processor != 0 && options.practice == 0)
        return UsageError{"--processor works only with --practice (a game asks for the class)"};
    if (options.practice == 0) return std::nullopt;
    if (options.verify || options.watch != 0 || options.share_link)
        return UsageError{"--practice drives one stage; --verify, --watch and --share-link are for the list's runs"};
    if (options.replay_saves) return UsageError{"--practice never writes the list: --replay-saves has nothing to do"};
    return std::nullopt;
}

}  // namespace

// The span points into the static table, so a caller may keep it.
std::span<const OptionSpec> option_table() { return OPTIONS; }

// Compares exactly, so "Yes" gives none. Callers must tell none from false: set_steer_keys goes on
// to read such a value as key names.
std::optional<bool> yes_or_no(std::string_view value) {
    for (std::string_view yes : {"yes", "true", "on", "1"})
        if (value == yes) return true;
    for (std::string_view no : {"no", "false", "off", "0"})
        if (value == no) return false;
    return std::nullopt;
}

// Only puts the path together; no folder is made or looked for here.
std::filesystem::path list_file_of(const Options& options) {
    return options.dir ? std::filesystem::path(*options.dir) / scores::LIST_FILE
                       : std::filesystem::path(scores::LIST_FILE);
}

std::string usage_text() { return "usage: vorky [options]\n" + option_lines(); }

// The option and exit status lines follow their tables, but the keys and files are written by hand
// and must be changed along with what they describe.
std::string help_text() {
    return "usage: vorky [options]: drive the blue car round five special stages with two mouse buttons\n" +
           option_lines() +
           "\n"
           "Keys: U new game, T the ten best, L quit; 1, 2, 3 the processor class; the\n"
           "  left/right mouse button (a gamepad's shoulder, trigger, d-pad) turns, both\n"
           "  speed up; Esc leaves the result and the list; Alt+Enter full screen; F12 a\n"
           "  screenshot; Pause stops the game until the next key; Ctrl+F10 frees the\n"
           "  pointer; Ctrl+F11/F12 a slower/faster game; Ctrl+F6 sound off/on, Ctrl+F7/F8\n"
           "  quieter/louder; Ctrl+Pause (SIGINT) is Ctrl-Break, the list left unwritten.\n"
           "  In a replay: Space or Pause pauses and goes on, Right a frame, Up/Down faster\n"
           "  or slower, Page Down the next stage, Page Up this stage anew, Home the start.\n"
           "Files: Lista.lst, the ten best, its runs in Lista.runs/, the practice's bests in\n"
           "  Lista.practice/ and screenshots, in the current directory or DIR (the menu's:\n"
           "  $XDG_DATA_HOME/vorky); settings (*): ~/.config/vorky/vorky.conf\n" +
           exit_code_lines() + "More in the manual page vorky(6) and the guide share/doc/vorky/playing.md.\n";
}

// args must not hold the program's own name; main leaves it out. The options come in by value and
// are written over, so an argument beats a setting, and of two equal options the later one wins.
// The first error ends the parsing.
std::variant<Options, UsageError> parse_options(std::span<const std::string> args, Options options) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string_view name = arg;
        std::optional<std::string> attached;
        // Splits at the first '=' only, so "--dir=a=b" gives the value "a=b". The value is copied
        // out before name is cut short, and a one-dash argument is not split.
        if (auto eq = name.find('='); name.starts_with("--") && eq != std::string_view::npos) {
            attached = std::string(name.substr(eq + 1));
            name = name.substr(0, eq);
        }
        const OptionSpec* option = find_option(name);
        if (option == nullptr) return UsageError{"unknown option " + platform::quoted(arg)};
        std::string value;
        // An empty value_name marks a flag. Even "--mute=no" is refused, so a command line can
        // turn a flag on but not off.
        if (option->value_name.empty()) {
            if (attached) return UsageError{"option " + std::string(name) + " takes no value"};
        } else if (attached) {
            value = *attached;
        } else if (option->value_optional) {
            // A value that starts with '-' can still be given in the attached form, with '='.
            if (i + 1 < args.size() && !args[i + 1].starts_with("-")) value = args[++i];
        } else if (i + 1 < args.size()) {
            // Takes the next argument whatever it starts with, which is what lets "--input -" mean
            // standard input.
            value = args[++i];
        } else {
            return UsageError{"option " + std::string(name) + " needs a value"};
        }
        if (auto error = option->apply(options, value)) {
            // Setters return an empty message for an empty value, as from "--dir=", because the
            // name is at hand here.
            if (error->message.empty()) error->message = "option " + std::string(name) + " needs a value";
            return *error;
        }
    }
    // Leaves before the tests below, so --help is answered even beside options that clash; a bad
    // value or unknown name has already been refused.
    if (options.help || options.version) return options;
    if (auto conflict = practice_conflict(options)) return *conflict;
    // Counts the things that decide what is played or printed. "--watch 3 --replay FILE" makes 2
    // and is refused below. Pairs among --replay, --timedemo and --input alone pass that test and
    // are caught by the later ones.
    const int alone = (options.verify ? 1 : 0) + (options.watch != 0 ? 1 : 0) + (options.share_link ? 1 : 0) +
                      (options.replay ? 1 : 0) + (options.timedemo ? 1 : 0) + (options.input ? 1 : 0);
    if ((options.verify || options.watch != 0 || options.share_link) && alone > 1)
        return UsageError{"--verify, --watch, --share-link, --replay, --timedemo and --input go one at a time"};
    // --verify and --share-link cannot both be set by now, so the message names the right one.
    if ((options.verify || options.share_link) && (options.headless || options.record || options.autopilot))
        return UsageError{options.verify ? "--verify replays by itself, with no other game"
                                         : "--share-link only prints a link"};
    if (options.watch != 0 && (options.record || options.autopilot || options.replay_saves))
        return UsageError{"--watch plays the kept run as it was, saving nothing"};
    // Must come before the next test, which would ask for --input. Nothing else is missed: every
    // later clash possible with --headless needs an option already refused beside --watch.
    if (options.watch != 0 && options.headless) return options;
    // After these two tests --headless and --input are either both given or both absent, and the
    // tests below build on that.
    if (options.headless && !options.input) return UsageError{"--headless needs --input FILE (or --watch N)"};
    if (!options.headless && options.input) return UsageError{"--input works only with --headless"};
    if (!options.headless && options.png_prefix) return UsageError{"--png works only with --headless"};
    if (options.replay && (options.headless || options.timedemo))
        return UsageError{"--replay plays in the window; --headless --input FILE or --timedemo FILE play without one"};
    if (options.timedemo && options.headless) return UsageError{"--timedemo runs headless by itself: drop --headless"};
    if (options.autopilot && (options.replay || options.timedemo))
        return UsageError{
            "--autopilot drives by itself; a recording played with --replay or --timedemo has its own mouse"};
    // Also catches --replay-saves beside --verify or --share-link, since neither can have a replay
    // with it by now.
    if (options.replay_saves && !options.replay && !options.timedemo)
        return UsageError{"--replay-saves works only with --replay or --timedemo"};
    return options;
}

}  // namespace app
