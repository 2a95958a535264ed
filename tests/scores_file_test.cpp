// Reading and writing "Lista.lst".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "scores/lista_file.h"
#include "tests/support/list_entries.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;
using scores::Lista;
using namespace vorky_test;

namespace {

// A list with stale values, so that a load that forgets to reset shows.
Lista stale_list() { return make_list({{"old", 1}, {"old", 2}, {"old", 3}}); }

// Gives each test a folder of its own, with `file` as the list's path in it. `SetUp` does not
// create the list, so a test starts with no file there.
class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        folder.emplace("vorky-scores", vorky_test::TempFolder::Enter::No);
        dir = folder->path();
        file = dir / "Lista.lst";
    }
    void TearDown() override { folder.reset(); }

    // Optional because the folder is made in `SetUp` and ended in `TearDown`, not with the fixture
    // object.
    std::optional<vorky_test::TempFolder> folder;

    // Binary mode keeps CR, LF and byte 26 as given. The stream is a temporary, so the file is
    // closed, and its bytes handed over, before the next statement runs.
    void write_file(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
    // A file that is missing or cannot be opened gives an empty string, the same as an empty file.
    // A test that must tell these apart needs another check, such as `stat`.
    std::string read_file(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The names in the test's directory and in any directory in it.
    std::set<std::string> listing() {
        std::set<std::string> out;
        // Links to folders are listed but not entered. A name in a subfolder keeps its path, such
        // as "real/deeper".
        for (const auto& e : fs::recursive_directory_iterator(dir))
            out.insert(e.path().lexically_relative(dir).string());
        return out;
    }
    // Whatever a save left next to the list besides the list itself.
    std::set<std::string> strays() {
        std::set<std::string> out = listing();
        out.erase("Lista.lst");
        return out;
    }

    fs::path dir;
    fs::path file;
};

// ---- Reading ---------------------------------------------------------------

struct ReadCase {
    // Also the end of the test's name, so letters, digits and underscores only.
    const char* what;
    std::string bytes;
    // The names as loaded, with their leading spaces. Points that could not be read count as 0.
    std::vector<Entry> expected;
};

// Makes twelve lines with 999 down to 988 points. The list holds ten, so "Kuski11" with 989 and
// "Kuski12" with 988 must be dropped.
std::string ten_and_more() {
    std::string s;
    for (int i = 1; i <= 12; ++i) s += line("Kuski" + std::to_string(i), 1000 - i);
    return s;
}

// A name is the first 15 bytes of a line, or fewer if the line ends sooner; the points follow, and
// the rest of their line is skipped. So "Matti 523" is all name, with 0 points, while "Matti"
// alone takes its points from the next line. Byte 26 ends the file wherever it stands. Points that
// are no number from -32768 to 32767 leave their entry with 0 and stop the load. 4294967819 is
// 2^32 + 523: a reader that wrapped at 32 bits would wrongly accept it as 523.
const std::vector<ReadCase> read_cases = {
    {"WellFormed",
     line("Matti", 523) + line("Pekka Pouta", -12) + line("Mattimeikalaine", 32767),
     {{"          Matti", 523}, {"    Pekka Pouta", -12}, {"Mattimeikalaine", 32767}}},
    {"NoFinalLineEnd", line("Matti", 523) + "          Liisa400", {{"          Matti", 523}, {"          Liisa", 400}}},
    {"EmptyFile", "", {}},
    {"Byte26EndsTheFile", line("Matti", 523) + "\x1a" + line("Liisa", 400), {{"          Matti", 523}}},
    {"Byte26InThePoints",
     "          Matti52\x1a"
     "3\r\n",
     {{"          Matti", 52}}},
    {"Byte26InTheName", "     Ma\x1atti523\r\n", {{"     Ma", 0}}},
    {"EmptyLastLine", line("Matti", 523) + "\r\n", {{"          Matti", 523}, {"", 0}}},
    {"NameAndPointsOnTwoLines", "Matti\r\n523\r\n" + line("Liisa", 400), {{"Matti", 523}, {"          Liisa", 400}}},
    {"ShortLineTakesPointsAsName", "Matti 523\r\n", {{"Matti 523", 0}}},
    {"JunkAfterPointsSkipped",
     "          Matti523 ja muuta\r\n" + line("Liisa", 400),
     {{"          Matti", 523}, {"          Liisa", 400}}},
    {"LfAlone", "          Matti523\n          Liisa400\n", {{"          Matti", 523}, {"          Liisa", 400}}},
    {"LfAloneEmptyLastLine", "          Matti523\n\n", {{"          Matti", 523}, {"", 0}}},
    {"LfAloneTwoLines", "Matti\n523\n          Liisa400\n", {{"Matti", 523}, {"          Liisa", 400}}},
    {"CrAlone", "          Matti523\r          Liisa400\r", {{"          Matti", 523}, {"          Liisa", 400}}},
    {"FormatErrorStops", "          Matti5x3\r\n" + line("Liisa", 400), {{"          Matti", 0}}},
    {"HighByteInPointsIsFormatError", "          Matti52\x94\r\n" + line("Liisa", 400), {{"          Matti", 0}}},
    {"HexIsFormatError", "          Matti$1F\r\n" + line("Liisa", 400), {{"          Matti", 0}}},
    {"SignAloneIsFormatError", "          Matti-\r\n" + line("Liisa", 400), {{"          Matti", 0}}},
    {"TwoSignsIsFormatError", "          Matti+-1\r\n" + line("Liisa", 400), {{"          Matti", 0}}},
    {"PlusSignAccepted",
     "          Matti+12\r\n" + line("Liisa", 400),
     {{"          Matti", 12}, {"          Liisa", 400}}},
    {"LeadingZerosAccepted", "          Matti000000000000000523\r\n", {{"          Matti", 523}}},
    {"SmallestPoints", line("Matti", -32768) + line("Liisa", 1), {{"          Matti", -32768}, {"          Liisa", 1}}},
    {"TooManyPoints", "          Matti32768\r\n" + line("Liisa", 400), {{"          Matti", 0}}},
    {"TooFewPoints", "          Matti-32769\r\n" + line("Liisa", 400), {{"          Matti", 0}}},
    {"PointsThatWouldWrap", "          Matti4294967819\r\n" + line("Liisa", 400), {{"          Matti", 0}}},
    {"MoreThanTen",
     ten_and_more(),
     {{"         Kuski1", 999},
      {"         Kuski2", 998},
      {"         Kuski3", 997},
      {"         Kuski4", 996},
      {"         Kuski5", 995},
      {"         Kuski6", 994},
      {"         Kuski7", 993},
      {"         Kuski8", 992},
      {"         Kuski9", 991},
      {"        Kuski10", 990}}},
    {"NulAndHighBytesInName",
     std::string("\0\0\x84\x94\xff\x01\x7f   Mäki", 15) + "7\r\n" + line("Liisa", 400),
     {{std::string("\0\0\x84\x94\xff\x01\x7f   Mäki", 15), 7}, {"          Liisa", 400}}},
};

// GoogleTest finds this by its name and argument type and uses it to print the parameter, so a
// failure shows the case's name and not its raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.what; }

// `TempDir` is already a `Test`, so the parameter comes from `WithParamInterface`; `TestWithParam`
// would bring in a second `Test` base.
class ReadTest : public TempDir, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadTest, LoadsTheEntriesTheRulesAllow) {
    write_file(file, GetParam().bytes);
    // Three old entries are in the list beforehand, so a case that expects fewer also shows that
    // the load removes what was there.
    Lista list = stale_list();
    scores::load_list(list, file);
    EXPECT_EQ(entries(list), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Files, ReadTest, ::testing::ValuesIn(read_cases),
                         [](const auto& info) { return std::string(info.param.what); });

// Puts one thing after another in the list's place, clearing it in between. Each load starts from
// a stale list, so 0 entries can only come from the load itself. `unreadable` separates "nothing
// there", where a new list may be written, from "something there that could not be read".
TEST_F(TempDir, NoReadableFileGivesTheEmptyList) {
    Lista list = stale_list();
    EXPECT_FALSE(scores::load_list(list, file).unreadable) << "no file is no trouble";
    EXPECT_EQ(list.LISTA, 0) << "no file";

    // The link's text is relative, so it points to a name in the test's folder that does not
    // exist.
    fs::create_symlink("nowhere.lst", file);
    list = stale_list();
    EXPECT_FALSE(scores::load_list(list, file).unreadable) << "a link to no file is no trouble";
    EXPECT_EQ(list.LISTA, 0) << "a link to no file";
    // Removes the link itself; `create_directory` needs the name free.
    fs::remove(file);

    // Something that is there but holds no list must not be replaced.
    fs::create_directory(file);
    // The directory holds what would be a good list, yet nothing in it may be loaded.
    write_file(file / "inside", line("Matti", 523));
    list = stale_list();
    scores::LoadResult loaded = scores::load_list(list, file);
    EXPECT_EQ(list.LISTA, 0) << "a directory";
    EXPECT_TRUE(loaded.unreadable) << "a directory";
    EXPECT_NE(loaded.problem.find("not a regular file"), std::string::npos) << loaded.problem;
    // The directory is not empty, so plain `remove` would fail, and `mkfifo` needs the name free.
    fs::remove_all(file);

    // A FIFO with no writer would block a plain open and read for ever.
    ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
    list = stale_list();
    // That this call returns at all is half of the test; a reader that waited for a writer would
    // hang here.
    loaded = scores::load_list(list, file);
    EXPECT_EQ(list.LISTA, 0) << "a FIFO";
    EXPECT_TRUE(loaded.unreadable) << "a FIFO";
}

// An endless source, counting what was asked of it: the reader must stop
// after ten entries instead of reading everything there is.
class EndlessSource : public scores::ByteSource {
public:
    // The pattern must not be empty, since `read` takes a remainder by its length.
    explicit EndlessSource(std::string pattern) : pattern_(std::move(pattern)) {}
    // Fills the whole buffer each time and never reports an end. The pattern runs on across calls:
    // with a 20-byte line and 30 bytes served, the next byte is the line's byte 10.
    long read(char* buffer, std::size_t size) override {
        for (std::size_t i = 0; i < size; ++i) buffer[i] = pattern_[(served + i) % pattern_.size()];
        served += size;
        return static_cast<long>(size);
    }
    // Both the total handed out and the place in the pattern where the next read goes on.
    std::size_t served = 0;

private:
    std::string pattern_;
};

TEST(ReadList, ReadsOnlyWhatTenEntriesNeed) {
    EndlessSource source(line("Matti", 523));
    Lista list;
    scores::read_list(list, source);
    EXPECT_EQ(list.LISTA, 10);
    // A line for "Matti" with 523 points takes 15 + 3 + 2 = 20 bytes, so ten entries need 200. The
    // limit leaves room for reading ahead in blocks but not for reading without end.
    EXPECT_LE(source.served, 4096u);
}

// A source that fails after some bytes, as a failing disk would.
class FailingSource : public scores::ByteSource {
public:
    // `chunk` is the most that one read gives and must be at least 1: with 0, `read` would return
    // 0 for ever and never come to its error.
    FailingSource(std::string bytes, std::size_t chunk) : bytes_(std::move(bytes)), chunk_(chunk) {}
    long read(char* buffer, std::size_t size) override {
        // After the last byte comes -1, an error, and never 0, so the reader cannot take this for
        // the ordinary end of a file.
        if (pos_ >= bytes_.size()) return -1;
        const std::size_t n = std::min({size, chunk_, bytes_.size() - pos_});
        bytes_.copy(buffer, n, pos_);
        pos_ += n;
        return static_cast<long>(n);
    }

private:
    std::string bytes_;
    std::size_t chunk_;
    std::size_t pos_ = 0;
};

// The 20 bytes of the first line and the 7 of "     Li" come at most 3 at a time, so names and
// points are split between reads and must be put together again. The error then cuts the second
// name short: its entry stays, with 0 points, and only the return value tells this from a file
// that ends there.
TEST(ReadList, ReadErrorEndsTheLoadKeepingWhatWasRead) {
    FailingSource source(line("Matti", 523) + "     Li", 3);
    Lista list;
    EXPECT_FALSE(scores::read_list(list, source)) << "the caller must learn of the read error";
    EXPECT_EQ(entries(list), (std::vector<Entry>{{"          Matti", 523}, {"     Li", 0}}));
}

// ---- Saving ----------------------------------------------------------------

struct SaveCase {
    const char* what;
    std::vector<Entry> list;
    // The whole file expected, to the byte.
    std::string bytes;
};

// A name is filled with spaces on the left to 15 bytes, the points follow with no gap, and CR LF
// ends the line. "M\x84ki" is 4 bytes and gets 11 spaces. A name that is 15 bytes long already,
// such as the padded "Liisa", gets none.
const std::vector<SaveCase> save_cases = {
    {"FiveLettersTwentyBytes", {{"Matti", 523}}, "          Matti523\r\n"},
    {"EmptyList", {}, ""},
    {"EmptyNameIsFifteenSpaces", {{"", 0}}, "               0\r\n"},
    {"SeveralEntries",
     {{"Mattimeikalaine", 32767}, {"M\x84ki", -32768}, {"          Liisa", 5}},
     "Mattimeikalaine32767\r\n           M\x84ki-32768\r\n          Liisa5\r\n"},
};

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.what; }

