// The title menu and the processor question, played end to end through the
// headless host.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <streambuf>

#include "app/options.h"
#include "app/settings.h"
#include "tests/support/run_headless.h"

namespace {

using vorky_test::InTempDir;
using vorky_test::RunResult;

// The screens as the transcript writes them: UTF-8, trailing spaces trimmed.
const std::vector<std::string> TITLE{
    "        *** Vorky v. 4.0a ***",
    "        *********************",
    "",
    "",
    "Pelaa hiirennapeilla. Kun painat oikeaa nappia \"auto\" menee oikealle ja",
    "päinvastoin. Vauhtia saat lisää painamalla molempia nappeja samaan aikaan",
    "",
    "Valitse toiminto:",
    "",
    "   (U)usi peli",
    "   (T)ilastot",
    "   (L)opeta peli",
    "",
    "Tehnyt Vorky-tiimi. Vapaa kopioida ja jakaa.",
    "Uusimmat päivitykset Vorkyyn saat internetistä:",
    "",
    "        http://vorky.example.org/",
    "        http://www.example.org/vorky/",
    "",  // the cursor waits on the line after the last
};

// Compared row by row, so the blank rows at the top and the one at the end count too.
const std::vector<std::string> PROCESSOR{
    "", "", "Minkä tehoinen prosessorisi on?", "", "1) 386", "2) 486", "3) Pentium", "", "Valitse 1, 2 tai 3!", "",
};

class Menu : public InTempDir {};

TEST_F(Menu, QuitKeyInEitherCaseEndsWithZeroAndWritesTheList) {
    for (const char* key : {"l", "L"}) {
        // Clears what the turn before wrote, so that the checks below speak of this key alone. On
        // the first turn there is no file, which remove accepts.
        std::filesystem::remove("Lista.lst");
        RunResult r = run(std::string("keys ") + key + "\n");
        EXPECT_EQ(r.code, 0) << r.err;
        auto screens = r.screens();
        ASSERT_GE(screens.size(), 1u);
        EXPECT_EQ(screens[0], TITLE);
        EXPECT_TRUE(exists("Lista.lst"));
        // With no game played the list has no entries, and saving it gives a file of zero bytes
        // rather than no file.
        EXPECT_EQ(read_file("Lista.lst"), "");
        EXPECT_EQ(r.lines_starting("exit"), std::vector<std::string>{"exit 0"});
    }
}

TEST_F(Menu, EveryIgnoredKeyRedrawsTheWholeMenu) {
    // x, q, Enter, Esc, and an extended key's two characters: six redraws.
    RunResult r = run("keys xq\\r\\e\nkey left\nkeys l\n");
    EXPECT_EQ(r.code, 0);
    auto screens = r.screens();
    ASSERT_EQ(screens.size(), 8u);  // seven waits for a key, then the final screen
    // The eighth screen is the one left at exit, after l was pressed, so it is not held to the
    // menu's rows.
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(screens[i], TITLE) << "screen " << i;
}

// \0 followed by a letter looks like the two characters of an extended key, but the menu reads
// them one by one: the zero redraws it and L quits. Two waits and the final screen make three.
TEST_F(Menu, AZeroThenALetterActsAsTwoMenuKeys) {
    RunResult r = run("keys \\0L\n");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.screens().size(), 3u);
}

// The x is ignored and the menu waits again with nothing left to read. Ending this way saves no
// list, unlike the quit key.
TEST_F(Menu, RunningOutOfKeysEndsWithExitCode3) {
    RunResult r = run("keys x\n");
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.err, "vorky: the input file has no more keys\n");
    EXPECT_FALSE(exists("Lista.lst"));
}

TEST_F(Menu, CtrlBreakAtTheMenuEndsWith255WithoutSaving) {
    RunResult r = run("keys x\nbreak\n");
    EXPECT_EQ(r.code, 255);
    auto screens = r.screens();
    ASSERT_FALSE(screens.empty());
    // Row 18 is the last of TITLE, the empty line where the cursor waits, so the ^C is written
    // there, below the text.
    EXPECT_EQ(screens.back()[18], "^C");
    EXPECT_FALSE(exists("Lista.lst"));
}

// Needs no key at all: closing ends with code 0 and writes the list, where Ctrl+Break in the test
// above does neither.
TEST_F(Menu, ClosingTheWindowSavesAsTheQuitKeyDoes) {
    RunResult r = run("close\n");
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(exists("Lista.lst"));
}

