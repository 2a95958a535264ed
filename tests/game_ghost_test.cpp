// The ghost from a recording: its path in each stage is the path the car
// drove there, and racing it changes nothing of the game (its transcript,
// its points, its pictures).

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

#include "app/ghost.h"
#include "game/rules.h"
#include "game/texts.h"
#include "game/vorky.h"
#include "grafiikka/grafiikka.h"
#include "platform/exit.h"
#include "platform/headless/headless_host.h"
#include "platform/host_wrapper.h"
#include "platform/language.h"
#include "platform/pc.h"
#include "platform/record/ghost_recorder.h"
#include "tests/support/run_headless.h"
#include "tests/support/source_file.h"

namespace {

using platform::GhostPoint;
using vorky_test::InTempDir;

using vorky_test::example;
using vorky_test::example_path;

// The car as the host is shown it: its pixel at each pause of each entry
// into graphics mode, whether the pixel tested at the end was the verge,
// and where the headless host's ghost stood at each of those pauses.
class CarTrail : public platform::HostWrapper {
public:
    explicit CarTrail(platform::headless::HeadlessHost& host) : HostWrapper(host), host_(host) {}

    void show(const platform::Frame& frame, platform::ShowReason reason) override {
        inner().show(frame, reason);
        if (frame.graphics == nullptr) return;
        const platform::Surface& s = *frame.graphics;
        if (s.entries() != entry_) {
            entry_ = s.entries();
            stages.emplace_back();
            ghost.emplace_back();
        }
        if (reason == platform::ShowReason::CloseGraph) {
            // Stages 1 to 4 test the car's pixel, stage 5 the one down and
            // to the right of it.
            const int d = stages.size() == 5 ? 1 : 0;
            on_verge.push_back(game::on_verge(s, s.GETX() + d, s.GETY() + d));
            end.push_back({static_cast<std::int16_t>(s.GETX()), static_cast<std::int16_t>(s.GETY())});
        }
        if (reason == platform::ShowReason::Delay) {
            stages.back().push_back({static_cast<std::int16_t>(s.GETX()), static_cast<std::int16_t>(s.GETY())});
            ghost.back().push_back(host_.ghost().place());
        }
    }