class SaveTest : public TempDir, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveTest, WritesExactlyTheLines) {
    // Different bytes are in the file first, so the save has to replace them, and any of them left
    // behind would show in the comparison.
    write_file(file, "something older and longer than the new list\r\n");
    ASSERT_TRUE(scores::save_list(make_list(GetParam().list), file));
    EXPECT_EQ(read_file(file), GetParam().bytes);
    EXPECT_TRUE(strays().empty());
}

INSTANTIATE_TEST_SUITE_P(Lists, SaveTest, ::testing::ValuesIn(save_cases),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(TempDir, PositionsAboveTheListAreNotWritten) {
    Lista list = make_list({{"Matti", 523}, {"Liisa", 400}});
    // `LISTA` is the number of entries in use. "Liisa" is still stored in the second position, but
    // a save goes by the count and must not write it.
    list.LISTA = 1;
    ASSERT_TRUE(scores::save_list(list, file));
    EXPECT_EQ(read_file(file), line("Matti", 523));
}

TEST_F(TempDir, AFileTheProgramWroteSavesBackUnchanged) {
    // The empty name in the second line must come back as 15 spaces and 0, and the loaded names,
    // spaces included, must not be padded a second time.
    const std::string bytes = line("Matti", 523) + line("", 0) + line("Pekka Pouta", -12) + line("\x84\x94", 1);
    write_file(file, bytes);
    Lista list;
    scores::load_list(list, file);
    ASSERT_EQ(list.LISTA, 4);
    ASSERT_TRUE(scores::save_list(list, file));
    EXPECT_EQ(read_file(file), bytes);
}

// A file that already holds the list's bytes is kept without a write; any
// other file in its place is written anew. The step hook shows whether the
// save wrote: it fails the save right after creating its temporary file.
TEST_F(TempDir, AFileThatHoldsTheListAlreadyIsNotWrittenAgain) {
    const Lista list = make_list({{"Matti", 523}, {"Liisa", 12}});
    // The bytes that a save of this list would write, from the program's own formatter, so the
    // cases differ from them by exactly what they say.
    const std::string bytes = scores::format_list(list);
    struct Case {
        const char* name;
        std::string on_disk;  // empty: no file
        // Whether the save is expected to go as far as creating its temporary file.
        bool written;
    };
    // The near misses differ in length by one either way, or in the first byte at equal length, so
    // comparing only the size or only the beginning would not be enough.
    const Case cases[] = {
        {"the same bytes", bytes, false},
        {"no file", "", true},
        {"one byte more", bytes + " ", true},
        {"one byte less", bytes.substr(0, bytes.size() - 1), true},
        {"one byte other", "X" + bytes.substr(1), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file of the case before is still there, and the "no file" case needs it gone.
        fs::remove(file);
        if (!c.on_disk.empty()) write_file(file, c.on_disk);
        bool wrote = false;
        // The hook is called only when a save really writes. It then returns an error, so the save
        // fails: a kept file gives success and no call, any other gives a call and a failure.
        const scores::SaveResult result = scores::save_list(list, file, [&](scores::SaveStep) {
            wrote = true;
            return ENOSPC;
        });
        EXPECT_EQ(wrote, c.written);
        EXPECT_EQ(bool(result), !c.written);
        // Holds for the failed saves too, as they must not touch the old file. For "no file" both
        // sides are the empty string.
        EXPECT_EQ(read_file(file), c.on_disk);
        EXPECT_EQ(strays(), std::set<std::string>{});
    }
}

TEST_F(TempDir, NewFileIsCreatedWithTheUsualPermissions) {
    // The mask decides a new file's mode: 0666 without the bits of 022 is 0644. It belongs to the
    // whole process, so it is put back right after the save, before an `ASSERT` can leave the
    // test.
    const mode_t old_mask = umask(022);
    const scores::SaveResult saved = scores::save_list(Lista{}, file);
    umask(old_mask);
    ASSERT_TRUE(saved);
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    // An empty list still gives a file, with no bytes in it. `read_file` could not show this, as
    // it returns the same for a missing file.
    EXPECT_EQ(st.st_size, 0);
}

TEST_F(TempDir, ReplacementKeepsTheOldPermissions) {
    write_file(file, line("Liisa", 400));
    // 0604 is not a mode that the usual mask gives a new file, so finding it afterwards shows that
    // it was taken over from the old one.
    ASSERT_EQ(chmod(file.c_str(), 0604), 0);
    ASSERT_TRUE(scores::save_list(make_list({{"Matti", 523}}), file));
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    EXPECT_EQ(read_file(file), line("Matti", 523));
}

// Root playing in another user's folder: the new list is still that user's,
// with its group and mode, so their next save works.
struct OwnerCase {
    const char* what;
    // Plain numbers: `chown` needs no account with that id to exist on the machine.
    uid_t uid;
    gid_t gid;
    mode_t mode;
};

void PrintTo(const OwnerCase& c, std::ostream* os) { *os << c.what; }

class OwnerTest : public TempDir, public ::testing::WithParamInterface<OwnerCase> {};

TEST_P(OwnerTest, ReplacementKeepsTheOwnerGroupAndMode) {
    if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    const OwnerCase& c = GetParam();
    write_file(file, line("Liisa", 400));
    // The test runs as root, so a replacement made without care would belong to root. Giving the
    // old file away first makes that visible.
    ASSERT_EQ(chown(file.c_str(), c.uid, c.gid), 0);
    ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
    ASSERT_TRUE(scores::save_list(make_list({{"Matti", 523}}), file));
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, c.uid);
    EXPECT_EQ(st.st_gid, c.gid);
    EXPECT_EQ(st.st_mode & 07777, c.mode);
    EXPECT_EQ(read_file(file), line("Matti", 523));
}

INSTANTIATE_TEST_SUITE_P(Owners, OwnerTest,
                         ::testing::Values(OwnerCase{"Nobody", 65534, 65534, 0644},
                                           OwnerCase{"NobodyRootGroup", 65534, 0, 0660},
                                           OwnerCase{"AnotherUserPrivate", 12345, 54321, 0600}),
                         [](const auto& info) { return std::string(info.param.what); });

// Ways to make a save fail that work even for root.
struct FailureCase {
    const char* what;
    // Prepares the folder and may also point `file` elsewhere, as it gets the fixture's path by
    // reference. It is a plain function pointer, so the lambdas in the cases cannot capture
    // anything.
    void (*arrange)(const fs::path& dir, fs::path& file);
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.what; }

class SaveFailureTest : public TempDir, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SaveFailureTest, LeavesWhatWasThereAndSaysWhy) {
    GetParam().arrange(dir, file);
    // `symlink_status` looks at the thing itself without following a link, and gives "not found"
    // as a type when nothing is there, so the comparison works for each case.
    const auto type_before = fs::symlink_status(file).type();
    // Taken after `arrange`, so what the case itself put in the folder is not mistaken for
    // something the save left.
    const auto listing_before = listing();

