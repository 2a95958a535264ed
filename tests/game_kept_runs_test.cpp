// The run kept with each entry of the list: written beside the list when it
// is saved, verified, watched, shared as a link, and the recordings' own
// format with its version line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/play.h"
#include "app/share_link.h"
#include "platform/exit.h"
#include "platform/headless/headless_host.h"
#include "scores/kept_runs.h"
#include "tests/support/run_headless.h"
#include "tests/support/source_file.h"

namespace {

using vorky_test::InTempDir;
using vorky_test::RunResult;

// One game of one stage: the left button held for `held` frames (which
// sets the points), the result, the name typed, the list, quit.
std::string game(int held, const std::string& name) {
    // The script starts a new game with u, answers the processor question with 1, holds the
    // button, leaves the points screen with Esc, types the name and Enter, leaves the list with
    // Esc and quits with l. Points do not rise steadily with `held`: 1 gives 34, 5 gives 15 and 40
    // gives 48. The name goes in unescaped, so a backslash in it would be read as part of an
    // escape.
    return "keys u1\nmouse 1 0 0 x" + std::to_string(held) + "\nkeys \\e\nkeys " + name + "\\r\\el\n";
}

using vorky_test::example;

class KeptRuns : public InTempDir {
protected:
    // Paths of the files in Lista.runs, or none when the directory is not there. Their order is
    // whatever directory_iterator yields, so an index means something only when there is a single
    // file.
    std::vector<std::filesystem::path> run_files() {
        std::vector<std::filesystem::path> files;
        // Without this check directory_iterator would throw on the missing directory instead of
        // giving an empty result.
        if (!std::filesystem::exists("Lista.runs")) return files;
        for (const auto& entry : std::filesystem::directory_iterator("Lista.runs")) files.push_back(entry.path());
        return files;
    }
};

TEST_F(KeptRuns, ARunThatEntersTheListIsKeptAndVerified) {
    ASSERT_EQ(run(game(5, "Päivi")).code, 0);
    // An ASSERT, because the next line indexes the first file.
    ASSERT_EQ(run_files().size(), 1u);
    EXPECT_TRUE(read_file(run_files()[0]).starts_with("format 2\n"));
    RunResult verified = run_args({"--verify"});
    EXPECT_EQ(verified.code, 0) << verified.err;
    // The name is set right in 15 columns after two spaces, so Päivi gets 12 spaces in front. The
    // padding counts characters: the ä is two bytes in UTF-8 but takes one column.
    EXPECT_EQ(verified.out, "1            Päivi  15  verified\n");
    EXPECT_EQ(verified.err, "");
}

TEST_F(KeptRuns, AnEntryWhosePointsWereEditedByHandDiffers) {
    ASSERT_EQ(run(game(5, "Matti")).code, 0);
    ASSERT_EQ(run(game(40, "Liisa")).code, 0);
    // In the list file a name is padded on the left to 15 characters, the points follow with
    // nothing between, and the line ends in CR LF. The tests that write a list by hand keep to
    // this layout.
    ASSERT_EQ(read_file("Lista.lst"), "          Liisa48\r\n          Matti15\r\n");
    {
        // Binary mode keeps the CR LF as written, and the block closes the file before the program
        // reads it.
        std::ofstream list("Lista.lst", std::ios::binary);
        // Liisa's line is untouched, Matti's 15 becomes 99, and the third entry was never played.
        // That gives one entry for each of the three verdicts.
        list << "          Liisa48\r\n          Matti99\r\n      Uusi Nimi77\r\n";
    }
    RunResult verified = run_args({"--verify"});
    EXPECT_EQ(verified.code, platform::exit_code::DIFFERS);
    EXPECT_EQ(verified.out,
              "1            Liisa  48  verified\n"
              "2            Matti  99  differs: the run drives 15\n"
              "3        Uusi Nimi  77  no run kept\n");
    // The list is read as before, and the game goes on with it.
    RunResult played = run(game(1, "Olli"));
    EXPECT_EQ(played.code, 0) << played.err;
    // (Its 34 points go below the 99 and the 77 written by hand.)
    EXPECT_EQ(read_file("Lista.lst"),
              "          Liisa48\r\n          Matti99\r\n      Uusi Nimi77\r\n           Olli34\r\n");
    // Saving Olli's game rewrote the list around the edited entries, yet Matti's run is still the
    // one that drives 15 and the third entry still has none. Olli's new run is found under place
    // 4.
    EXPECT_EQ(run_args({"--verify"}).out,
              "1            Liisa  48  verified\n"
              "2            Matti  99  differs: the run drives 15\n"
              "3        Uusi Nimi  77  no run kept\n"
              "4             Olli  34  verified\n");
}

TEST_F(KeptRuns, AnEntryPushedOffTheListLosesItsRun) {
    ASSERT_EQ(run(game(5, "Eka")).code, 0);  // 15 points
    // The path is taken while Eka's run is the only one, so that this very file can be looked for
    // after the entry is gone.
    const auto first = run_files();
    ASSERT_EQ(first.size(), 1u);
    // Ten games that each beat 15 points, which is as many as the list holds, so the last of them
    // leaves no place for Eka.
    for (int held : {1, 10, 20, 30, 40, 50, 60, 80, 100, 150}) ASSERT_EQ(run(game(held, "Parempi")).code, 0);
    EXPECT_EQ(read_file("Lista.lst").find("Eka"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(first[0]));
    // One file for each of the ten entries: a run left behind by a dropped entry would make it
    // eleven.
    EXPECT_EQ(run_files().size(), 10u);
    RunResult verified = run_args({"--verify"});
    EXPECT_EQ(verified.code, 0);
    // One line is printed per entry, so ten line ends mean that each place was reported. The two
    // searches below then rule out both of the other verdicts.
    EXPECT_EQ(std::count(verified.out.begin(), verified.out.end(), '\n'), 10);
    EXPECT_EQ(verified.out.find("differs"), std::string::npos) << verified.out;
    EXPECT_EQ(verified.out.find("no run"), std::string::npos) << verified.out;
}

TEST_F(KeptRuns, TheListsBytesAreTheSameWithAndWithoutTheRuns) {
    // The set includes the same game by the same name twice, a game with no mouse input, and a
    // name beginning with a letter outside ASCII.
    const std::vector<std::string> games{game(5, "A"),    game(40, "Bee"),           game(1, "A"),
                                         game(40, "Bee"), "keys u1\\eCtrl\\r\\el\n", game(10, "Öljy")};
    std::string with_runs;
    for (const auto& g : games) ASSERT_EQ(run(g).code, 0);
    with_runs = read_file("Lista.lst");
    std::filesystem::remove("Lista.lst");
    for (const auto& g : games) {
        // Done before each game, not just once, so each save meets a list whose earlier entries
        // have no runs. The first turn also clears what the first pass left.
        std::filesystem::remove_all("Lista.runs");
        ASSERT_EQ(run(g).code, 0);
    }
    EXPECT_EQ(read_file("Lista.lst"), with_runs);
}

TEST_F(KeptRuns, ARunReplaysToTheSameNameQuestionWhateverListIsBesideIt) {
    // Made from a full list: its 34 points go in ninth place.
    for (int held : {10, 20, 30, 40, 50, 60, 80, 100, 150, 200}) ASSERT_EQ(run(game(held, "Eka")).code, 0);
    ASSERT_EQ(run(game(1, "Toka")).code, 0);
    ASSERT_TRUE(read_file("Lista.lst").ends_with("           Toka34\r\n            Eka32\r\n"));
    // Places count from 1, so 9 is the line just above the last, where the assertion above found
    // Toka. The text is read now because the list is removed further down.
    const std::string run_text = *scores::kept_run("Lista.lst", 9);
    // The lambda is called on the spot so that its stream is closed, and the text written out,
    // before the replay opens the file.
    const std::string kept = [&] {
        std::ofstream file("kept.txt", std::ios::binary);
        file << run_text;
        return std::string("kept.txt");
    }();
    RunResult from_full = run_args({"--headless", "--input", kept});
    EXPECT_EQ(from_full.code, 0);
    // The last such row is the one that shows the name typed in full.
    EXPECT_EQ(from_full.lines_starting("|Anna nimesi").back(), "|Anna nimesi... Toka");
    // With no list beside it, and with one it would not enter.
    std::filesystem::remove("Lista.lst");
    RunResult from_empty = run_args({"--headless", "--input", kept});
    EXPECT_EQ(from_empty.out, from_full.out);
    {
        std::ofstream list("Lista.lst", std::ios::binary);
        // Ten entries of 999 fill the list, so 34 points could not enter it. The replay must ask
        // for the name all the same, as the run did when it was made.
        for (int i = 0; i < 10; ++i) list << "          Paras999\r\n";
    }
    RunResult beside_better = run_args({"--headless", "--input", kept});
    EXPECT_EQ(beside_better.out, from_full.out);
    EXPECT_NE(beside_better.err.find("left as it is"), std::string::npos);
    EXPECT_EQ(read_file("Lista.lst").find("Toka"), std::string::npos) << "the player's list is not saved over";
}

TEST_F(KeptRuns, WatchPlaysAnEntrysRunAndSavesNothing) {
    ASSERT_EQ(run(game(40, "Liisa")).code, 0);
    const std::string list = read_file("Lista.lst");
    RunResult watched = run_args({"--watch", "1", "--headless"});
    EXPECT_EQ(watched.code, 0) << watched.err;
    // Comparing the whole vector also requires that the points row appears just once.
    EXPECT_EQ(watched.lines_starting("|Pisteesi"), std::vector<std::string>{"|Pisteesi: 48"});
    EXPECT_EQ(read_file("Lista.lst"), list);
    // Only one game was played, so place 2 is a valid place with nothing kept for it.
    RunResult none = run_args({"--watch", "2", "--headless"});
    EXPECT_EQ(none.code, platform::exit_code::USAGE);
    EXPECT_EQ(none.err, "vorky: entry 2 of 'Lista.lst' has no kept run\n");
}

TEST_F(KeptRuns, ALinkCarriesTheWholeRunAndADamagedOneChangesNothing) {
    ASSERT_EQ(run(game(40, "Liisa")).code, 0);
    {
        std::ofstream file("kept.txt", std::ios::binary);
        file << *scores::kept_run("Lista.lst", 1);
    }
    RunResult link = run_args({"--share-link", "kept.txt"});
    ASSERT_EQ(link.code, 0);
    // The match covers the whole output: the prefix, letters of the URL-safe base64 alphabet with
    // no = padding, and one line end.
    ASSERT_TRUE(std::regex_match(link.out, std::regex("#run=[A-Za-z0-9_-]+\n"))) << link.out;
    const std::string fragment = link.out.substr(0, link.out.size() - 1);
    RunResult from_file = run_args({"--timedemo", "kept.txt"});
    // A complete address is accepted here, while the damaged links below are passed as bare
    // fragments starting at #run=.
    RunResult from_link = run_args({"--timedemo", "https://example.org/vorky/" + fragment});
    EXPECT_EQ(from_link.code, 0);
    // Only the text before the first comma has to agree. Without a comma, find gives npos and
    // substr keeps the whole text.
    EXPECT_EQ(from_link.err.substr(0, from_link.err.find(',')), from_file.err.substr(0, from_file.err.find(',')));

    const std::string list = read_file("Lista.lst");
    const auto runs_before = run_files();
    // Three kinds of damage: the last 7 characters cut off, a character outside the alphabet
    // added, and characters 9 to 12 replaced. The prefix is 5 characters long, so the last change
    // falls inside the encoded data and keeps the length.
    for (const std::string& bad : {fragment.substr(0, fragment.size() - 7), fragment + "*",
                                   fragment.substr(0, 9) + "AAAA" + fragment.substr(13)}) {
        RunResult damaged = run_args({"--timedemo", bad});
        EXPECT_EQ(damaged.code, platform::exit_code::USAGE) << bad;
        EXPECT_TRUE(damaged.err.starts_with("vorky: cannot play the link: ")) << damaged.err;
        EXPECT_EQ(std::count(damaged.err.begin(), damaged.err.end(), '\n'), 1) << damaged.err;
    }
    EXPECT_EQ(read_file("Lista.lst"), list);
    EXPECT_EQ(run_files(), runs_before);
}

// A link carries a kept run's worth: one that inflates to more (a bomb of
// zeros) stops inflating at the cap, and one longer than a link of that
// size is refused before it is decoded.
TEST_F(KeptRuns, ALinkBeyondItsCapIsRefusedInOneLine) {
    // Each case goes just past one limit. The zeros compress to a short link, so it is the
    // inflated size that stops them; the letters A belong to the alphabet, so it is the length
    // that is refused.
    const std::pair<std::string, std::string> cases[] = {
        {app::share_fragment(std::string(app::LINK_RUN_MAX_BYTES + 1, '\0')),
         "vorky: cannot play the link: its run is larger than 4 MiB, the most a link carries\n"},
        {"#run=" + std::string(app::LINK_MAX_CHARS + 1, 'A'),
         "vorky: cannot play the link: it is longer than 6 MiB, the most a link carries\n"},
    };
    for (const auto& [link, said] : cases) {
        RunResult r = run_args({"--timedemo", link});
        EXPECT_EQ(r.code, platform::exit_code::USAGE);
        EXPECT_EQ(r.err, said);
    }
}

// The recordings' first line and what format 2 holds beside the streams.
struct FormatCase {
    // Becomes the test's name in the suite, so it must be unique and made of letters and digits.
    const char* name;
    std::string input;
    int code;
    std::string err;  // the start of the one line on stderr, empty for none
};

const FormatCase FORMATS[] = {
    {"NoVersionLinePlaysAsEver", example("window-game.txt"), 0, ""},
    {"NoVersionLineFiveStages", example("five-stages.txt"), 0, ""},
    {"FormatTwoWithItsList", "format 2\ndelay-unit 100\nlist 1\nentry 30000 Paras\nkeys l\n", 0, ""},
    {"ANewerFormatIsRefused", "format 3\nsomething new\n", 2,
     "vorky: input.txt:1: a recording of format 3, newer than this program plays (format 2 and older)\n"},
    {"TheVersionOnlyOnTheFirstLine", "# a comment\nformat 2\nkeys l\n", 2,
     "vorky: input.txt:2: 'format' belongs on the file's first line\n"},
    {"AListNeedsFormatTwo", "list 0\nkeys l\n", 2,
     "vorky: input.txt:1: 'list' needs 'format 2' on the file's first line\n"},
    {"AListShortOfEntries", "format 2\nlist 2\nentry 5 A\nkeys l\n", 2,
     "vorky: input.txt:4: the list needs 1 more 'entry' lines\n"},
    {"NothingAfterEnd", "format 2\nlist 0\nkeys l\nend\nkeys l\n", 2, "vorky: input.txt:5: nothing may follow 'end'\n"},
    {"EndStopsQuietly", "format 2\nlist 0\nkeys t\nend\n", 0, ""},
    {"CutShortIsAsEverHeadless", "format 2\nlist 0\nkeys t\n", 3, "vorky: the input file has no more keys\n"},
};

class RecordingFormat : public InTempDir, public testing::WithParamInterface<FormatCase> {};

TEST_P(RecordingFormat, PlaysOrIsRefusedInOneLine) {
    RunResult r = run(GetParam().input);
    EXPECT_EQ(r.code, GetParam().code) << r.err;
    // The whole of stderr is compared, so a row's text includes its line end, and an empty one
    // demands silence.
    EXPECT_EQ(r.err, GetParam().err);
    // Quitting from the menu writes the list even when it is empty, so a missing file shows that
    // the recording was refused before its first key.
    if (GetParam().code == 2) {
        EXPECT_FALSE(exists("Lista.lst")) << "nothing was played";
    }
}

INSTANTIATE_TEST_SUITE_P(Files, RecordingFormat, testing::ValuesIn(FORMATS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeptRuns, TheirOptionsRefuseWhatCannotGoWithThem) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--watch", "0"}, "vorky: bad value '0' for --watch (a place on the list, 1-10)\n"},
        {{"--watch", "11"}, "vorky: bad value '11' for --watch (a place on the list, 1-10)\n"},
        {{"--verify", "--headless"}, "vorky: --verify replays by itself, with no other game\n"},
        {{"--verify", "--watch", "1"},
         "vorky: --verify, --watch, --share-link, --replay, --timedemo and --input go one at a time\n"},
        {{"--watch", "1", "--record", "x.txt"}, "vorky: --watch plays the kept run as it was, saving nothing\n"},
        {{"--share-link", "missing.txt"}, "vorky: cannot read input file 'missing.txt'\n"},
    };
    for (const auto& [args, said] : cases) {
        RunResult r = run_args(args);
        EXPECT_EQ(r.code, platform::exit_code::USAGE) << args[0];
        // Compares the first line with its line end, leaving out whatever follows. With no line
        // end at all, npos + 1 wraps to 0 and the empty result fails the test.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), said);
    }
    EXPECT_FALSE(exists("x.txt"));
}

TEST_F(KeptRuns, ARecordingCarriesItsListAndPlaysFromIt) {
    // \s stands for a space. The name's two leading spaces and 11 letters and inner space make 13
    // characters, which the list pads to 15, so four spaces stand before it in the file.
    RunResult played = run("format 2\nlist 1\nentry 30000 \\s\\sParas\\sKuski\nkeys t\\el\n");
    EXPECT_EQ(played.code, 0);
    EXPECT_EQ(played.lines_starting("|1 "), std::vector<std::string>{"|1      Paras Kuski  30000"});
    EXPECT_EQ(read_file("Lista.lst"), "    Paras Kuski30000\r\n") << "no list was there to lose";
}

TEST_F(KeptRuns, ARecordingCutShortInTheWindowEndsInItsOwnLineAndCode) {
    auto script = platform::headless::parse_script("format 2\nlist 0\nkeys u1\nmouse 1 0 0 x5\n");
    // The copy has to be taken before the script is moved into the host. `played` then points to
    // it, so it must also outlive the call.
    platform::headless::Script rest = script;
    std::ostringstream transcript;
    platform::StringOut err;
    platform::headless::HeadlessHost host(std::move(script), transcript, {});
    app::Played played;
    played.script = &rest;
    played.window_replay = played.replay = true;
    // The script stops after the mouse line, with neither keys nor `end` to follow. The headless
    // run of such a recording has a code and message of its own, tested in the table above.
    EXPECT_EQ(app::play_wrapped(host, app::Options{}, nullptr, err, played), platform::exit_code::RECORDING_CUT);
    EXPECT_EQ(err.str(), "vorky: the recording ends here, before the game does (it was cut short)\n");
    EXPECT_FALSE(exists("Lista.lst"));
}

}  // namespace
