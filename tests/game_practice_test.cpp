// Practice: one stage alone, as in a game, and the question after it;
// the list and its kept runs left byte for byte as they were, the best
// drive of the stage kept beside them, replayed and raced. And the splits
// at each result against the bests of a list with known runs.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/ghost.h"
#include "app/play.h"
#include "app/practice.h"
#include "app/splits.h"
#include "platform/headless/headless_host.h"
#include "tests/support/run_headless.h"
#include "tests/support/source_file.h"

namespace {

namespace fs = std::filesystem;
using vorky_test::example;

// Stage 1 of the example, 27 circles and then east: 511 points. Thirty
// circles make 565.
const std::string KUSKI = example("five-stages.txt");  // 511 504 507 503 48, 2073
const std::string TOINEN =
    "keys u1\nmouse 1 0 0 x540\nmouse 0 0 0 x25\nkeys \\e\nmouse 2 0 0 x10\nkeys \\e\n"
    "keys Toinen\\r\\el\n";  // 565 10, 575

// Stage 3 of the example drives 26 circles and east, 507 points; two more
// circles make 543.
std::string stage3(int circles) {
    return "mouse 2 0 0 x" + std::to_string(18 * circles) + "\nmouse 0 0 0 x39\nkeys \\e\n";
}

// The pause after the countdown's first step: from one 262 Hz tone's start
// to the next's, less the tone.
int countdown_pause(const vorky_test::RunResult& r) {
    const auto tones = r.lines_starting("tone 262");
    if (tones.size() < 2) return -1;
    const auto start = [](const std::string& line) { return std::stoi(line.substr(line.find("t=") + 2)); };
    return start(tones[1]) - start(tones[0]) - 4000;
}

class Practice : public vorky_test::InTempDir {
protected:
    // Lista.lst and every file of Lista.runs/, by name.
    std::map<std::string, std::string> list_and_runs() {
        std::map<std::string, std::string> files{{"Lista.lst", read_file("Lista.lst")}};
        for (const auto& entry : fs::directory_iterator("Lista.runs"))
            files[entry.path().string()] = read_file(entry.path().string());
        return files;
    }
    void play_the_list() {
        ASSERT_EQ(run(KUSKI).code, 0);
        ASSERT_EQ(run(TOINEN).code, 0);
        ASSERT_EQ(fs::exists("Lista.runs") ? std::distance(fs::directory_iterator("Lista.runs"), {}) : 0, 2);
    }
};

TEST_F(Practice, DrivesTheStageAloneAsInAGameAndAsksAgain) {
    const vorky_test::RunResult r =
        run("keys 2\n" + stage3(28) + "keys u\n" + stage3(1) + "keys xl\n", {"--practice", "3", "--lang", "en"});
    ASSERT_EQ(r.code, 0) << r.err;
    // The processor question, then the stage's title and countdown, its
    // result, and the question; twice; nothing of the title menu or the list.
    const auto screens = r.screens();
    ASSERT_EQ(screens.size(), 9u);  // and the final screen, the question as L left it
    EXPECT_EQ(screens[0][2], "How powerful is your processor?");
    EXPECT_EQ(screens[1][0], "Special stage 3!");
    EXPECT_EQ(screens[2][0], "Your points: 543");
    EXPECT_EQ(screens[2][2], "Good! You're through! Press ESC.");
    EXPECT_EQ(screens[3],
              (std::vector<std::string>{"", "", "Drive it again?", "", "   U  once more", "   L  leave", ""}));
    EXPECT_EQ(screens[5][0], "Your points: 57");
    EXPECT_EQ(screens[5][2], "Good! Almost a qualifying time!");
    // An X is no answer: the question again, then L.
    EXPECT_EQ(screens[6][2], "Drive it again?");
    EXPECT_EQ(screens[7][2], "Drive it again?");
    EXPECT_FALSE(exists("Lista.lst"));
    EXPECT_FALSE(exists("Lista.runs"));
    // The countdown's pauses are the 486's: 600 units after each step's tone.
    EXPECT_EQ(countdown_pause(r), 600);
}

TEST_F(Practice, WithItsProcessorClassAsksNone) {
    const vorky_test::RunResult r = run(stage3(26) + "keys l\n", {"--practice", "3", "--processor", "3"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.screens().front().front(), "Erikoiskoe 3!");
    EXPECT_EQ(r.screens()[1].front(), "Pisteesi: 507");
}

TEST_F(Practice, LeavesTheListAndItsRunsAsTheyWereAndKeepsItsBest) {
    play_the_list();
    const auto before = list_and_runs();
    const fs::path best = fs::path("Lista.practice") / "stage-3.txt";
    ASSERT_EQ(run(stage3(28) + "keys l\n", {"--practice", "3", "--processor", "1"}).code, 0);
    EXPECT_EQ(list_and_runs(), before);
    ASSERT_TRUE(exists(best.string()));
    const std::string kept = read_file(best.string());
    EXPECT_NE(kept.find("\nprocessor 1\n"), std::string::npos) << kept;
    // A worse drive keeps the best; a better one takes its place. A window
    // closed in the middle of a stage, too, leaves the list alone.
    ASSERT_EQ(run(stage3(27) + "keys l\n", {"--practice", "3", "--processor", "2"}).code, 0);
    EXPECT_EQ(read_file(best.string()), kept);
    ASSERT_EQ(run(stage3(30) + "keys u\nmouse 2 0 0 x5\nmouse close\n", {"--practice", "3", "--processor", "2"}).code,
              0);
    EXPECT_NE(read_file(best.string()), kept);
    EXPECT_EQ(list_and_runs(), before);

    // The best replays to its points, at its own class, asking nothing, and
    // ends quietly at the question after it.
    const vorky_test::RunResult replayed = run_args({"--practice", "3", "--headless", "--input", best.string()});
    EXPECT_EQ(replayed.code, 0) << replayed.err;
    EXPECT_EQ(replayed.screens()[1].front(), "Pisteesi: 579");
    EXPECT_EQ(countdown_pause(replayed), 600);
    app::PracticeBests bests(fs::path("Lista.lst"));
    EXPECT_EQ(bests.points(3), 579);
    EXPECT_EQ(bests.points(2), std::nullopt);
    // And it is raced as the ghost: a path for stage 3 alone.
    const auto paths = app::first_game(*bests.recording(3), 3).paths;
    EXPECT_FALSE(paths[0] || paths[1] || paths[3] || paths[4]);
    ASSERT_TRUE(paths[2]);
    EXPECT_EQ(paths[2]->points.size(), 580u);  // a point a frame, and the end tone's
    EXPECT_EQ(list_and_runs(), before);
}

// A practice written down with --record plays again with --practice N
// alone, the class asked or given beforehand: the recording says the class
// the question was not asked for.
TEST_F(Practice, ARecordedPracticeReplaysAsItWasDriven) {
    struct Case {
        std::string input;
        std::vector<std::string> options;
    };
    const std::vector<Case> cases{
        {"keys 2\n" + stage3(28) + "keys u\n" + stage3(1) + "keys l\n", {}},
        {stage3(28) + "keys u\n" + stage3(1) + "keys l\n", {"--processor", "2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.empty() ? "asked" : "given");
        std::vector<std::string> options{"--practice", "3", "--record", "practice.txt"};
        options.insert(options.end(), c.options.begin(), c.options.end());
        const vorky_test::RunResult played = run(c.input, options);
        ASSERT_EQ(played.code, 0) << played.err;
        const vorky_test::RunResult replayed = run_args({"--practice", "3", "--headless", "--input", "practice.txt"});
        EXPECT_EQ(replayed.code, 0) << replayed.err;
        EXPECT_EQ(replayed.screens(), played.screens());
        EXPECT_EQ(countdown_pause(replayed), 600);
    }
}

TEST_F(Practice, ABestThatCannotBeReadIsNoBest) {
    fs::create_directory("Lista.practice");
    {
        std::ofstream("Lista.practice/stage-3.txt") << "format 2\nbogus line\n";
        std::ofstream("Lista.practice/stage-4.txt") << "keys l\n";  // drives nothing
    }
    app::PracticeBests bests(fs::path("Lista.lst"));
    EXPECT_EQ(bests.points(3), std::nullopt);
    EXPECT_EQ(bests.points(4), std::nullopt);
    ASSERT_EQ(run(stage3(26) + "keys l\n", {"--practice", "3", "--processor", "1"}).code, 0);
    EXPECT_EQ(app::PracticeBests(fs::path("Lista.lst")).points(3), 507);
}

TEST_F(Practice, TheBestsOfAListWithKnownRunsAndThePractice) {
    play_the_list();
    ASSERT_EQ(run(stage3(28) + "keys l\n", {"--practice", "3", "--processor", "1"}).code, 0);
    scores::Lista list;
    scores::load_list(list, "Lista.lst");
    app::PracticeBests practice(fs::path("Lista.lst"));
    const app::Bests kept = app::bests_of(list, scores::load_kept_runs(list, "Lista.lst"));
    using P = std::optional<std::int16_t>;
    EXPECT_EQ(kept.stage, (std::array<P, 5>{565, 504, 507, 503, 48}));
    // The best run is Kuski's, entry 1.
    EXPECT_EQ(kept.total, (std::array<P, 5>{511, 1015, 1522, 2025, 2073}));
    const app::Bests both = app::with_practice(kept, practice);
    EXPECT_EQ(both.stage, (std::array<P, 5>{565, 504, 543, 503, 48}));
    EXPECT_EQ(both.total, kept.total);
}

TEST(Splits, ThePointsBesideTheBestsAndTheDifference) {
    app::Bests bests;
    bests.stage = {565, 504, std::nullopt, 503, 48};
    bests.total = {511, 1015, std::nullopt, 2025, 2073};
    const struct {
        int stage;
        std::int16_t points;
        std::optional<std::int16_t> total;
        platform::Language language;
        std::vector<std::string> lines;
    } cases[] = {
        {1,
         511,
         511,
         platform::Language::English,
         {"Stage 1    511  best   565    -54",
          "Total      511  best   511     \xF1"
          "0"}},
        {2,
         600,
         1111,
         platform::Language::English,
         {"Stage 2    600  best   504    +96", "Total     1111  best  1015    +96"}},
        // No best yet: the points alone.
        {3, 507, 1618, platform::Language::English, {"Stage 3    507  best     -", "Total     1618  best     -"}},
        // Practice: no total.
        {5,
         48,
         std::nullopt,
         platform::Language::English,
         {"Stage 5     48  best    48     \xF1"
          "0"}},
        {4, 32767, std::nullopt, platform::Language::English, {"Stage 4  32767  best   503 +32264"}},
        {1,
         0,
         0,
         platform::Language::Finnish,
         {"Erikoiskoe 1      0  paras   565   -565", "Yhteens\x84          0  paras   511   -511"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::split_lines(c.stage, c.points, c.total, bests, c.language), c.lines)
            << c.stage << " " << c.points;
    EXPECT_TRUE(app::split_lines(0, 10, 10, bests, platform::Language::English).empty());
}

class GameSplits : public Practice {};

TEST_F(GameSplits, EachResultTellsTheHostItsSplitsAndAReplayNone) {
    play_the_list();
    std::ostringstream out;
    platform::StringOut err;
    app::Options options;
    options.language = platform::Language::English;
    platform::headless::HeadlessHost host(platform::headless::parse_script(TOINEN), out);
    ASSERT_EQ(app::play_wrapped(host, options, nullptr, err), 0) << err.str();
    ASSERT_EQ(host.splits().size(), 2u);
    EXPECT_EQ(host.splits()[0], (std::vector<std::string>{"Stage 1    565  best   565     \xF1"
                                                          "0",
                                                          "Total      565  best   511    +54"}));
    EXPECT_EQ(host.splits()[1],
              (std::vector<std::string>{"Stage 2     10  best   504   -494", "Total      575  best  1015   -440"}));
    // Nothing of it is in the transcript, which is the game's.
    EXPECT_EQ(out.str().find("best"), std::string::npos);

    platform::headless::HeadlessHost replayed(platform::headless::parse_script(""), out);
    ASSERT_EQ(app::play_replay(replayed, platform::headless::parse_script(TOINEN), options, nullptr, err), 0);
    EXPECT_TRUE(replayed.splits().empty());
}

}  // namespace