    ::testing::internal::CaptureStderr();
    const scores::SaveResult saved = scores::save_list(make_list({{"Matti", 523}}), file);
    const std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_FALSE(saved);
    EXPECT_EQ(fs::symlink_status(file).type(), type_before) << "the thing in the file's place changed";
    EXPECT_EQ(err, "") << "the caller tells the player, not the save";
    // A result of 0 from `rfind` with start 0 means that the message begins with these words.
    EXPECT_EQ(saved.problem.rfind("could not save ", 0), 0u) << saved.problem;
    EXPECT_EQ(saved.problem.find('\n'), std::string::npos) << "one line: " << saved.problem;
    EXPECT_EQ(listing(), listing_before) << "a temporary file was left behind";
}

// The obstacles are in the paths, not in permission bits, which would not stop root.
const std::vector<FailureCase> failure_cases = {
    {"ListIsANonEmptyDirectory",
     [](const fs::path&, fs::path& file) {
         // A file cannot be renamed over a directory, and the file inside also keeps the directory
         // from being removed as an empty one.
         fs::create_directory(file);
         std::ofstream(file / "inside") << "x";
     }},
    {"DirectoryDoesNotExist", [](const fs::path& dir, fs::path& file) { file = dir / "missing" / "Lista.lst"; }},
    {"DirectoryIsAFile",
     [](const fs::path& dir, fs::path& file) {
         // "plain" is a file, so no path can lead through it.
         std::ofstream(dir / "plain") << "x";
         file = dir / "plain" / "Lista.lst";
     }},
};