// Graphics mode that cannot be entered ends the first stage right after the
// countdown, which shows the processor class's pauses between the tones.
struct ProcessorCase {
    // The answer typed at the question, also used in the test's name.
    const char* key;
    // The silence after each tone, in the same units as the tone's length.
    int pause;
};

class ProcessorQuestion : public InTempDir, public testing::WithParamInterface<ProcessorCase> {};

TEST_P(ProcessorQuestion, SetsThePausesOfTheCountdown) {
    const ProcessorCase& c = GetParam();
    // The first u opens the question. Of the keys after it x, u, Esc, Enter, L and 0 are not
    // answers, so each draws the question again, even those that mean something in the menu; the
    // key under test comes last.
    RunResult r = run(std::string("graphics fail\nkeys u\nkeys xu\\e\\rL0") + c.key + "\n");
    EXPECT_EQ(r.code, 1);
    auto screens = r.screens();
    // The menu, the question seven times (six ignored keys and the chosen
    // one), and the final screen.
    ASSERT_EQ(screens.size(), 9u);
    // Screen 0 is the menu and screen 8 the final one, so 1 to 7 are the seven waits at the
    // question.
    for (std::size_t i = 1; i < 8; ++i) EXPECT_EQ(screens[i], PROCESSOR) << "screen " << i;

    // Each tone starts one tone length and one pause after the one before. With key 1 the pause is
    // 300, so the four start at 0, 4300, 8600 and 12900.
    int p = c.pause;
    std::vector<std::string> tones{
        "tone 262 Hz 4000 units t=0",
        "tone 262 Hz 4000 units t=" + std::to_string(4000 + p),
        "tone 262 Hz 4000 units t=" + std::to_string(2 * (4000 + p)),
        "tone 392 Hz 4000 units t=" + std::to_string(3 * (4000 + p)),
    };
    EXPECT_EQ(r.lines_starting("tone"), tones);
    const auto& last = screens.back();
    // Guards the indexing below, which would otherwise read past the end of a shorter screen.
    ASSERT_GE(last.size(), 4u);
    EXPECT_EQ(last[0], "Erikoiskoe 1!");
    EXPECT_EQ(last[1], "");
    // The graphics error follows the countdown's last word on the same row, because nothing moves
    // the cursor to a new line in between.
    EXPECT_EQ(last[2], "3..2..1..AJA!!BGI Error: Graphics not initialized (use InitGraph)");
    EXPECT_EQ(r.lines_starting("exit"), std::vector<std::string>{"exit 1"});
}

// The suffix gives names such as Key1, which tell the processor classes apart in a failure report.
INSTANTIATE_TEST_SUITE_P(Classes, ProcessorQuestion,
                         testing::Values(ProcessorCase{"1", 300}, ProcessorCase{"2", 600}, ProcessorCase{"3", 1000}),
                         [](const auto& info) { return std::string("Key") + info.param.key; });

struct CommandLineCase {
    std::vector<std::string> args;
    int code;
    // Only the beginning of stderr is compared, so the usage text may follow. A value that ends in
    // a line break pins the whole first line.
    const char* err_starts;
};

class CommandLine : public InTempDir, public testing::WithParamInterface<CommandLineCase> {};

