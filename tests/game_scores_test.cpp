// The high-score list through the whole program: a qualifying game asks the
// name, the quit key writes the file, and the next start shows the same list.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "tests/support/list_entries.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/run_headless.h"

namespace fs = std::filesystem;
using vorky_test::line;
using vorky_test::RunResult;

namespace {

// One game that ends in stage 1 with the car driving straight off the track,
// then Esc on the stage result.
constexpr const char* ONE_GAME = "keys u1\nkeys \\e\n";

class ProgramScores : public vorky_test::InTempDir {
protected:
    static std::vector<std::vector<std::string>> lists(const RunResult& r) {
        return r.screens_headed("Kymmenen Parasta Kuskia:");
    }
    std::string file_bytes() { return read_file("Lista.lst"); }
};

TEST_F(ProgramScores, QualifyingGameIsSavedAndShownAtTheNextStart) {
    const RunResult first = run(std::string(ONE_GAME) + "keys Matti\\r\nkeys \\e\nkeys l\n");
    ASSERT_EQ(first.code, 0) << first.err;
    const auto shown = lists(first);
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_GE(shown[0].size(), 3u);
    const std::string row = shown[0][2];
    ASSERT_TRUE(row.starts_with("1            Matti  ")) << row;
    const int points = std::stoi(row.substr(20));

    const std::string bytes = file_bytes();
    EXPECT_EQ(bytes, line("Matti", points));

    const RunResult second = run("keys t\\e\nkeys l\n");
    ASSERT_EQ(second.code, 0) << second.err;
    ASSERT_EQ(lists(second).size(), 1u);
    EXPECT_EQ(lists(second)[0], shown[0]);
    EXPECT_EQ(file_bytes(), bytes) << "saved back as it was read";
}

TEST_F(ProgramScores, FullListOfBetterTotalsAsksNoName) {
    std::string bytes;
    for (int i = 1; i <= 10; ++i) bytes += line("Kuski" + std::to_string(i), 30000);
    std::ofstream("Lista.lst", std::ios::binary) << bytes;

    // Were a name asked, its line input would take these keys and the input
    // would run out before the quit key.
    const RunResult r = run(std::string(ONE_GAME) + "keys \\e\nkeys l\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.find("Anna nimesi"), std::string::npos);
    EXPECT_EQ(file_bytes(), bytes);
}

TEST_F(ProgramScores, QuitWithNoGameWritesWhatWasRead) {
    const RunResult none = run("keys l\n");
    EXPECT_EQ(none.code, 0) << none.err;
    ASSERT_TRUE(fs::is_regular_file("Lista.lst"));
    EXPECT_EQ(file_bytes(), "") << "no file at start: quitting leaves an empty one";

    // An LF-only file with an empty last line and more than ten entries comes
    // back in the program's own format, ten entries.
    std::string lf;
    for (int i = 1; i <= 11; ++i) lf += "Kuski" + std::to_string(i) + "\n" + std::to_string(100 - i) + "\n";
    std::ofstream("Lista.lst", std::ios::binary) << lf;
    ASSERT_EQ(run("keys l\n").code, 0);
    std::string expected;
    for (int i = 1; i <= 10; ++i) expected += line("Kuski" + std::to_string(i), 100 - i);
    EXPECT_EQ(file_bytes(), expected);
}

TEST_F(ProgramScores, RunThatDoesNotQuitLeavesTheFile) {
    const std::string bytes = line("Liisa", 400);
    std::ofstream("Lista.lst", std::ios::binary) << bytes;
    const RunResult r = run(std::string(ONE_GAME) + "keys Matti\\r\n");  // input ends on the list screen
    EXPECT_NE(r.code, 0);
    EXPECT_EQ(file_bytes(), bytes);
}

// The game ends as usual, but a script or a launcher can tell: exit code 73,
// in the transcript too.
class FailedSave : public ProgramScores, public testing::WithParamInterface<const char*> {};

TEST_P(FailedSave, EndsWithExitCode73AndSaysWhy) {
    fs::create_directory("Lista.lst");
    std::ofstream("Lista.lst/inside") << "x";
    const RunResult r = run(std::string("keys t\\e\n") + GetParam() + "\n");
    EXPECT_EQ(r.code, 73);
    EXPECT_EQ(r.lines_starting("exit "), std::vector<std::string>{"exit 73"});
    EXPECT_NE(r.err.find("vorky: could not save Lista.lst: "), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_directory("Lista.lst"));
    EXPECT_TRUE(fs::exists("Lista.lst/inside"));
}

INSTANTIATE_TEST_SUITE_P(Endings, FailedSave, testing::Values("keys l", "close", "mouse close"),
                         [](const auto& info) { return std::to_string(info.index); });

// A list file we may not read: shown empty, and neither the quit key nor a
// closed window replaces it with the short list of this run.
class UnreadableList : public ProgramScores, public testing::WithParamInterface<const char*> {};

TEST_P(UnreadableList, IsShownEmptyAndLeftAsItWas) {
    const std::string bytes = line("Liisa", 400) + line("Pekka", 300);
    std::ofstream("Lista.lst", std::ios::binary) << bytes;
    ASSERT_EQ(chmod("Lista.lst", 0222), 0);  // we may write it, not read it
    ASSERT_EQ(chmod(".", 0777), 0);
    const std::string script = std::string("keys t\\e\n") + GetParam() + "\n";
    const int code = vorky_test::as_ordinary_user([&] {
        const RunResult r = run(script);
        std::ofstream("err.txt") << r.err;
        const auto shown = lists(r);
        std::ofstream("shown.txt") << (shown.size() == 1 ? shown[0].size() : 0);
        return r.code;
    });
    EXPECT_EQ(code, 73) << "the list of this run was not saved";
    ASSERT_EQ(chmod("Lista.lst", 0644), 0);
    EXPECT_EQ(file_bytes(), bytes);
    EXPECT_EQ(read_file("shown.txt"), "5") << "the heading, two empty lines and the Esc line";
    const std::string err = read_file("err.txt");
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    EXPECT_TRUE(err.starts_with("vorky: cannot read Lista.lst: ")) << err;
    EXPECT_NE(err.find("\nvorky: could not save Lista.lst: "), std::string::npos) << err;
    EXPECT_NE(err.find("left as it was"), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(Endings, UnreadableList, testing::Values("keys l", "close"),
                         [](const auto& info) { return std::string(info.index == 0 ? "QuitKey" : "ClosedWindow"); });

}  // namespace