INSTANTIATE_TEST_SUITE_P(Ways, SaveFailureTest, ::testing::ValuesIn(failure_cases),
                         [](const auto& info) { return std::string(info.param.what); });

// A failure between the steps of a save (a full disk while writing, an error
// while flushing, one just before the rename) keeps the old file whole.
class SaveStepTest : public TempDir, public ::testing::WithParamInterface<scores::SaveStep> {};

TEST_P(SaveStepTest, InjectedFailureKeepsTheOldFile) {
    const std::string old_bytes = line("Liisa", 400) + line("Pekka", 300);
    write_file(file, old_bytes);
    const scores::SaveStep failing = GetParam();

    // The hook gets each step as the save reaches it: 0 lets it go on, an error number makes it
    // fail there as if the system had reported that error.
    const scores::SaveResult saved = scores::save_list(
        make_list({{"Matti", 523}}), file, [&](scores::SaveStep step) { return step == failing ? ENOSPC : 0; });

    EXPECT_FALSE(saved);
    EXPECT_EQ(read_file(file), old_bytes);
    // Unlike a killed save, a failed one is still running and must remove its own temporary file.
    EXPECT_TRUE(strays().empty());
    EXPECT_NE(saved.problem.find("could not save"), std::string::npos) << saved.problem;
    EXPECT_NE(saved.problem.find(std::strerror(ENOSPC)), std::string::npos) << saved.problem;
}

