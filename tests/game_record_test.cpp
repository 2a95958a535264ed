// Recording a game and playing the recording back: headless, at full speed
// and through the player of recordings.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>
#include <regex>
#include <sstream>

#include "game/vorky.h"
#include "grafiikka/grafiikka.h"
#include "platform/exit.h"
#include "platform/headless/headless_host.h"
#include "platform/record/replay_host.h"
#include "tests/support/run_headless.h"
#include "tests/support/source_file.h"

namespace {

using vorky_test::InTempDir;
using vorky_test::RunResult;

using vorky_test::example;

// The lines that start with start, without it.
std::string lines_starting(const std::string& text, const std::string& start) {
    std::istringstream in(text);
    std::string line, found;
    while (std::getline(in, line))
        if (line.starts_with(start)) found += line.substr(start.size()) + "\n";
    return found;
}

struct Game {
    const char* name;
    std::string input;
    int code;
};

// Ways a game goes and ends: through all stages, a window closed or
// Ctrl-Break in the middle of a stage or of a countdown, a window closed
// at a key wait, no mouse at all.
const Game GAMES[] = {
    {"FiveStages", example("five-stages.txt"), 0},
    {"ClosedInAStage", "keys u3\nmouse 1 1 1 x40\nmouse 2 5 5 x30\nmouse close\nmouse 3 0 0 x9\nkeys \\e\n", 0},
    {"BreakInAStage", "keys u2\nmouse 1 0 0 x600\nmouse 0 0 0 x30\nkeys \\e\nmouse 2 0 0 x50\nmouse break\n", 255},
    {"ClosedInACountdown", "keys u1\nmouse close skip 6\nkeys \\e\n", 0},
    {"ClosedAtTheName", "keys u1\nmouse 1 0 0 x20\nkeys \\eP\xC3\xA4\nclose\n", 0},
    {"NoMouse", "mouse none\nkeys u1\\eAbc\\r\\el\n", 0},
};

class Recording : public InTempDir, public testing::WithParamInterface<Game> {};

TEST_P(Recording, ReplaysToTheSameScreensTonesListAndEnd) {
    RunResult played = run(GetParam().input, {"--record", "game.rec"});
    ASSERT_EQ(played.code, GetParam().code) << played.err;
    const bool saved = exists("Lista.lst");
    const std::string list = saved ? read_file("Lista.lst") : "";
    std::filesystem::remove("Lista.lst");
    const std::string recording = read_file("game.rec");

    RunResult replayed = run_args({"--headless", "--input", "game.rec"});
    EXPECT_EQ(replayed.code, played.code) << replayed.err;
    EXPECT_EQ(replayed.out, played.out) << recording;
    EXPECT_EQ(exists("Lista.lst"), saved);
    if (saved) {
        EXPECT_EQ(read_file("Lista.lst"), list);
    }

    // At full speed, the same frames as often as it is played.
    std::filesystem::remove("Lista.lst");
    RunResult fast = run_args({"--timedemo", "game.rec"});
    RunResult again = run_args({"--timedemo", "game.rec", "--replay-saves"});
    EXPECT_EQ(fast.code, played.code);
    EXPECT_EQ(fast.out, "");
    std::smatch m, n;
    ASSERT_TRUE(std::regex_match(fast.err, m, std::regex(R"((\d+) frames, [0-9.]+ ms, \d+ frames/s\n)"))) << fast.err;
    ASSERT_TRUE(std::regex_match(again.err, n, std::regex(R"((\d+) frames, .*\n)"))) << again.err;
    EXPECT_EQ(m[1], n[1]);
    // Only the second wrote the list.
    EXPECT_EQ(exists("Lista.lst"), saved);

    // The recording tells a reader what each stage scored, as the game did.
    EXPECT_EQ(lines_starting(recording, "# |Pisteesi"), lines_starting(played.out, "|Pisteesi"));
}

INSTANTIATE_TEST_SUITE_P(Games, Recording, testing::ValuesIn(GAMES),
                         [](const auto& info) { return std::string(info.param.name); });

class Replay : public InTempDir {};

TEST_F(Replay, AWindowClosedDuringAStageEndsItAtThatFrame) {
    RunResult r = run("keys u3\nmouse 1 0 0 x99\nmouse close\nkeys \\el\n", {"--record", "game.rec"});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(exists("Lista.lst"));  // as the quit key does
    // The close came in the pause of the hundredth frame.
    RunResult fast = run_args({"--timedemo", "game.rec"});
    EXPECT_TRUE(fast.err.starts_with("100 frames, ")) << fast.err;
    EXPECT_NE(read_file("game.rec").find("mouse 1 0 0 x99\nmouse close\n"), std::string::npos) << read_file("game.rec");
}

TEST_F(Replay, ARecordingThatCannotBeWrittenSaysSoAndTheGameEndsAsUsual) {
    RunResult r = run("keys l\n", {"--record", "/dev/full"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err,
              "vorky: the recording '/dev/full' could not be written in full: No space left on device; it "
              "holds the game up to there, and the game went on\n");
    EXPECT_TRUE(exists("Lista.lst"));
}

TEST_F(Replay, TheTranscriptShowsEveryStagesTitleAndCountdown) {
    RunResult r = run(example("five-stages.txt"));
    for (int k = 1; k <= 5; ++k) {
        auto screens = r.screens_headed("Erikoiskoe " + std::to_string(k) + "!");
        ASSERT_EQ(screens.size(), 1u) << "stage " << k;
        EXPECT_EQ(screens[0],
                  (std::vector<std::string>{"Erikoiskoe " + std::to_string(k) + "!", "", "3..2..1..AJA!!"}));
    }
}

// A game played by the player of recordings in front of a headless host
// that stands for the viewer's window: its script is what the viewer does.
struct ReplayedGame {
    ReplayedGame(const char* viewer, const std::string& recording)
        : window(platform::headless::parse_script(viewer), seen),
          replay(window, platform::headless::parse_script(recording)),
          pc(replay),
          g(pc),
          vorky(pc, g) {}

    std::ostringstream seen;
    platform::headless::HeadlessHost window;
    platform::record::ReplayHost replay;
    platform::Pc pc;
    grafiikka::Grafiikka g;
    game::Vorky vorky;
};

// The player of recordings takes keys, mouse and interrupts from the
// recording alone; the viewer's window only shows, keeps time and ends it.
TEST_F(Replay, TheViewersKeysAndButtonsReachNothingAndClosingEndsItUnsaved) {
    ReplayedGame watched("keys l\nmouse 3 9 9 x99999\n", example("five-stages.txt"));
    EXPECT_EQ(watched.vorky.title_menu(), 0);
    EXPECT_EQ(watched.vorky.SUMMA, 2073);
    EXPECT_EQ(watched.window.keys_left(), 1u);
    EXPECT_EQ(watched.window.mouse_reads(), 0u);
    // Each key read held the screen a while on the window's clock.
    EXPECT_GE(watched.window.now(), 5 * platform::record::ReplayHost::KEY_HOLD_US);

    std::filesystem::remove("Lista.lst");  // the quit key of the first
    ReplayedGame closed("mouse close skip 30\n", example("five-stages.txt"));
    try {
        closed.vorky.title_menu();
        FAIL() << "the viewer's close did not end the replay";
    } catch (const platform::ProgramExit& exit) {
        EXPECT_EQ(exit.code, 0);
    }
    EXPECT_FALSE(exists("Lista.lst"));
}

// The rows that follow the line start, up to the first that is not a row;
// in a recording without their "# ".
std::vector<std::string> rows_after(const std::string& text, const std::string& start) {
    std::istringstream in(text);
    std::string line;
    std::vector<std::string> rows;
    bool found = false;
    while (std::getline(in, line)) {
        if (found) {
            if (line.starts_with("# |")) line = line.substr(2);
            if (!line.starts_with("|")) break;
            rows.push_back(line);
        } else {
            found = line.starts_with(start);
        }
    }
    return rows;
}

// The game the window test recorded, kept as it was: it plays as it did in
// the window, with the points and the final screen noted in it then.
TEST_F(Replay, TheGameRecordedInTheWindowPlaysAsItDidThere) {
    const std::string recording = example("window-game.txt");
    ASSERT_FALSE(recording.empty());
    RunResult r = run(recording);
    EXPECT_EQ(r.code, 0) << r.err;
    // Each stage's result screen, the first after its end tone.
    std::string replayed;
    bool armed = false;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("tone ")) armed = true;
        if (armed && line.starts_with("|Pisteesi")) {
            replayed += line.substr(std::string("|Pisteesi").size()) + "\n";
            armed = false;
        }
    }
    EXPECT_EQ(replayed, lines_starting(recording, "# |Pisteesi"));
    EXPECT_EQ(rows_after(r.out, "final screen "), rows_after(recording, "# final screen:"));
    EXPECT_FALSE(rows_after(recording, "# final screen:").empty());
    EXPECT_NE(read_file("Lista.lst").find("P\x84ivi"), std::string::npos);
}

}  // namespace

