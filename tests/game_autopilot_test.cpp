// The autopilot at the mouse: whole games and stages on tracks it has never
// seen, driven by the game's own code.

#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <regex>

#include "support/other_tracks.h"
#include "support/run_headless.h"

namespace {

using vorky_test::InTempDir;

class Autopilot : public InTempDir {};

// All five stages with the 386's pace, the name, the list: every stage has
// 500 points or more and the list holds their sum.
TEST_F(Autopilot, PassesAllFiveStagesAndTheListGetsTheTotal) {
    auto r = run("keys u1\\e\\e\\e\\e\\eAutopilotti\\r\\el\n", {"--autopilot"});
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<int> points;
    std::regex result("^\\|Pisteesi: (\\d+)$");
    for (const std::string& line : r.lines_starting("|Pisteesi: ")) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, result)) << line;
        points.push_back(std::stoi(m[1]));
    }
    ASSERT_EQ(points.size(), 5u) << r.out;
    for (int p : points) EXPECT_GE(p, 500);
    int total = std::accumulate(points.begin(), points.end(), 0);
    EXPECT_EQ(read_file("Lista.lst"), "    Autopilotti" + std::to_string(total) + "\r\n");
}

// Recorded, the driver's game is a game like any other: played back from
// the recording without the driver it comes out the same.
TEST_F(Autopilot, ARecordingOfItsGamePlaysBackTheSame) {
    auto recorded = run("keys u1\\e\\e\\e\\e\\eAutopilotti\\r\\el\n", {"--autopilot", "--record", "game.txt"});
    ASSERT_EQ(recorded.code, 0) << recorded.err;
    const std::string list = read_file("Lista.lst");
    std::filesystem::remove("Lista.lst");
    auto played = run_args({"--headless", "--input", "game.txt"});
    ASSERT_EQ(played.code, 0) << played.err;
    EXPECT_EQ(played.lines_starting("|Pisteesi: "), recorded.lines_starting("|Pisteesi: "));
    EXPECT_EQ(played.lines_starting("|Pisteesi: ").size(), 5u);
    EXPECT_EQ(read_file("Lista.lst"), list);
}

// The input file's mouse lines are not read in a stage: buttons that would
// drive the car into the verge at once change nothing, and neither does a
// missing mouse, since the driver is one.
TEST_F(Autopilot, IgnoresTheInputFilesMouseInAStage) {
    for (const char* mouse : {"mouse 3 0 0 x100000\n", "mouse none\n"}) {
        auto r = run(std::string("keys u1\\e\\e\\e\\e\\eX\\r\\el\n") + mouse, {"--autopilot"});
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.lines_starting("|Pisteesi: ").size(), 5u) << mouse;
    }
}

// Tracks of other shapes and sizes in the same colours, some too narrow for
// a circle: the driver passes 500 on them too.
class OtherTracks : public testing::TestWithParam<int> {};

TEST_P(OtherTracks, PassesFiveHundred) {
    int points = vorky_test::drive_other_track(GetParam());
    std::cout << "track " << vorky_test::OTHER_TRACKS[static_cast<std::size_t>(GetParam())].name << ": " << points
              << " points\n";
    EXPECT_GE(points, 500);
}

INSTANTIATE_TEST_SUITE_P(Autopilot, OtherTracks, testing::Range(0, static_cast<int>(vorky_test::OTHER_TRACKS.size())),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(vorky_test::OTHER_TRACKS[static_cast<std::size_t>(info.param)].name);
                         });

}  // namespace