// `Renamed` is left out because the new list is in place by then and the old bytes are gone;
// `AFolderThatCannotBeFlushedIsToldAsWhatIsTrue` covers that step.
INSTANTIATE_TEST_SUITE_P(Steps, SaveStepTest,
                         ::testing::Values(scores::SaveStep::TempCreated, scores::SaveStep::TempWritten,
                                           scores::SaveStep::TempSynced),
                         [](const auto& info) {
                             switch (info.param) {
                                 case scores::SaveStep::TempCreated: return "AfterCreate";
                                 case scores::SaveStep::TempWritten: return "AfterWrite";
                                 // `TempSynced` is the last step at which the old file is still in
                                 // place, hence the name.
                                 case scores::SaveStep::TempSynced: return "BeforeRename";
                                 case scores::SaveStep::Renamed: return "AfterRename";
                             }
                             return "Unknown";
                         });

// The folder's flush failing after the rename: the list is in place, and the
// one line says so, naming the folder, and what is not known.
TEST_F(TempDir, AFolderThatCannotBeFlushedIsToldAsWhatIsTrue) {
    const scores::SaveResult saved = scores::save_list(make_list({{"Matti", 523}}), file, [](scores::SaveStep step) {
        return step == scores::SaveStep::Renamed ? EIO : 0;
    });
    // Success and a message can come together: the result is true because the list was written,
    // yet `problem` is not empty. A caller that looks at `problem` only after a failure would miss
    // the warning.
    EXPECT_TRUE(saved) << "the list was written";
    EXPECT_EQ(read_file(file), line("Matti", 523));
    EXPECT_EQ(saved.problem, file.string() + " was written, but the folder '" + dir.string() +
                                 "' could not be flushed (" + std::strerror(EIO) +
                                 "), so whether it survives a power cut is not known");
}