// The input files are made anew for each case, also for those that never name them, so a row in
// the table can use any of them without a setup of its own.
TEST_P(CommandLine, RejectsBadUseWithOneLineAndTheUsage) {
    const auto& c = GetParam();
    {
        std::ofstream bad("bad.txt");
        bad << "keys l\n# fine\nmouse 1 2\n";
    }
    std::ofstream("sparse.txt") << "keys l\n";
    // One byte over the 64 MiB that an input file may have. resize_file extends the file with
    // zeros, so nothing of that size is written here; the stream above is a temporary and already
    // closed.
    std::filesystem::resize_file("sparse.txt", (64u << 20) + 1);
    std::ofstream("big.txt") << "keys l\n";
    // One byte over the 4 MiB limit of a link but far below that of an input file, so the link's
    // own limit is the one that answers.
    std::filesystem::resize_file("big.txt", (4u << 20) + 1);
    RunResult r = run_args(c.args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_TRUE(r.err.starts_with(c.err_starts)) << r.err;
    // A refused command line leaves stdout empty, so a script that reads the transcript gets
    // nothing instead of a part.
    EXPECT_EQ(r.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Errors, CommandLine,
    testing::Values(
        CommandLineCase{{"--fast"}, 2, "vorky: unknown option '--fast'\nusage: vorky"},
        CommandLineCase{{"--scale", "0"}, 2, "vorky: bad value '0' for --scale"},
        CommandLineCase{{"--scale=big"}, 2, "vorky: bad value 'big' for --scale"},
        CommandLineCase{{"--delay-unit", "-5"}, 2, "vorky: bad value '-5' for --delay-unit"},
        CommandLineCase{{"--scale"}, 2, "vorky: option --scale needs a value"},
        CommandLineCase{{"--text", "ega"}, 2, "vorky: bad value 'ega' for --text (vga or square)\n"},
        CommandLineCase{{"--text"}, 2, "vorky: option --text needs a value"},
        CommandLineCase{{"--palette=grey"}, 2, "vorky: bad value 'grey' for --palette"},
        CommandLineCase{{"--scaling", "round"}, 2, "vorky: bad value 'round' for --scaling (sharp or integer)\n"},
        CommandLineCase{
            {"--steer-keys", "a,a"}, 2, "vorky: bad value 'a,a' for --steer-keys (two keys, such as a,d: a letter, "},
        CommandLineCase{{"--steer-keys=q"}, 2, "vorky: bad value 'q' for --steer-keys"},
        CommandLineCase{{"--pad-buttons"}, 2, "vorky: option --pad-buttons needs a value\n"},
        CommandLineCase{
            {"--pad-buttons", "a,z"}, 2, "vorky: bad value 'a,z' for --pad-buttons (two buttons, such as a,b: a, b, "},
        CommandLineCase{{"--look", "tv"}, 2, "vorky: bad value 'tv' for --look (plain or crt)\n"},
        CommandLineCase{{"--sticky-buttons=yes"}, 2, "vorky: option --sticky-buttons takes no value\n"},
        CommandLineCase{{"--\x1b]0;x\x07"}, 2, "vorky: unknown option '--\\x1b]0;x\\x07'\n"},
        CommandLineCase{{"--scale=\x1b[2J"}, 2, "vorky: bad value '\\x1b[2J' for --scale"},
        CommandLineCase{{"--headless", "--input", "bad.txt", "--record", "no/such\x1b/r.txt"},
                        2,
                        "vorky: cannot write the recording 'no/such\\x1b/r.txt'\n"},
        CommandLineCase{{"--headless"}, 2, "vorky: --headless needs --input FILE"},
        CommandLineCase{{"--mute=yes"}, 2, "vorky: option --mute takes no value"},
        CommandLineCase{{"--autopilot", "--replay", "bad.txt"}, 2, "vorky: --autopilot drives by itself"},
        CommandLineCase{{"--headless", "--input", "missing.txt"}, 2, "vorky: cannot read input file 'missing.txt'\n"},
        CommandLineCase{{"--headless", "--input", "."},
                        2,
                        "vorky: cannot read input file '.': it is a directory, not a regular file\n"},
        CommandLineCase{{"--headless", "--input", "/dev/zero"},
                        2,
                        "vorky: cannot read input file '/dev/zero': it is a device, not a regular file\n"},
        CommandLineCase{{"--headless", "--input", "sparse.txt"},
                        2,
                        "vorky: cannot read input file 'sparse.txt': it is larger than 64 MiB\n"},
        CommandLineCase{
            {"--headless", "--input", "bad.txt"}, 2, "vorky: bad.txt:3: 'mouse' needs buttons, x and y (or 'none')\n"},
        CommandLineCase{
            {"--headless", "--input", "no\x1b[2Jsuch"}, 2, "vorky: cannot read input file 'no\\x1b[2Jsuch'\n"},
        CommandLineCase{{"--timedemo", "bad.txt"}, 2, "vorky: bad.txt:3: "},
        CommandLineCase{
            {"--share-link", "bad.txt"}, 2, "vorky: cannot make a link of 'bad.txt': it is no recording (line 3: "},
        CommandLineCase{{"--share-link", "big.txt"},
                        2,
                        "vorky: cannot make a link of 'big.txt': it is larger than 4 MiB, the most a link carries\n"},
        CommandLineCase{{"--replay", "bad.txt"}, 2, "vorky: bad.txt:3: "},
        CommandLineCase{
            {"--replay", "bad.txt", "--headless", "--input", "bad.txt"}, 2, "vorky: --replay plays in the window;"},
        CommandLineCase{
            {"--timedemo", "bad.txt", "--headless", "--input", "bad.txt"}, 2, "vorky: --timedemo runs headless"},
        CommandLineCase{{"--replay-saves"}, 2, "vorky: --replay-saves works only with"},
        CommandLineCase{{"--record", "."}, 2, "vorky: cannot write the recording '.'\n"},
        CommandLineCase{{"--timedemo", "bad.txt", "--record", "./bad.txt"},
                        2,
                        "vorky: --record './bad.txt' would overwrite the file the game plays\n"}));

// An input file made to attack the terminal it is reported on.
TEST_F(Menu, ABadInputFileIsQuotedSafelyInOneLine) {
    RunResult r = run("keys l\n\x1b]0;pwned\x07\x1b[2J\n");
    EXPECT_EQ(r.code, 2);
    // The escape and bell characters are spelled out as \x1b and \x07, so the terminal shows them
    // as text instead of obeying them.
    EXPECT_EQ(r.err, "vorky: input.txt:2: unknown directive '\\x1b]0;pwned\\x07\\x1b[2J'\n");
    EXPECT_EQ(r.out, "");
}

// With no display SDL falls back to a driver that shows nothing, unless it
// was asked for by name (x11 below); either way the same one line.
class NoDisplay : public InTempDir, public testing::WithParamInterface<const char*> {};

TEST_P(NoDisplay, TheWindowSaysSoAndPointsToHeadless) {
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    // An empty parameter stands for no driver asked for. The variable is then removed, because one
    // inherited from the surroundings would choose a driver for the test.
    if (*GetParam() != '\0') ::setenv("SDL_VIDEODRIVER", GetParam(), 1);
    else ::unsetenv("SDL_VIDEODRIVER");
    // Without --headless the program goes for the window, which is what has to fail here.
    RunResult r = run_args({});
    EXPECT_EQ(r.code, 2);
#ifdef VORKY_HAVE_SDL
    // Built with SDL the program looks for a display and finds none; built without it there is no
    // window to try. Both messages have to name --headless, as checked below.
    EXPECT_TRUE(r.err.starts_with("vorky: no display")) << r.err;
#else
    EXPECT_TRUE(r.err.starts_with("vorky: this build has no window")) << r.err;
#endif
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
    // A single line end means that the usage text is not printed after the message, as it is for
    // an unknown option.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
    EXPECT_FALSE(exists("Lista.lst"));
}

// A test's suffix cannot be empty, so the empty parameter gets a name in words.
INSTANTIATE_TEST_SUITE_P(Drivers, NoDisplay, testing::Values("", "x11"),
                         [](const auto& info) { return std::string(*info.param ? info.param : "NoneAskedFor"); });

// A transcript that ends up nowhere is not a success: one line, exit code 74.
// The stream takes `room` bytes, then refuses the rest as a full disk does.
class FullDisk : public std::streambuf {
public:
    explicit FullDisk(std::size_t room) : room_(room) {}

protected:
    // No buffer is ever set with setp, so each character written to the stream comes through here
    // and `room_` counts single bytes.
    int_type overflow(int_type c) override {
        if (room_ == 0) {
            // The message expected below ends with the system's text for this error, so errno has
            // to be set as a real write would set it.
            errno = ENOSPC;
            // Returning eof makes the ostream set its badbit, and it accepts nothing more after
            // that.
            return traits_type::eof();
        }
        --room_;
        // The character is counted but not kept. not_eof makes sure that the value returned cannot
        // be taken for a failure, even if c itself is eof.
        return traits_type::not_eof(c);
    }

private:
    std::size_t room_;
};

class LostTranscript : public InTempDir, public testing::WithParamInterface<std::size_t> {};

TEST_P(LostTranscript, IsOneLineAndExitCode74) {
    // Opens the list from the menu, leaves it with Esc and quits, so the transcript has several
    // screens to lose.
    std::ofstream("input.txt") << "keys t\\e\nkeys l\n";
    FullDisk disk(GetParam());
    // Exceptions are off by default, so a failed write only marks the stream. The game plays on,
    // and the loss is reported at the end.
    std::ostream out(&disk);
    std::ostringstream err;
    const std::vector<std::string> args{"--headless", "--input", "input.txt"};
    EXPECT_EQ(app::run_program(args, out, err), 74);
    // Compared in full: however many writes were refused, there is one message and nothing after
    // it.
    EXPECT_EQ(err.str(), std::string("vorky: cannot write the transcript: ") + std::strerror(ENOSPC) + "\n");
    EXPECT_TRUE(exists("Lista.lst")) << "the game itself ran to its end";
}

// 0 loses the transcript from its first byte and 100 cuts it early. 1545 depends on the exact
// length of this script's transcript: if a change makes it shorter everything may fit and the case
// fails, and if longer the case still passes but loses more than the last line.
INSTANTIATE_TEST_SUITE_P(Rooms, LostTranscript, testing::Values(0, 100, 1545),  // 1545: only the last line is lost
                         [](const auto& info) { return "Room" + std::to_string(info.param); });

// A surprise from deep inside (here the transcript's stream failing as it is
// written) is one line and exit code 70, not a crash.
TEST_F(Menu, AnErrorNoOneForesawIsOneLineAndExitCode70) {
    // Refuses the very first character. It is declared before the stream, which keeps a pointer to
    // it and so has to be destroyed first.
    struct Refusing : std::streambuf {
        int overflow(int) override { return traits_type::eof(); }
    } refusing;
    std::ostream out(&refusing);
    // This is what sets the test apart from LostTranscript: the failed write now throws from
    // wherever it happens instead of marking the stream, so the program has to catch it and ends
    // with 70 rather than 74.
    out.exceptions(std::ios::badbit);
    std::ofstream("input.txt") << "keys l\n";
    std::ostringstream err;
    const std::vector<std::string> args{"--headless", "--input", "input.txt"};
    EXPECT_EQ(app::run_program(args, out, err), 70);
    const std::string said = err.str();
    EXPECT_TRUE(said.starts_with("vorky: internal error: ")) << said;
    // The exception's own text goes into the message, and it must not break it into more lines.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

TEST_F(Menu, HelpAndVersionGoToStdout) {
    RunResult help = run_args({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.starts_with("usage: vorky"));
    // A screen of a tall terminal, one line an option.
    EXPECT_LT(std::count(help.out.begin(), help.out.end(), '\n'), 50);
    // Words that the help must not lose: options, the keys of the window, the list's file, the
    // variable for its directory and the exit codes. The stream in the check names the one that is
    // missing.
    for (const char* part : {"--dir DIR", "--headless", "F12", "Alt+Enter", "Esc", "Ctrl+Pause", "mouse button",
                             "Lista.lst", "XDG_DATA_HOME", "Exit status", "255"})
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
    RunResult version = run_args({"--version"});
    EXPECT_EQ(version.code, 0);
    // Only the major version is fixed, so a new minor version needs no change here.
    EXPECT_TRUE(version.out.starts_with("vorky 1."));
    EXPECT_NE(version.out.find("\"Vorky v. 4.0a\""), std::string::npos) << version.out;
}

TEST_F(Menu, TheDelayUnitOptionScalesTheTranscriptsClockNotItsUnits) {
    RunResult r = run("graphics fail\nkeys u1\n", {"--delay-unit", "10"});
    // The tone is still 4000 units long with a unit of 10, so the option has not been multiplied
    // into the number written.
    EXPECT_EQ(r.lines_starting("tone").front(), "tone 262 Hz 4000 units t=0");
}

}  // namespace

// --ghost takes a file or none: the next argument is its file unless it is
// an option; the options around it parse as they do without it.
TEST(GhostOption, TakesAFileOrNoneAndLeavesTheOtherOptionsAlone) {
    struct GhostCase {
        std::vector<std::string> args;
        // Empty when --ghost was given without a file.
        std::optional<std::string> file;
        bool mute;
        int scale;
    };
    // The row with "-" is there for its arguments only: the loop treats it separately and does not
    // look at its other values. In the rows without --scale the scale stays at 0.
    const GhostCase cases[] = {
        {{"--ghost"}, std::nullopt, false, 0},
        {{"--ghost", "run.txt"}, "run.txt", false, 0},
        {{"--ghost=run.txt"}, "run.txt", false, 0},
        {{"--ghost", "--mute"}, std::nullopt, true, 0},
        {{"--ghost", "-"}, std::nullopt, false, 0},
        {{"--scale", "2", "--ghost", "run.txt", "--mute"}, "run.txt", true, 2},
        {{"--ghost", "--scale", "3"}, std::nullopt, false, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        std::vector<std::string> args = c.args;
        if (c.args == std::vector<std::string>{"--ghost", "-"}) {
            // "-" is an argument of its own, not the ghost's file.
            EXPECT_TRUE(std::holds_alternative<app::UsageError>(app::parse_options(args)));
            // A refused command line holds no Options, so the checks below do not apply to it.
            continue;
        }
        auto parsed = app::parse_options(args);
        // Has to stop the test, because std::get on a variant that holds the error would throw.
        ASSERT_TRUE(std::holds_alternative<app::Options>(parsed));
        const auto& options = std::get<app::Options>(parsed);
        EXPECT_TRUE(options.ghost);
        EXPECT_EQ(options.ghost_file, c.file);
        EXPECT_EQ(options.mute, c.mute);
        EXPECT_EQ(options.scale, c.scale);
    }
}

// --steer-keys alone is Left/Z and Right/X, with two names those keys; the
// next argument is its value unless it is an option.
TEST(SteerKeysOption, TakesTwoKeysOrNoneAndLeavesTheOtherOptionsAlone) {
    struct SteerCase {
        std::vector<std::string> args;
        // Whether steering by keys is switched on, which is separate from which keys are chosen.
        bool on;
        platform::SteerKeyChoice keys;
        bool mute;
    };
    // Dereferences the result at once, so the names in the table must be ones that
    // steer_keys_named knows.
    const auto named = [](const char* names) { return *platform::steer_keys_named(names); };
    // The last --steer-keys decides alone: without a value it goes back to the default keys
    // instead of keeping a,d, and `no` both switches steering off and restores the default keys.
    // The row with Left,Right shows that capitals in a key's name do not matter.
    const SteerCase cases[] = {
        {{}, false, platform::DEFAULT_STEER_KEYS, false},
        {{"--steer-keys"}, true, platform::DEFAULT_STEER_KEYS, false},
        {{"--steer-keys", "a,d"}, true, named("a,d"), false},
        {{"--steer-keys=Left,Right"}, true, named("left,right"), false},
        {{"--steer-keys", "--mute"}, true, platform::DEFAULT_STEER_KEYS, true},
        {{"--steer-keys", "space,enter", "--mute"}, true, named("space,enter"), true},
        {{"--steer-keys", "a,d", "--steer-keys"}, true, platform::DEFAULT_STEER_KEYS, false},
        {{"--steer-keys", "a,d", "--steer-keys", "no"}, false, platform::DEFAULT_STEER_KEYS, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        auto parsed = app::parse_options(c.args);
        ASSERT_TRUE(std::holds_alternative<app::Options>(parsed));
        const auto& options = std::get<app::Options>(parsed);
        EXPECT_EQ(options.controls.steer_keys, c.on);
        EXPECT_TRUE(options.controls.keys == c.keys);
        EXPECT_EQ(options.mute, c.mute);
    }
}

// In the settings file the ghost is yes, no or a recording; the command line
// wins over it, and "--ghost no" turns a setting's ghost off.
TEST(GhostOption, AsASettingIsYesNoOrARecording) {
    struct SettingCase {
        // The text of a whole settings file, which may have several lines; the last row gives the
        // same setting twice.
        const char* line;
        std::vector<std::string> args;
        bool ghost;
        std::optional<std::string> file;
    };
    const SettingCase cases[] = {
        {"ghost = yes\n", {}, true, std::nullopt},
        {"ghost = runs/best.txt\n", {}, true, "runs/best.txt"},
        {"ghost = runs/best.txt\n", {"--ghost", "no"}, false, std::nullopt},
        {"ghost = no\n", {}, false, std::nullopt},
        {"ghost = no\n", {"--ghost", "other.txt"}, true, "other.txt"},
        // --ghost alone races the best kept run, whatever the file says; so
        // does a later "yes".
        {"ghost = runs/best.txt\n", {"--ghost"}, true, std::nullopt},
        {"ghost = runs/best.txt\nghost = yes\n", {}, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // New for each row, so that a ghost set by one row cannot carry over to the next.
        app::Options options;
        std::ostringstream err;
        // The settings are passed as text, and no file has to exist under the name given beside
        // it.
        app::apply_settings(c.line, "vorky.conf", options, err);
        EXPECT_EQ(err.str(), "");
        // The command line over the settings, as the program reads them.
        auto parsed = app::parse_options(c.args, options);
        ASSERT_TRUE(std::holds_alternative<app::Options>(parsed));
        EXPECT_EQ(std::get<app::Options>(parsed).ghost, c.ghost);
        EXPECT_EQ(std::get<app::Options>(parsed).ghost_file, c.file);
    }
}