    std::vector<std::vector<GhostPoint>> stages;
    std::vector<std::vector<std::optional<platform::GhostPlace>>> ghost;
    std::vector<bool> on_verge;
    std::vector<GhostPoint> end;

private:
    platform::headless::HeadlessHost& host_;
    unsigned entry_ = 0;
};

// Plays a recording headless with a ghost from the given paths, the screens
// in the given language.
struct Played {
    std::vector<std::vector<GhostPoint>> stages;
    std::vector<std::vector<std::optional<platform::GhostPlace>>> ghost;
    std::vector<int> points;
    std::vector<bool> on_verge;
    std::vector<GhostPoint> end;
};

Played play(const std::string& recording, platform::GhostSource* source,
            platform::Language language = platform::Language::Finnish) {
    std::ostringstream transcript;
    platform::headless::HeadlessHost host(platform::headless::parse_script(recording), transcript,
                                          {1000, std::nullopt, source});
    CarTrail trail(host);
    {
        platform::Pc pc(trail, 1000);
        grafiikka::Grafiikka unit(pc);
        game::Vorky vorky(pc, unit);
        vorky.language = language;
        try {
            vorky.title_menu();
        } catch (const platform::ProgramExit&) {
        }
    }
    Played played{std::move(trail.stages), std::move(trail.ghost), {}, trail.on_verge, trail.end};
    const std::string text = transcript.str();
    const std::regex points("\\|" + std::string(platform::in(game::POINTS, language)) + "([0-9]+)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), points); it != std::sregex_iterator(); ++it)
        played.points.push_back(std::stoi((*it)[1]));
    return played;
}

TEST(GhostPaths, EachStagesPathIsWhereTheCarWasAtEachFrameEndingOnTheVerge) {
    const std::string recording = example("five-stages.txt");
    const platform::GhostPaths paths = app::ghost_paths(platform::headless::parse_script(recording));
    const Played played = play(recording, nullptr);
    ASSERT_EQ(played.stages.size(), 5u);
    ASSERT_EQ(played.points.size(), 5u);
    for (int stage = 1; stage <= 5; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        const auto& path = paths[static_cast<std::size_t>(stage - 1)];
        ASSERT_TRUE(path.has_value());
        EXPECT_EQ(path->points, played.stages[static_cast<std::size_t>(stage - 1)]);
        // A pause for each frame driven, and the end tone's.
        EXPECT_EQ(path->points.size(),
                  static_cast<std::size_t>(played.points[static_cast<std::size_t>(stage - 1)]) + 1);
        // The last is where the stage ended, on the verge.
        EXPECT_EQ(path->points.back(), played.end[static_cast<std::size_t>(stage - 1)]);
        EXPECT_TRUE(played.on_verge[static_cast<std::size_t>(stage - 1)]);
    }
}

TEST(GhostPaths, ACarHeldCirclingForEverIsCutAndThePlayEnds) {
    const platform::GhostPaths paths =
        app::ghost_paths(platform::headless::parse_script("keys u1\nmouse 1 0 0 x4000000000\n"));
    ASSERT_TRUE(paths[0].has_value());
    EXPECT_EQ(paths[0]->points.size(), platform::record::GhostRecorder::MAX_POINTS);
}

// Racing the run it plays, the ghost stands on the car at every frame, and
// is ended only at the end tone, where the run's car met the verge.
void expect_ghost_on_car(const Played& played) {
    ASSERT_EQ(played.stages.size(), 5u);
    ASSERT_EQ(played.points.size(), 5u);
    for (std::size_t stage = 0; stage < 5; ++stage) {
        const auto& car = played.stages[stage];
        const auto& ghost = played.ghost[stage];
        ASSERT_EQ(car.size(), ghost.size());
        for (std::size_t k = 0; k < car.size(); ++k) {
            ASSERT_TRUE(ghost[k].has_value()) << "stage " << stage + 1 << " frame " << k;
            EXPECT_EQ(ghost[k]->at, car[k]) << "stage " << stage + 1 << " frame " << k;
            EXPECT_EQ(ghost[k]->ended, k + 1 == car.size()) << "stage " << stage + 1 << " frame " << k;
        }
    }
}

TEST(GhostRace, RacingItsOwnRecordingTheGhostStandsOnTheCarEveryFrameInEveryLanguage) {
    const std::string recording = example("five-stages.txt");
    for (const auto& [language, code, name] : platform::LANGUAGE_NAMES) {
        SCOPED_TRACE(name);
        platform::FixedGhostSource source(app::ghost_paths(platform::headless::parse_script(recording)));
        expect_ghost_on_car(play(recording, &source, language));
    }
}

TEST(GhostRace, AShorterRunsGhostStaysEndedWhereItsStageEnded) {
    // The window's recorded game: its ghost over the five-stage game.
    platform::FixedGhostSource source(app::ghost_paths(platform::headless::parse_script(example("window-game.txt"))));
    const platform::GhostPaths paths = app::ghost_paths(platform::headless::parse_script(example("window-game.txt")));
    const Played played = play(example("five-stages.txt"), &source);
    for (std::size_t stage = 0; stage < 5; ++stage) {
        const auto& path = paths[stage];
        for (std::size_t k = 0; k < played.ghost[stage].size(); ++k) {
            const auto& at = played.ghost[stage][k];
            if (!path) {
                EXPECT_FALSE(at.has_value());
                continue;
            }
            ASSERT_TRUE(at.has_value());
            const std::size_t i = std::min(k, path->points.size() - 1);
            EXPECT_EQ(at->at, path->points[i]);
            EXPECT_EQ(at->ended, k + 1 >= path->points.size());
        }
    }
}

class GhostRun : public InTempDir {};

// The game as it plays with no ghost and with one: the same transcript, the
// same pictures of the surface, the same list.
TEST_F(GhostRun, TheTranscriptPicturesAndListAreTheSameWithAGhost) {
    const std::string game = example("five-stages.txt");
    const auto plain = run(game, {"--png", "plain"});
    ASSERT_EQ(plain.code, 0) << plain.err;
    const std::string plain_list = read_file("Lista.lst");
    for (const char* ghost : {"five-stages.txt", "window-game.txt"}) {
        SCOPED_TRACE(ghost);
        std::filesystem::remove("Lista.lst");
        const auto raced = run(game, {"--png", "raced", "--ghost", example_path(ghost)});
        EXPECT_EQ(raced.code, 0);
        EXPECT_EQ(raced.err, "");
        EXPECT_EQ(std::regex_replace(raced.out, std::regex("raced-"), "plain-"), plain.out);
        EXPECT_EQ(read_file("Lista.lst"), plain_list);
        EXPECT_EQ(same_pictures("plain", "raced"), 10);
    }
}

TEST_F(GhostRun, TheAutopilotDrivesTheSameWithAGhost) {
    // It sees the game's picture, which has no ghost in it.
    const std::string game = "keys u1\nkeys \\e\nkeys \\e\nkeys \\e\nkeys \\e\nkeys \\e\nkeys Ai\\r\\el\n";
    const auto plain = run(game, {"--autopilot"});
    std::filesystem::remove("Lista.lst");
    const auto raced = run(game, {"--autopilot", "--ghost", example_path("window-game.txt")});
    EXPECT_EQ(raced.code, plain.code);
    EXPECT_EQ(raced.out, plain.out);
    EXPECT_NE(plain.out.find("Pisteesi: "), std::string::npos);
}

struct BadGhost {
    const char* name;
    std::string file_text;  // empty: no file at all
    int code;
    const char* says;
};

TEST_F(GhostRun, AGhostThatCannotBeRacedIsOneLine) {
    const BadGhost cases[] = {
        {"Missing", "", 2, "vorky: cannot read input file 'ghost.txt'\n"},
        {"Malformed", "keys u1\nmouse 1 0 0 x0\n", 2, "vorky: ghost.txt:2: bad repeat count"},
        {"NoStage", "keys tl\n", 2, "vorky: 'ghost.txt' is no recording of a game: it drives no stage to race\n"},
        {"NoGraphics", "graphics fail\nkeys u1\\e\n", 2, "is no recording of a game"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove("ghost.txt");
        if (!c.file_text.empty()) std::ofstream("ghost.txt", std::ios::binary) << c.file_text;
        const auto result = run("keys l\n", {"--ghost", "ghost.txt"});
        EXPECT_EQ(result.code, c.code);
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_EQ(result.out, "");  // nothing was played
    }
}

TEST_F(GhostRun, WithNoRunToRaceTheGameGoesOnAsUsual) {
    const auto plain = run(example("five-stages.txt"));
    std::filesystem::remove("Lista.lst");
    const auto raced = run(example("five-stages.txt"), {"--ghost"});
    EXPECT_EQ(raced.code, 0);
    EXPECT_EQ(
        raced.err,
        "vorky: no kept run to race yet: the first game on the list keeps one (or race a recording, --ghost FILE)\n");
    EXPECT_EQ(raced.out, plain.out);
}

TEST_F(GhostRun, WithoutAFileTheGhostIsTheBestKeptRun) {
    const std::string game = example("five-stages.txt");
    ASSERT_EQ(run(game).code, 0);  // its run is kept with its entry
    app::ListFileRuns kept("Lista.lst");
    ASSERT_EQ(kept.runs().size(), 1u);
    app::KeptRunGhost ghost(kept);
    const platform::GhostPaths driven = app::ghost_paths(platform::headless::parse_script(game));
    for (int stage = 1; stage <= 5; ++stage)
        EXPECT_EQ(ghost.path(stage), driven[static_cast<std::size_t>(stage - 1)]) << "stage " << stage;
    // The program races it: no line, the game as ever.
    const auto raced = run(game, {"--ghost"});
    EXPECT_EQ(raced.code, 0);
    EXPECT_EQ(raced.err, "");
}

TEST_F(GhostRun, TheRecordingIsNeverWrittenOverTheGhost) {
    const std::string recording = example("five-stages.txt");
    std::ofstream("ghost.txt", std::ios::binary) << recording;
    const auto result = run("keys l\n", {"--ghost", "ghost.txt", "--record", "ghost.txt"});
    EXPECT_EQ(result.code, 2);
    EXPECT_EQ(read_file("ghost.txt"), recording);
}

}  // namespace

namespace {

// Kept runs, best first: the first reaches stage 1 only, the second stage 2.
class TwoRuns : public app::KeptRuns {
public:
    std::vector<platform::headless::Script> runs() override {
        ++asked;
        return {platform::headless::parse_script("keys u1\nmouse 2 0 0 x3\n"),
                platform::headless::parse_script(example("five-stages.txt"))};
    }
    int asked = 0;
};

TEST(KeptRunGhost, EachStageComesFromTheBestRunThatReachedIt) {
    TwoRuns runs;
    app::KeptRunGhost ghost(runs);
    const platform::GhostPaths best = app::ghost_paths(platform::headless::parse_script("keys u1\nmouse 2 0 0 x3\n"));
    const platform::GhostPaths second = app::ghost_paths(platform::headless::parse_script(example("five-stages.txt")));
    ASSERT_TRUE(best[0].has_value());
    ASSERT_FALSE(best[1].has_value());
    EXPECT_EQ(ghost.path(1), best[0]);
    EXPECT_EQ(ghost.path(2), second[1]);
    EXPECT_EQ(ghost.path(5), second[4]);
    EXPECT_EQ(ghost.path(6), std::nullopt);
    // Asked anew at each stage: a run kept since then races from the next one.
    EXPECT_EQ(runs.asked, 3);
}

}  // namespace
