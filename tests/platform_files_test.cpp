// The one way to the program's own files: what is read (only a regular
// file, never waited on, never past its kind's cap, never through a link
// where the program keeps the file itself), what a replacement does to what
// it finds in the file's place, and the lock.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <string>

#include "platform/files.h"
#include "tests/support/temp_folder.h"

namespace {
// While set, every allocation leaves errno changed, as POSIX lets a call
// that succeeds do (glibc's malloc does when the heap cannot grow in place).
bool allocations_change_errno = false;
}  // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (p == nullptr) throw std::bad_alloc{};
    if (allocations_change_errno) errno = ENOMEM;
    return p;
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

namespace fs = std::filesystem;
using platform::files::Kind;

void write_file(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// What is in a file's place, and what reading it as each kind gives.
struct ReadCase {
    const char* what;
    std::function<void(const fs::path& file)> make;
    Kind kind;
    const char* bytes;    // read whole, or nullptr
    const char* problem;  // words of the one line, when not read
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.what; }

const ReadCase read_cases[] = {
    {"RegularFile", [](const fs::path& f) { write_file(f, "keys l\n"); }, Kind::Recording, "keys l\n", nullptr},
    {"Nothing", [](const fs::path&) {}, Kind::Recording, nullptr, ""},
    {"Fifo", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, Kind::Settings, nullptr,
     "it is a FIFO, not a regular file"},
    {"LinkToADevice", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, Kind::Settings, nullptr,
     "it is a device, not a regular file"},
    {"Directory", [](const fs::path& f) { fs::create_directory(f); }, Kind::List, nullptr,
     "it is a directory, not a regular file"},
    {"LinkWhereLinksAreFollowed",
     [](const fs::path& f) {
         write_file(f.string() + ".real", "scale = 2\n");
         fs::create_symlink(f.filename().string() + ".real", f);
     },
     Kind::Settings, "scale = 2\n", nullptr},
    {"LinkWhereTheProgramKeepsTheFile",
     [](const fs::path& f) {
         write_file(f.string() + ".real", "a run\n");
         fs::create_symlink(f.filename().string() + ".real", f);
     },
     Kind::KeptRun, nullptr, "it is a symbolic link, which is not followed here"},
    {"SparseFileOverTheCap",
     [](const fs::path& f) {
         write_file(f, "scale = 2\n");
         fs::resize_file(f, (1u << 30));
     },
     Kind::Settings, nullptr, "it is larger than 1 MiB"},
};

class ReadWhole : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadWhole, ReadsOnlyARegularFileUnderItsCap) {
    const ReadCase& c = GetParam();
    vorky_test::TempFolder folder("vorky-files");
    const fs::path file = folder.path() / "file";
    c.make(file);
    // The whole path, and the name in its folder held open.
    const platform::files::Folder held(folder.path(), false);
    for (const platform::files::Whole& whole :
         {platform::files::read_whole(file, c.kind), platform::files::read_whole(held, "file", c.kind)}) {
        if (c.bytes != nullptr) {
            ASSERT_TRUE(whole.bytes) << whole.problem;
            EXPECT_EQ(*whole.bytes, c.bytes);
            continue;
        }
        EXPECT_FALSE(whole.bytes);
        EXPECT_EQ(whole.missing, std::string(c.problem).empty());
        if (!whole.missing) {
            EXPECT_EQ(whole.problem, c.problem);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ReadWhole, ::testing::ValuesIn(read_cases),
                         [](const auto& info) { return std::string(info.param.what); });

// A file that grows past the cap once open (or says nothing of its size)
// is not read beyond it: the reader is told the file is too large.
TEST(Reading, StopsAtTheCap) {
    vorky_test::TempFolder folder("vorky-files");
    const fs::path file = folder.path() / "Lista.lst";
    write_file(file, std::string((1u << 20) + 10, 'x'));
    platform::files::Reading in(file, Kind::List);
    ASSERT_TRUE(in.is_open()) << in.problem();
    std::string buffer(65536, '\0');
    std::size_t total = 0;
    long n;
    while ((n = in.read(buffer.data(), buffer.size())) > 0) total += static_cast<std::size_t>(n);
    EXPECT_EQ(n, -1);
    EXPECT_EQ(total, std::size_t{1} << 20);
    EXPECT_EQ(in.problem(), "it is larger than 1 MiB");
}

// A replacement where the program keeps the file itself replaces a link in
// its place, and leaves what the link pointed to alone.
TEST(Replace, InTheFolderALinkIsReplacedNotWrittenThrough) {
    vorky_test::TempFolder folder("vorky-files");
    write_file(folder.path() / "target", "not ours");
    fs::create_symlink(folder.path() / "target", folder.path() / "run.txt");
    const platform::files::Folder held(folder.path(), false);
    ASSERT_TRUE(platform::files::replace(held, "run.txt", "a run\n", Kind::KeptRun));
    EXPECT_FALSE(fs::is_symlink(folder.path() / "run.txt"));
    EXPECT_EQ(read_file(folder.path() / "run.txt"), "a run\n");
    EXPECT_EQ(read_file(folder.path() / "target"), "not ours");
    EXPECT_EQ(held.names(), (std::vector<std::string>{"run.txt", "target"})) << "a temporary file was left";
}

// A new file never replaces what is in its place, even a link to nothing,
// and leaves nothing of its own when it cannot be made.
TEST(Create, MakesANewFileOnly) {
    vorky_test::TempFolder folder("vorky-files");
    const fs::path picture = folder.path() / "vorky-0001.png";
    ASSERT_TRUE(platform::files::create(picture, "first", Kind::Picture));
    fs::create_symlink("nowhere", folder.path() / "vorky-0002.png");
    for (const char* name : {"vorky-0001.png", "vorky-0002.png"}) {
        const platform::files::Replaced made = platform::files::create(folder.path() / name, "second", Kind::Picture);
        EXPECT_FALSE(made) << name;
        EXPECT_EQ(made.error, EEXIST) << name;
    }
    EXPECT_EQ(read_file(picture), "first");
    EXPECT_EQ(platform::files::Folder(folder.path(), false).names(),
              (std::vector<std::string>{"vorky-0001.png", "vorky-0002.png"}));
}

// A folder the program keeps itself is not reached through a link either.
TEST(Folder, ALinkInTheFoldersPlaceIsNotFollowedWhereTheProgramKeepsIt) {
    vorky_test::TempFolder folder("vorky-files");
    fs::create_directory(folder.path() / "real");
    fs::create_symlink("real", folder.path() / "Lista.runs");
    const platform::files::Folder kept(folder.path() / "Lista.runs", false);
    EXPECT_FALSE(kept.is_open());
    EXPECT_FALSE(kept.missing());
    EXPECT_EQ(kept.problem(), "it is a symbolic link, which is not followed here");
    EXPECT_TRUE(platform::files::Folder(folder.path() / "Lista.runs", true).is_open());
}

// What is in the lock's place: a link (even to nothing) is replaced by a
// lock file of its own, nothing made where it pointed; what is no file is
// refused in one line; another program's lock is waited for, then said.
TEST(Lock, TakesOnlyARegularFileInTheFolder) {
    vorky_test::TempFolder folder("vorky-files");
    const fs::path lock = folder.path() / ".Lista.lst.lock";
    fs::create_symlink("../nowhere/made", lock);
    {
        const platform::files::Lock taken(folder.path(), ".Lista.lst.lock");
        EXPECT_TRUE(taken.held());
        EXPECT_EQ(taken.problem(), "the lock '" + lock.string() +
                                       "' was a symbolic link; it was removed, and a lock file made in its place");
    }
    EXPECT_FALSE(fs::is_symlink(lock));
    EXPECT_TRUE(fs::is_regular_file(lock));
    EXPECT_FALSE(fs::exists(folder.path().parent_path() / "nowhere"));

    fs::remove(lock);
    ASSERT_EQ(::mkfifo(lock.c_str(), 0644), 0);
    {
        const platform::files::Lock taken(folder.path(), ".Lista.lst.lock");
        EXPECT_FALSE(taken.held());
        EXPECT_EQ(taken.problem(), "the lock '" + lock.string() + "' is not a regular file, so it was not taken");
    }

    fs::remove(lock);
    const int other = ::open(lock.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    {
        const platform::files::Lock taken(folder.path(), ".Lista.lst.lock", std::chrono::milliseconds(20));
        EXPECT_FALSE(taken.held());
        EXPECT_EQ(taken.problem(), "another program has held the lock '" + lock.string() + "' for over 0.02 s");
    }
    ::close(other);
    const platform::files::Lock taken(folder.path(), ".Lista.lst.lock");
    EXPECT_TRUE(taken.held());
    EXPECT_EQ(taken.problem(), "");
}

// What failed is told with its own error, however the words that say so
// are put together: here a name one longer than the folder allows for the
// temporary file, while every allocation changes errno.
struct FailCase {
    const char* what;
    std::function<platform::files::Replaced(const fs::path& file)> write;
    const char* problem;  // the one line, with FOLDER for the folder
};

void PrintTo(const FailCase& c, std::ostream* os) { *os << c.what; }

const FailCase fail_cases[] = {
    {"Replace", [](const fs::path& f) { return platform::files::replace(f, "a run\n", Kind::Recording); },
     "cannot create a file in FOLDER: File name too long"},
    {"ReplaceInAFolder",
     [](const fs::path& f) {
         return platform::files::replace(platform::files::Folder(f.parent_path(), false), f.filename().string(),
                                         "a run\n", Kind::KeptRun);
     },
     "cannot create a file in FOLDER: File name too long"},
    {"Create", [](const fs::path& f) { return platform::files::create(f, "a picture", Kind::Picture); },
     "cannot create a file in FOLDER"},
};

class FailedWrite : public ::testing::TestWithParam<FailCase> {};

TEST_P(FailedWrite, SaysItsOwnError) {
    const FailCase& c = GetParam();
    vorky_test::TempFolder folder("vorky-files");
    const fs::path file = folder.path() / std::string(255, 'r');
    allocations_change_errno = true;
    const platform::files::Replaced written = c.write(file);
    allocations_change_errno = false;
    EXPECT_FALSE(written);
    EXPECT_EQ(written.error, ENAMETOOLONG) << std::strerror(written.error);
    std::string problem = c.problem;
    problem.replace(problem.find("FOLDER"), 6, folder.path().string());
    EXPECT_EQ(written.problem, problem);
    EXPECT_TRUE(platform::files::Folder(folder.path(), false).names().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, FailedWrite, ::testing::ValuesIn(fail_cases),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(FailedLock, SaysItsOwnError) {
    vorky_test::TempFolder folder("vorky-files");
    const fs::path file = folder.path() / "settings.conf";
    write_file(file, "scale = 2\n");
    allocations_change_errno = true;
    const platform::files::Lock lock(file, {});
    allocations_change_errno = false;
    EXPECT_FALSE(lock.held());
    EXPECT_EQ(lock.problem(), "cannot open the folder '" + file.string() + "' to lock it: " + std::strerror(ENOTDIR));
}

TEST(TempName, IsTheNameAReplacementGivesItsTemporaryFile) {
    EXPECT_EQ(platform::files::temp_name_of(".Lista.lst.123.4.tmp")->file, "Lista.lst");
    EXPECT_EQ(platform::files::temp_name_of(".Lista.lst.123.4.tmp")->pid, 123);
    for (const char* other : {".Lista.lst.123.tmp", "Lista.lst.123.4.tmp", ".Lista.lst.x123.4.tmp", ".123.4.tmp",
                              ".Lista.lst.0.4.tmp", ".Lista.lst.123.4.tmp~", ".tmp", ".a.tmp", "..tmp"})
        EXPECT_FALSE(platform::files::temp_name_of(other)) << other;
}

}  // namespace
