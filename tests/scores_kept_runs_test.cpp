// The kept runs' folder: which file goes to which entry, what a save writes
// and removes.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "scores/kept_runs.h"
#include "scores/list_keeper.h"
#include "tests/support/temp_folder.h"

namespace {

using scores::KeptRuns;
using scores::Lista;

Lista make_list(std::initializer_list<std::pair<const char*, std::int16_t>> entries) {
    Lista list;
    for (const auto& [name, points] : entries) {
        ++list.LISTA;
        list.NIMI[list.LISTA] = name;
        list.TULOS[list.LISTA] = points;
    }
    return list;
}

std::size_t files_in(const std::filesystem::path& folder) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}

TEST(KeptRunsFolder, RunsFollowTheirEntriesByNameAndPoints) {
    vorky_test::TempFolder folder("vorky-kept-runs-match");
    KeptRuns runs;
    const Lista saved = make_list({{"Liisa", 48}, {"Matti", 15}, {"Matti", 10}});
    runs.recording = {"", "run of Liisa", "run of Matti 15", "run of Matti 10"};
    ASSERT_TRUE(scores::save_kept_runs(saved, runs));
    EXPECT_EQ(files_in("Lista.runs"), 3u);

    struct Case {
        Lista list;
        std::array<std::string, 4> expected;  // entries 1 to 3
    } cases[] = {
        // As saved, but read back from the file: names right-aligned.
        {make_list({{"          Liisa", 48}, {"          Matti", 15}, {"          Matti", 10}}),
         {"", "run of Liisa", "run of Matti 15", "run of Matti 10"}},
        // Reordered by hand: each entry still finds its own run.
        {make_list({{"Matti", 10}, {"Liisa", 48}, {"Matti", 15}}),
         {"", "run of Matti 10", "run of Liisa", "run of Matti 15"}},
        // Points edited: the run of that name left over goes to it.
        {make_list({{"Liisa", 99}, {"Matti", 15}}), {"", "run of Liisa", "run of Matti 15", ""}},
        // A name no run has.
        {make_list({{"Olli", 48}}), {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        const KeptRuns loaded = scores::load_kept_runs(c.list);
        for (int I = 1; I <= 3; ++I) EXPECT_EQ(loaded.recording[I], c.expected[I]) << "entry " << I;
    }
}

TEST(KeptRunsFolder, ASaveRemovesTheRunsOfEntriesThatAreGoneAndKeepsTheOthers) {
    vorky_test::TempFolder folder("vorky-kept-runs-save");
    KeptRuns runs;
    runs.recording[1] = "run of Liisa";
    runs.recording[2] = "run of Matti";
    ASSERT_TRUE(scores::save_kept_runs(make_list({{"Liisa", 48}, {"Matti", 15}}), runs));
    // What a killed save left, and a save still going on in this process.
    { std::ofstream(".run_1_41_0000000000000000.txt.999999999.tmp") << "cut"; }
    std::filesystem::rename(".run_1_41_0000000000000000.txt.999999999.tmp",
                            "Lista.runs/.run_1_41_0000000000000000.txt.999999999.tmp");
    const std::string live = "Lista.runs/.run_1_41_0000000000000000.txt." + std::to_string(::getpid()) + ".tmp";
    { std::ofstream(live) << "going on"; }
    { std::ofstream("Lista.runs/notes.txt") << "not a run"; }

    // Matti has left the list; Liisa's run is not held by this program (a
    // list another program saved, say), and a new entry came with its run.
    KeptRuns now;
    now.recording[2] = "run of Olli";
    ASSERT_TRUE(scores::save_kept_runs(make_list({{"Liisa", 48}, {"Olli", 30}}), now));
    const KeptRuns loaded = scores::load_kept_runs(make_list({{"Liisa", 48}, {"Olli", 30}, {"Matti", 15}}));
    EXPECT_EQ(loaded.recording[1], "run of Liisa");
    EXPECT_EQ(loaded.recording[2], "run of Olli");
    EXPECT_EQ(loaded.recording[3], "");
    EXPECT_TRUE(std::filesystem::exists(live));
    EXPECT_TRUE(std::filesystem::exists("Lista.runs/notes.txt"));
    EXPECT_EQ(files_in("Lista.runs"), 4u);  // two runs, the live temp, the notes

    // An empty list: every run goes; no folder is made where there was none.
    ASSERT_TRUE(scores::save_kept_runs(Lista{}, KeptRuns{}));
    EXPECT_EQ(files_in("Lista.runs"), 2u);
    std::filesystem::remove_all("Lista.runs");
    ASSERT_TRUE(scores::save_kept_runs(make_list({{"Liisa", 48}}), KeptRuns{}));
    EXPECT_FALSE(std::filesystem::exists("Lista.runs"));
}

// A run's file that is a link (to a file only root may read, say) is never
// read as the run, and no save copies what it points to into the folder.
TEST(KeptRunsFolder, ARunThatIsALinkIsNeitherReadNorCopied) {
    vorky_test::TempFolder folder("vorky-kept-runs-link");
    { std::ofstream("secret", std::ios::binary) << "root's secret\n"; }
    ASSERT_EQ(::chmod("secret", 0600), 0);
    std::filesystem::create_directory("Lista.runs");
    std::filesystem::create_symlink(std::filesystem::absolute("secret"),
                                    "Lista.runs/run_25_41616161_0123456789abcdef.txt");
    const Lista list = make_list({{"           Aaaa", 25}});
    EXPECT_EQ(scores::load_kept_runs(list).recording[1], "");

    // A game that saves, with a new entry above the linked one.
    scores::ListKeeper keeper("Lista.lst", true, false, list);
    Lista now = make_list({{"Bbbb", 30}, {"           Aaaa", 25}});
    scores::keep_run(keeper.runs(), 1, "run of Bbbb");
    ASSERT_FALSE(keeper.save(now).failed);
    for (const auto& entry : std::filesystem::directory_iterator("Lista.runs")) {
        if (entry.is_symlink()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(text.find("secret"), std::string::npos) << entry.path() << " is a copy of the link's target";
    }
    EXPECT_EQ(scores::load_kept_runs(now).recording[1], "run of Bbbb");
}

// A file named as a run's save would name it, holding something else (by
// hand, or by a hash's collision), is no proof that the run is kept: the
// save writes the run over it.
TEST(KeptRunsFolder, AFileNamedForARunButHoldingAnotherIsWrittenOver) {
    vorky_test::TempFolder folder("vorky-kept-runs-forged");
    const Lista list = make_list({{"Liisa", 48}});
    KeptRuns runs;
    runs.recording[1] = "run of Liisa";
    ASSERT_TRUE(scores::save_kept_runs(list, runs));
    const auto name = std::filesystem::directory_iterator("Lista.runs")->path();
    { std::ofstream(name, std::ios::binary) << "something else"; }
    ASSERT_TRUE(scores::save_kept_runs(list, runs));
    EXPECT_EQ(scores::load_kept_runs(list).recording[1], "run of Liisa");
}

// A run that went to its entry by the name alone (the points edited by
// hand) is written under its entry's points, and does not stay behind as a
// run for another entry of the same name.
TEST(KeptRunsFolder, ARunFoundByItsNameMovesToItsEntryAndNowhereElse) {
    vorky_test::TempFolder folder("vorky-kept-runs-renamed");
    const Lista before = make_list({{"Liisa", 400}});
    KeptRuns runs;
    runs.recording[1] = "run of Liisa";
    ASSERT_TRUE(scores::save_kept_runs(before, runs));
    const Lista edited = make_list({{"Liisa", 523}, {"Liisa", 450}});
    const KeptRuns loaded = scores::load_kept_runs(edited);
    ASSERT_EQ(loaded.recording[1], "run of Liisa");
    ASSERT_EQ(loaded.recording[2], "");
    ASSERT_TRUE(scores::save_kept_runs(edited, loaded));
    const KeptRuns again = scores::load_kept_runs(edited);
    EXPECT_EQ(again.recording[1], "run of Liisa");
    EXPECT_EQ(again.recording[2], "") << "the run was kept for a second entry too";
    EXPECT_EQ(files_in("Lista.runs"), 1u);
}

// An empty file named for an entry is no run: the entry takes its run from
// the next file of its name, and a save keeps that run, not the empty file.
TEST(KeptRunsFolder, AnEmptyFileIsNoRunAndItsEntryFindsTheNext) {
    vorky_test::TempFolder folder("vorky-kept-runs-empty");
    const Lista list = make_list({{"Liisa", 48}});
    std::filesystem::create_directory("Lista.runs");
    { std::ofstream("Lista.runs/run_10_4c69697361_00.txt", std::ios::binary); }
    { std::ofstream("Lista.runs/run_20_4c69697361_00.txt", std::ios::binary) << "run of Liisa"; }
    const KeptRuns loaded = scores::load_kept_runs(list);
    EXPECT_EQ(loaded.recording[1], "run of Liisa");
    ASSERT_TRUE(scores::save_kept_runs(list, loaded));
    EXPECT_EQ(scores::load_kept_runs(list).recording[1], "run of Liisa");
    EXPECT_EQ(files_in("Lista.runs"), 1u);
}

// The same drive made twice under one name: two entries of the same points
// holding the same run, each kept through a save and a load.
TEST(KeptRunsFolder, TheSameRunForTwoEntriesIsKeptForEach) {
    vorky_test::TempFolder folder("vorky-kept-runs-twice");
    const Lista list = make_list({{"Matti", 523}, {"Matti", 523}});
    KeptRuns runs;
    runs.recording[1] = runs.recording[2] = "run of Matti";
    ASSERT_TRUE(scores::save_kept_runs(list, runs));
    const KeptRuns loaded = scores::load_kept_runs(list);
    EXPECT_EQ(loaded.recording[1], "run of Matti");
    EXPECT_EQ(loaded.recording[2], "run of Matti");
    ASSERT_TRUE(scores::save_kept_runs(list, loaded));
    EXPECT_EQ(files_in("Lista.runs"), 2u);
}

TEST(KeptRunsFolder, ThePlacementMovesTheRunsAsTheEntriesMove) {
    KeptRuns runs;
    for (int I = 1; I <= scores::LIST_SIZE; ++I) runs.recording[I] = "run " + std::to_string(I);
    scores::keep_run(runs, 3, "new");
    EXPECT_EQ(runs.recording[2], "run 2");
    EXPECT_EQ(runs.recording[3], "new");
    EXPECT_EQ(runs.recording[4], "run 3");
    EXPECT_EQ(runs.recording[10], "run 9");  // run 10 fell off with its entry
}

}  // namespace