// The process dying between writing the new contents and the rename (a crash,
// a kill, a power cut) leaves the old file as it was.
TEST_F(TempDir, DeathBeforeTheRenameKeepsTheOldFile) {
    // Forked, not run anew: the dying save must work in this test's folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    const std::string old_bytes = line("Liisa", 400);
    write_file(file, old_bytes);
    // The save runs in a forked child, which ends with code 7 at the last step before the rename.
    // The parent goes on with the same folder and looks at what the child left. The code shows
    // that the child died at this step and did not finish the save.
    EXPECT_EXIT(scores::save_list(make_list({{"Matti", 523}}), file,
                                  [](scores::SaveStep step) {
                                      // `_exit` runs no destructors or exit handlers, so the child
                                      // cannot tidy up, neither its temporary file nor the folder
                                      // that the parent still needs.
                                      if (step == scores::SaveStep::TempSynced) _exit(7);
                                      return 0;
                                  }),
                ::testing::ExitedWithCode(7), "");
    EXPECT_EQ(read_file(file), old_bytes);
    // Only the dead process's temporary file may lie beside it.
    for (const std::string& name : strays()) EXPECT_EQ(name.rfind(".Lista.lst.", 0), 0u) << name;
}

// ---- Files that are there but not ours to replace ----------------------------