// A recording aimed at a file the game needs is refused before anything is
// written: the list (whose save would replace the recording, after the
// recording replaced the list), a link to it, and the file standard input
// reads.
struct Refusal {
    const char* what;
    std::vector<std::string> args;
    const char* stdin_file;  // or nullptr
    const char* message;
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.what; }

class RecordRefusal : public InTempDir, public testing::WithParamInterface<Refusal> {};

TEST_P(RecordRefusal, SaysSoInOneLineAndTouchesNothing) {
    const std::string list = "         Vanha33\r\n";
    std::filesystem::create_directory("d");
    for (const char* name : {"Lista.lst", "d/Lista.lst"}) std::ofstream(name, std::ios::binary) << list;
    std::filesystem::create_symlink("Lista.lst", "link.rec");
    std::filesystem::create_directory("Lista.runs");
    std::ofstream("game.txt", std::ios::binary) << "keys l\n";
    int saved_stdin = -1;
    if (GetParam().stdin_file != nullptr) {
        saved_stdin = ::dup(0);
        const int fd = ::open(GetParam().stdin_file, O_RDONLY);
        ASSERT_GE(fd, 0);
        ::dup2(fd, 0);
        ::close(fd);
    }
    RunResult r = run_args(GetParam().args);
    if (saved_stdin >= 0) {
        ::dup2(saved_stdin, 0);
        ::close(saved_stdin);
    }
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, GetParam().message);
    EXPECT_EQ(read_file("Lista.lst"), list);
    EXPECT_EQ(read_file("d/Lista.lst"), list);
    EXPECT_EQ(read_file("game.txt"), "keys l\n");
}

