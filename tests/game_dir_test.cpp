// --dir: the folder that holds the list, made when missing; a folder the
// list cannot be saved in costs the save, not the game.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "tests/support/run_headless.h"

namespace {

namespace fs = std::filesystem;
using vorky_test::InTempDir;
using vorky_test::RunResult;

class Dir : public InTempDir {
protected:
    // The whole program in a child process that runs as nobody when this one
    // is root, for whom no folder is read-only. Stderr and the exit code.
    RunResult run_unprivileged(const std::vector<std::string>& args) {
        int pipe_fds[2];
        EXPECT_EQ(::pipe(pipe_fds), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(pipe_fds[1], 2);
            ::close(pipe_fds[0]);
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
            std::ostringstream out, err;
            const int code = app::run_program(args, out, err);
            std::cerr << err.str() << std::flush;
            ::_exit(code);
        }
        ::close(pipe_fds[1]);
        RunResult result;
        char buffer[4096];
        for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;) result.err.append(buffer, n);
        ::close(pipe_fds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }
};

TEST_F(Dir, AMissingFolderIsMadeAndHoldsTheList) {
    std::ofstream("Lista.lst") << "          Matti523\r\n";  // the current folder's list is not used
    RunResult r = run("keys t\nkey esc\nkeys l\n", {"--dir", "data/vorky"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    ASSERT_TRUE(fs::is_directory("data/vorky"));
    EXPECT_TRUE(exists("data/vorky/Lista.lst"));
    EXPECT_EQ(read_file("data/vorky/Lista.lst"), "");
    EXPECT_EQ(read_file("Lista.lst"), "          Matti523\r\n");
}

TEST_F(Dir, AnExistingFoldersListIsReadAndWrittenBack) {
    fs::create_directory("data");
    std::ofstream("data/Lista.lst", std::ios::binary) << "          Matti523\r\n";
    RunResult r = run("keys t\nkey esc\nkeys l\n", {"--dir=data"});
    EXPECT_EQ(r.code, 0) << r.err;
    auto lists = r.screens_headed("Kymmenen Parasta Kuskia:");
    ASSERT_FALSE(lists.empty());
    EXPECT_NE(lists[0][2].find("Matti"), std::string::npos) << lists[0][2];
    EXPECT_EQ(read_file("data/Lista.lst"), "          Matti523\r\n");
    EXPECT_FALSE(exists("Lista.lst"));
}

TEST_F(Dir, AFileInItsPlaceIsABadCommandLine) {
    std::ofstream("data") << "not a folder";
    RunResult r = run("keys l\n", {"--dir", "data"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "vorky: cannot use 'data' for the list and screenshots: it is not a folder\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(read_file("data"), "not a folder");
    // Nor can a folder be made below a file.
    RunResult below = run("keys l\n", {"--dir", "data/vorky"});
    EXPECT_EQ(below.code, 2);
    EXPECT_TRUE(below.err.starts_with("vorky: cannot make the folder 'data/vorky': ")) << below.err;
    EXPECT_EQ(std::count(below.err.begin(), below.err.end(), '\n'), 1);
}

TEST_F(Dir, ALinkToNothingIsSaidToBeOne) {
    fs::create_symlink("gone", "data");
    RunResult r = run("keys l\n", {"--dir", "data"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err,
              "vorky: cannot use 'data' for the list and screenshots: it is a symbolic link to nothing ('gone' does "
              "not exist)\n");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status("data")));
    EXPECT_FALSE(exists("gone"));
}

TEST_F(Dir, InAReadOnlyFolderTheSaveFailsInOneLineAndTheGameGoesOn) {
    fs::create_directory("data");
    std::ofstream("data/Lista.lst", std::ios::binary) << "          Matti523\r\n";
    {
        std::ofstream input("input.txt");
        input << "keys t\nkey esc\nkeys l\n";
    }
    ASSERT_EQ(::chmod("data", 0555), 0);
    ASSERT_EQ(::chmod(".", 0755), 0);
    RunResult r = run_unprivileged({"--headless", "--input", "input.txt", "--dir", "data"});
    ::chmod("data", 0755);
    ASSERT_NE(r.code, 99) << "could not become nobody";
    EXPECT_EQ(r.code, 73) << r.err;  // the list screen was shown and L still quits, but the list was not saved
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("data/Lista.lst"), std::string::npos) << r.err;
    EXPECT_EQ(read_file("data/Lista.lst"), "          Matti523\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator("data"), fs::directory_iterator()), 1);
}

}  // namespace