bool one_line_naming(const std::string& problem, const std::string& words) {
    // Callers of this pass words that belong to one cause, such as the system's text for an error,
    // so a message about some other failure does not pass.
    return problem.find('\n') == std::string::npos && problem.find(words) != std::string::npos;
}

TEST_F(TempDir, FileWeMayNotReadIsUnreadableAndEmpty) {
    const std::string bytes = line("Liisa", 400) + line("Pekka", 300);
    write_file(file, bytes);
    ASSERT_EQ(chmod(file.c_str(), 0200), 0);
    // Open to everyone, so the file's own mode is the only thing that stops the ordinary user.
    ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
    // The number returned names the check that failed, and 0 means that all held, so a failure
    // here prints which one it was.
    EXPECT_EQ(as_ordinary_user([&] {
                  Lista list = stale_list();
                  const scores::LoadResult loaded = scores::load_list(list, file);
                  if (!loaded.unreadable) return 1;
                  if (list.LISTA != 0) return 2;
                  if (!one_line_naming(loaded.problem, std::strerror(EACCES))) return 3;
                  return 0;
              }),
              0);
    EXPECT_EQ(read_file(file), bytes);
}

TEST_F(TempDir, FileWeMayNotWriteIsLeftAlone) {
    const std::string bytes = line("Liisa", 400);
    write_file(file, bytes);
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    // A rename needs write permission on the folder only, not on the file it replaces. With the
    // folder open to all, a read-only list could be replaced, so the save has to look at the
    // file's own permission and refuse.
    ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
    EXPECT_EQ(as_ordinary_user([&] {
                  const scores::SaveResult saved = scores::save_list(make_list({{"Matti", 523}}), file);
                  if (saved) return 1;
                  if (!one_line_naming(saved.problem, "read-only")) return 2;
                  return 0;
              }),
              0);
    EXPECT_EQ(read_file(file), bytes);
    EXPECT_TRUE(strays().empty());
}

// A link in the list's place is saved through: its target is replaced, in
// the target's own folder, and the link stays.
struct LinkCase {
    const char* what;
    const char* link_text;  // relative to the list's folder
    const char* target;     // where the list really lives, in that folder
    // When false the link leads nowhere yet, and the save must create the target instead of
    // putting a file in the link's place.
    bool target_exists;
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.what; }

class SaveThroughLinkTest : public TempDir, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(SaveThroughLinkTest, ReplacesTheTargetAndKeepsTheLink) {
    const LinkCase& c = GetParam();
    fs::create_directories(dir / "real" / "deeper");
    // A link's text is read from the folder the link is in, so "deeper/second" means
    // real/deeper/second. In the `LinkToLink` case the way is Lista.lst, real/first,
    // real/deeper/second, and resolving the text from the list's own folder would miss it.
    fs::create_symlink("deeper/second", dir / "real" / "first");
    if (c.target_exists) write_file(dir / c.target, line("Liisa", 400));
    fs::create_symlink(c.link_text, file);