INSTANTIATE_TEST_SUITE_P(
    Files, RecordRefusal,
    testing::Values(Refusal{"TheList",
                            {"--headless", "--input", "game.txt", "--record", "Lista.lst"},
                            nullptr,
                            "vorky: --record 'Lista.lst' would overwrite the list file\n"},
                    Refusal{"ALinkToTheList",
                            {"--headless", "--input", "game.txt", "--record", "link.rec"},
                            nullptr,
                            "vorky: --record 'link.rec' would overwrite the list file\n"},
                    Refusal{"TheListInDir",
                            {"--headless", "--input", "game.txt", "--dir", "d", "--record", "./d/../d/Lista.lst"},
                            nullptr,
                            "vorky: --record './d/../d/Lista.lst' would overwrite the list file\n"},
                    Refusal{"AKeptRun",
                            {"--headless", "--input", "game.txt", "--record", "Lista.runs/run_1_41_0.txt"},
                            nullptr,
                            "vorky: --record 'Lista.runs/run_1_41_0.txt' would overwrite the kept runs\n"},
                    Refusal{"APracticeBest",
                            {"--headless", "--input", "game.txt", "--record", "Lista.practice/stage-1.txt"},
                            nullptr,
                            "vorky: --record 'Lista.practice/stage-1.txt' would overwrite the practice's bests\n"},
                    Refusal{"StandardInput",
                            {"--headless", "--input", "-", "--record", "game.txt"},
                            "game.txt",
                            "vorky: --record 'game.txt' would overwrite the file standard input reads\n"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Replay, ARecordingNamedAsTheListOfAnotherFolderIsAllowed) {
    std::filesystem::create_directory("d");
    RunResult r = run("keys l\n", {"--dir", "d", "--record", "Lista.lst"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(read_file("Lista.lst").find("keys l"), std::string::npos);
}

// However the program ends, its recording holds one final screen.
class RecordingEnd : public InTempDir, public testing::WithParamInterface<const char*> {};

TEST_P(RecordingEnd, HoldsOneFinalScreen) {
    RunResult r = run(GetParam(), {"--record", "game.rec"});
    ASSERT_NE(r.code, 2) << r.err;
    const std::string recording = read_file("game.rec");
    std::size_t finals = 0;
    for (std::size_t at = 0; (at = recording.find("# final screen:", at)) != std::string::npos; ++at) ++finals;
    EXPECT_EQ(finals, 1u) << recording;
}

INSTANTIATE_TEST_SUITE_P(Endings, RecordingEnd,
                         testing::Values("keys l\n", "keys t\nbreak\n",
                                         "keys u1\nmouse 1 0 0 x20\nmouse break\nkeys \\e\n", "close\n", "keys t\n"),
                         [](const auto& info) { return std::to_string(info.index); });
