// Two programs that save the list in one folder: the later save keeps what
// the earlier one placed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "scores/lista_merge.h"
#include "tests/support/list_entries.h"

namespace fs = std::filesystem;
using scores::Lista;
using namespace vorky_test;

namespace {

// One merge and its result: loaded is the list as read at the start, ours is that list with this
// program's additions, on_disk is what the file holds at the time of the save. Only entries that
// ours has beyond loaded are carried over, and repeats count: loaded with one Sama 40 and ours
// with two makes one new Sama, so the result has two.
struct MergeCase {
    // Also becomes the test's name, so it must be unique and hold only letters, digits and
    // underscores, as GoogleTest requires.
    const char* what;
    std::vector<Entry> loaded, ours, on_disk, expected;
};

// clang-format off
const std::vector<MergeCase> merge_cases = {
    {"EachKeepsTheOthersEntry", {{"Vanha", 33}}, {{"Aaaa", 40}, {"Vanha", 33}}, {{"Bbbb", 50}, {"Vanha", 33}},
     {{"Bbbb", 50}, {"Aaaa", 40}, {"Vanha", 33}}},
    {"EqualPointsTheSavedOneStaysAbove", {}, {{"Aaaa", 40}}, {{"Bbbb", 40}}, {{"Bbbb", 40}, {"Aaaa", 40}}},
    {"TwoOfOursKeepTheirOrder", {{"Vanha", 33}}, {{"Eka", 40}, {"Toka", 40}, {"Vanha", 33}},
     {{"Muu", 40}, {"Vanha", 33}}, {{"Muu", 40}, {"Eka", 40}, {"Toka", 40}, {"Vanha", 33}}},
    {"AnEntryEqualToAnOldOneIsNew", {{"Sama", 40}}, {{"Sama", 40}, {"Sama", 40}}, {{"Muu", 50}, {"Sama", 40}},
     {{"Muu", 50}, {"Sama", 40}, {"Sama", 40}}},
    {"NothingNewTakesTheFileAsItIs", {{"Vanha", 33}}, {{"Vanha", 33}}, {{"Muu", 50}, {"Vanha", 33}},
     {{"Muu", 50}, {"Vanha", 33}}},
    {"AnEntryTheOtherPushedOffStaysOff",
     {{"K1", 90}, {"K2", 80}, {"K3", 70}, {"K4", 60}, {"K5", 50}, {"K6", 40}, {"K7", 30}, {"K8", 20}, {"K9", 10},
      {"K10", 5}},
     {{"K1", 90}, {"K2", 80}, {"K3", 70}, {"K4", 60}, {"K5", 50}, {"K6", 40}, {"K7", 30}, {"K8", 20}, {"K9", 10},
      {"Oma", 7}},
     {{"Muu", 95}, {"K1", 90}, {"K2", 80}, {"K3", 70}, {"K4", 60}, {"K5", 50}, {"K6", 40}, {"K7", 30}, {"K8", 20},
      {"K9", 10}},
     {{"Muu", 95}, {"K1", 90}, {"K2", 80}, {"K3", 70}, {"K4", 60}, {"K5", 50}, {"K6", 40}, {"K7", 30}, {"K8", 20},
      {"K9", 10}}},
    {"AFullListTakesAnEntryThatStillQualifies",
     {}, {{"Oma", 85}},
     {{"K1", 90}, {"K2", 80}, {"K3", 70}, {"K4", 60}, {"K5", 50}, {"K6", 40}, {"K7", 30}, {"K8", 20}, {"K9", 10},
      {"K10", 5}},
     {{"K1", 90}, {"Oma", 85}, {"K2", 80}, {"K3", 70}, {"K4", 60}, {"K5", 50}, {"K6", 40}, {"K7", 30}, {"K8", 20},
      {"K9", 10}}},
    {"AFileEmptiedSinceKeepsOnlyOurs", {{"Vanha", 33}}, {{"Aaaa", 40}, {"Vanha", 33}}, {}, {{"Aaaa", 40}}},
};
// clang-format on

void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.what; }

class MergeTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeTest, PlacesOurNewEntriesIntoTheFilesList) {
    const MergeCase& c = GetParam();
    const scores::MergedList merged = scores::merge_lists(make_list(c.loaded), make_list(c.ours), make_list(c.on_disk));
    EXPECT_EQ(entries(merged.list), c.expected);
    // Each entry says where it came from, and is what it says.
    const Lista ours = make_list(c.ours), disk = make_list(c.on_disk);
    // The lists and the origins count from 1, and LISTA is the number of entries in use.
    for (int i = 1; i <= merged.list.LISTA; ++i) {
        const auto& o = merged.origin[i];
        // In EachKeepsTheOthersEntry the merged position 2 is Aaaa, which only ours has, so its
        // origin must be Ours with position 1; reading the file's list at 1 would give Bbbb.
        const Lista& from = o.source == scores::EntryOrigin::Ours ? ours : disk;
        EXPECT_EQ(merged.list.NIMI[i], from.NIMI[o.position]) << "position " << i;
        EXPECT_EQ(merged.list.TULOS[i], from.TULOS[o.position]) << "position " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, MergeTest, ::testing::ValuesIn(merge_cases),
                         [](const auto& info) { return std::string(info.param.what); });

// These tests run the whole save against a real file, in a new folder for each test so that no
// list or lock file carries over.
class MergingSave : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's in this buffer, so the string must be
        // modifiable and dir is taken from it only afterwards.
        std::string templ = (fs::temp_directory_path() / "vorky-merge.XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir = templ;
        file = dir / "Lista.lst";
    }
    void TearDown() override { fs::remove_all(dir); }
    // A file that cannot be opened reads as an empty string, so a missing list fails the
    // comparisons below instead of stopping the test.
    std::string bytes() {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    fs::path dir, file;
};

TEST_F(MergingSave, AnotherProgramsSaveInBetweenIsKept) {
    // The temporary stream closes at the end of this statement, so the entry is in the file before
    // load_list reads it.
    std::ofstream(file, std::ios::binary) << line("Vanha", 33);
    Lista loaded;
    scores::load_list(loaded, file);
    Lista ours = loaded;
    // Vanha moves down before Aaaa overwrites position 1. Its name is copied from the loaded list,
    // so it still equals the loaded entry and Aaaa is the only new one.
    ours.NIMI[2] = ours.NIMI[1];
    ours.TULOS[2] = ours.TULOS[1];
    ours.NIMI[1] = "Aaaa";
    ours.TULOS[1] = 40;
    ours.LISTA = 2;
    // The other program placed Bbbb and saved first.
    ASSERT_TRUE(scores::save_list(make_list({{"Bbbb", 50}, {"         Vanha", 33}}), file));

    const scores::MergedSave saved = scores::save_merging(loaded, ours, file);
    ASSERT_TRUE(saved.result) << saved.result.problem;
    EXPECT_TRUE(saved.merged);
    // Vanha is in all three lists but is written once.
    EXPECT_EQ(bytes(), line("Bbbb", 50) + line("Aaaa", 40) + line("Vanha", 33));
}

TEST_F(MergingSave, AloneItWritesTheListAsTheSaveAlwaysDid) {
    const std::string old = line("Vanha", 33) + "junk after the entries\r\n";
    std::ofstream(file, std::ios::binary) << old;
    Lista loaded;
    scores::load_list(loaded, file);
    Lista ours = loaded;
    ours.NIMI[1] = "Aaaa";
    ours.TULOS[1] = 40;
    const scores::MergedSave saved = scores::save_merging(loaded, ours, file);
    ASSERT_TRUE(saved.result) << saved.result.problem;
    // Nobody wrote the file between the load and the save, so there is nothing to merge, even with
    // a line at its end that is no entry.
    EXPECT_FALSE(saved.merged);
    EXPECT_EQ(bytes(), scores::format_list(ours));
}

// SetUp makes only the folder, so no file exists here. Unlike the emptied file in the table above,
// which drops Vanha, a missing one gets the old entry back too.
TEST_F(MergingSave, AListRemovedSinceIsWrittenWhole) {
    const Lista loaded = make_list({{"         Vanha", 33}});
    const Lista ours = make_list({{"Aaaa", 40}, {"         Vanha", 33}});
    const scores::MergedSave saved = scores::save_merging(loaded, ours, file);
    ASSERT_TRUE(saved.result) << saved.result.problem;
    EXPECT_FALSE(saved.merged);
    EXPECT_EQ(bytes(), scores::format_list(ours));
}

TEST_F(MergingSave, AFileThatCannotBeReadNowIsLeftAlone) {
    // A folder in the file's place cannot be read as a list whatever the user's permissions, so
    // this also works as root.
    fs::create_directory(file);
    const scores::MergedSave saved = scores::save_merging(Lista{}, make_list({{"Aaaa", 40}}), file);
    EXPECT_FALSE(saved.result);
    EXPECT_NE(saved.result.problem.find("cannot be read now"), std::string::npos) << saved.result.problem;
    EXPECT_TRUE(fs::is_directory(file));
}

// A link in the lock's place (one to nothing, where a file would be made)
// makes no file through it: the save takes a lock file of its own.
TEST_F(MergingSave, ALockThatIsALinkMakesNothingWhereItPoints) {
    // This folder lies beside dir, where TearDown does not reach, so the test removes it itself at
    // the end.
    const fs::path elsewhere = dir.string() + "-elsewhere";
    fs::create_directory(elsewhere);
    // The target is relative to the link's own folder. Its parent exists, so opening the link with
    // O_CREAT would really create the file.
    fs::create_symlink(fs::path("..") / elsewhere.filename() / "created", dir / ".Lista.lst.lock");
    const scores::MergedSave saved = scores::save_merging(Lista{}, make_list({{"Aaaa", 40}}), file);
    EXPECT_TRUE(saved.result) << saved.result.problem;
    // A save that succeeds can still carry a note in problem, so a text there does not mean
    // failure.
    EXPECT_NE(saved.result.problem.find("was a symbolic link"), std::string::npos) << saved.result.problem;
    EXPECT_FALSE(fs::exists(elsewhere / "created")) << "the save made a file through the lock's link";
    EXPECT_EQ(bytes(), line("Aaaa", 40));
    fs::remove_all(elsewhere);
}

// A lock another program holds far longer than a save takes (a program
// stopped in the middle of its save) is waited for, then the save goes on
// without it and says so in one line.
TEST_F(MergingSave, ALockHeldTooLongIsSaidInOneLine) {
    const int held = ::open((dir / ".Lista.lst.lock").c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(held, 0);
    // flock belongs to the open file description, not to the process, so the save's own open of
    // the lock file conflicts with this one and a single process can play both programs.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // The lock is held by this same thread and cannot be let go during the call, so the save has
    // to run out its wait, kept to 50 ms here.
    const scores::MergedSave saved =
        scores::save_merging(Lista{}, make_list({{"Aaaa", 40}}), file, {}, {}, std::chrono::milliseconds(50));
    ::close(held);
    EXPECT_TRUE(saved.result);
    EXPECT_EQ(bytes(), line("Aaaa", 40));
    EXPECT_NE(saved.result.problem.find("another program has held the lock"), std::string::npos)
        << saved.result.problem;
    EXPECT_NE(saved.result.problem.find(".Lista.lst.lock"), std::string::npos) << saved.result.problem;
    EXPECT_EQ(saved.result.problem.find('\n'), std::string::npos) << saved.result.problem;

    // Let go, it is taken as always, and nothing is said.
    const scores::MergedSave again =
        scores::save_merging(saved.written.list, make_list({{"Bbbb", 50}, {"Aaaa", 40}}), file);
    // The list the first save wrote serves as the loaded one, so only Bbbb is new.
    EXPECT_EQ(again.result.problem, "");
}

}  // namespace