    ASSERT_TRUE(scores::save_list(make_list({{"Matti", 523}}), file));
    EXPECT_TRUE(fs::is_symlink(file));
    // The text must be the same as before, not rewritten to the final target or to an absolute
    // path.
    EXPECT_EQ(fs::read_symlink(file), c.link_text);
    EXPECT_EQ(read_file(dir / c.target), line("Matti", 523));
    // "real/first" is made in every case, used or not, so it is always expected. The set also
    // holds the names in subfolders, so a temporary file left beside the target would show as
    // well.
    std::set<std::string> expected = {"Lista.lst", "real", "real/deeper", "real/first", c.target};
    EXPECT_EQ(listing(), expected) << "a temporary file was left behind, or one went elsewhere";
}

const std::vector<LinkCase> link_cases = {
    {"Relative", "real/scores.lst", "real/scores.lst", true},
    {"ToNoFileYet", "real/scores.lst", "real/scores.lst", false},
    {"LinkToLink", "real/first", "real/deeper/second", true},
};

INSTANTIATE_TEST_SUITE_P(Links, SaveThroughLinkTest, ::testing::ValuesIn(link_cases),
                         [](const auto& info) { return std::string(info.param.what); });

// A process that has ended, for a temporary file that one left.
pid_t ended_process() {
    const pid_t pid = fork();
    if (pid == 0) _exit(0);
    // Waiting removes the ended child from the process table; until then its number would still
    // count as a process.
    waitpid(pid, nullptr, 0);
    return pid;
}

// A temporary file is named after the list, the number of the process that made it and a counter:
// ".Lista.lst.", number, ".", counter, ".tmp". A save may remove one only if the whole name fits,
// it is for this list and its process is gone.
TEST_F(TempDir, SaveRemovesTheTemporariesOfKilledSavesOnly) {
    const std::string dead = std::to_string(ended_process());
    // The parent is a running process other than the one that saves, so its file has to stay.
    const std::string living = std::to_string(getppid());
    // Two counters, so that removing only the file numbered 0 would not be enough.
    const std::vector<std::string> stale = {".Lista.lst." + dead + ".0.tmp", ".Lista.lst." + dead + ".17.tmp"};
    const std::set<std::string> kept = {
        ".Lista.lst." + living + ".0.tmp",  // a save still at work in another process
        ".Other.lst." + dead + ".0.tmp",    // another file's
        ".Lista.lst." + dead + ".tmp",      // not of this naming
        ".Lista.lst.x" + dead + ".0.tmp",  ".Lista.lst." + dead + ".0.tmp~", "Lista.lst." + dead + ".0.tmp",
    };
    for (const std::string& name : stale) write_file(dir / name, "half a list");
    for (const std::string& name : kept) write_file(dir / name, "not ours");

    ASSERT_TRUE(scores::save_list(make_list({{"Matti", 523}}), file));
    // One comparison for both directions: a stale file left over and a kept file lost each make
    // the sets differ. The save's own temporary file must be gone too.
    EXPECT_EQ(strays(), kept);
}

TEST_F(TempDir, SaveAfterAKilledSaveLeavesNoTemporary) {
    GTEST_FLAG_SET(death_test_style, "fast");
    // Makes the leftover with a real save that dies, not with a name written by hand, so the name
    // the save gives and the name it later looks for are tested against each other.
    EXPECT_EXIT(scores::save_list(make_list({{"Matti", 523}}), file,
                                  [](scores::SaveStep step) {
                                      if (step == scores::SaveStep::TempSynced) _exit(7);
                                      return 0;
                                  }),
                ::testing::ExitedWithCode(7), "");
    // Without this check the test would also pass if the killed save had left nothing to remove.
    ASSERT_EQ(strays().size(), 1u) << "the killed save left no temporary file to clean";
    ASSERT_TRUE(scores::save_list(make_list({{"Liisa", 400}}), file));
    EXPECT_TRUE(strays().empty());
    EXPECT_EQ(read_file(file), line("Liisa", 400));
}

}  // namespace
