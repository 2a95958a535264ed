// The settings file, vorky.conf: each setting applied as its option would
// be, the command line over it, the lines that cannot be used told with
// their file and line while the rest still count, a file that cannot be
// read, and the write-back that changes only its own lines.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/settings.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using app::Options;

// Creates the missing parent folders first, because an ofstream does not create them. Text already
// in the file is replaced, and binary mode keeps each CR LF and LF as the case spelled it.
void write_file(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Returns the bytes unchanged, so CR LF can be compared exactly. A file that cannot be opened
// gives an empty string, not an error.
std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One row of the table below. An empty file text means that no file is created at all, and holds
// is asked about the options after both the file and the command line have been applied.
struct Case {
    const char* name;
    std::string file;               // the settings file's text
    std::vector<std::string> args;  // the command line
    std::function<bool(const Options&)> holds;
    std::string err;  // what is said on stderr, with FILE for the file's name
};

TEST(Settings, TheFileSetsWhatTheCommandLineWouldAndTheCommandLineWins) {
    const Case cases[] = {
        {"every setting",
         "scale = 3\nfullscreen = yes\nmute = on\ndelay-unit = 200\ntext = square\n"
         "palette = tritanopia\nsteer-keys = true\nlook = crt\npad-buttons = a, b\n"
         "sticky-buttons = yes\n",
         {},
         [](const Options& o) {
             // The file's "a, b" must give the same buttons as "a,b", so the space after the comma
             // does not count. A plain true for steer-keys turns them on with the default pair of
             // keys.
             return o.scale == 3 && o.fullscreen && o.mute && o.delay_unit_us == 200 &&
                    o.text == platform::TextLook::Square && o.palette == platform::Palette::Tritanopia &&
                    o.controls.steer_keys && o.controls.keys == platform::DEFAULT_STEER_KEYS &&
                    o.look == platform::Look::Crt && o.controls.pad == *platform::pad_buttons_named("a,b") &&
                    o.controls.sticky;
         },
         ""},
        {"comments, blanks, spaces and CR LF",
         "# my settings\r\n\r\n   scale=2   \r\n\tmute\t=\tno\r\n",
         {},
         [](const Options& o) { return o.scale == 2 && !o.mute; },
         ""},
        {"the last line of a key counts",
         "scale = 2\nscale = 5\n",
         {},
         [](const Options& o) { return o.scale == 5; },
         ""},
        {"the command line wins",
         "scale = 3\ntext = square\n",
         {"--scale", "2"},
         [](const Options& o) { return o.scale == 2 && o.text == platform::TextLook::Square; },
         ""},
        {"an unknown key, and the rest still counts",
         "mute = yes\nloudness = 11\nscale = 4\n",
         {},
         [](const Options& o) { return o.mute && o.scale == 4; },
         "vorky: FILE:2: unknown setting 'loudness'\n"},
        {"an option that is no setting",
         "headless = yes\n",
         {},
         [](const Options& o) { return !o.headless; },
         "vorky: FILE:1: unknown setting 'headless'\n"},
        {"a bad value keeps the option's default",
         "scale = 40\npalette = sepia\nmute = maybe\ntext = square\n",
         {},
         [](const Options& o) {
             // 40 is outside 1-16, so scale stays at its default of 0. The text setting comes
             // after the three bad lines, which shows that reading goes on past each of them.
             return o.scale == 0 && o.palette == platform::Palette::Standard && !o.mute &&
                    o.text == platform::TextLook::Square;
         },
         "vorky: FILE:1: bad value '40' for --scale (a whole number 1-16)\n"
         "vorky: FILE:2: bad value 'sepia' for --palette (standard, deuteranopia, protanopia or tritanopia)\n"
         "vorky: FILE:3: bad value 'maybe' for mute (yes or no)\n"},
        {"controls: bad names keep the defaults",
         "steer-keys = a,a\npad-buttons = lb\nsteer-keys = w,s\n",
         {},
         [](const Options& o) {
             // The first steer-keys line names one key twice and is refused, but the third line is
             // good and still counts, so the keys are w and s. With a single button named,
             // pad-buttons leaves the default pair.
             return o.controls.steer_keys && o.controls.keys == *platform::steer_keys_named("w,s") &&
                    o.controls.pad == platform::DEFAULT_PAD_BUTTONS;
         },
         "vorky: FILE:1: bad value 'a,a' for --steer-keys (two keys, such as a,d: a letter, a digit, left, "
         "right, up, down, space, enter, tab, backspace, insert, delete, home, end, pageup or pagedown)\n"
         "vorky: FILE:2: bad value 'lb' for --pad-buttons (two buttons, such as a,b: a, b, x, y, lb, rb, lt, rt, "
         "back, start, ls, rs, up, down, left or right)\n"},
        {"the command line's steering keys over the file's",
         "steer-keys = a,d\nsticky-buttons = no\n",
         {"--steer-keys"},
         [](const Options& o) {
             // The option without a value means the default keys, and it must replace the file's
             // a,d, not just confirm that steering keys are on. The file's sticky-buttons line is
             // not touched by it.
             return o.controls.steer_keys && o.controls.keys == platform::DEFAULT_STEER_KEYS && !o.controls.sticky;
         },
         ""},
        {"steer-keys = no", "steer-keys = no\n", {}, [](const Options& o) { return !o.controls.steer_keys; }, ""},
        {"a line with no '='",
         "fullscreen\nmute = 1\n",
         {},
         [](const Options& o) { return o.mute && !o.fullscreen; },
         "vorky: FILE:1: not a 'key = value' line: 'fullscreen'\n"},
        {"--no-config",
         "scale = 3\nloudness = 11\n",
         {"--no-config"},
         [](const Options& o) { return o.scale == 0; },
         ""},
        {"headless runs read none",
         "delay-unit = 5\n",
         {"--headless", "--input", "in.txt"},
         [](const Options& o) { return o.delay_unit_us == 1000; },
         ""},
        {"no file", "", {}, [](const Options& o) { return o.scale == 0 && !o.mute; }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vorky_test::TempFolder folder("vorky-settings");
        const fs::path file = folder.path() / "vorky" / "vorky.conf";
        // With an empty text neither the file nor its vorky folder exists, which is what the "no
        // file" row needs.
        if (!c.file.empty()) write_file(file, c.file);
        std::ostringstream err;
        auto parsed = app::options_with_settings(c.args, file, err);
        // Must hold before std::get below, which throws when the variant holds something else. As
        // an ASSERT it leaves the whole test, so the remaining rows do not run after a failure
        // here.
        ASSERT_TRUE(std::holds_alternative<Options>(parsed));
        EXPECT_TRUE(c.holds(std::get<Options>(parsed)));
        std::string want = c.err;
        // Each case has its own temporary folder, so the real path is known only here. Every FILE
        // is replaced, three times for the row with three bad values.
        for (std::size_t at; (at = want.find("FILE")) != std::string::npos;) want.replace(at, 4, file.string());
        EXPECT_EQ(err.str(), want);
    }
}

TEST(Settings, AFileThatCannotBeReadIsToldOnceAndTheGameStartsWithout) {
    vorky_test::TempFolder folder("vorky-settings");
    const fs::path file = folder.path() / "vorky.conf";
    fs::create_directories(file);  // a folder where the file should be
    std::ostringstream err;
    const std::vector<std::string> args{"--mute"};
    auto parsed = app::options_with_settings(args, file, err);
    ASSERT_TRUE(std::holds_alternative<Options>(parsed));
    EXPECT_TRUE(std::get<Options>(parsed).mute);
    // Comparing the whole of stderr, rather than searching in it, is what proves that the message
    // comes once and that nothing else is said.
    EXPECT_EQ(err.str(), "vorky: cannot read the settings " + file.string() +
                             ": it is a directory, not a regular file; going on without them\n");
    // Nor is it written over.
    const std::pair<std::string, std::string> full{"fullscreen", "yes"};
    // The pointer and the count 1 pass the single pair as a list of one, without a vector. A
    // non-empty result is the problem told; an empty one means the write succeeded.
    EXPECT_NE(app::write_settings(file, {&full, 1}), "");
    EXPECT_TRUE(fs::is_directory(file));
}

TEST(Settings, TheWriteBackChangesOnlyItsOwnLinesAndKeepsTheRest) {
    const struct {
        const char* name;
        std::string before;
        std::string after;
    } cases[] = {
        {"a new file", "", "fullscreen = yes\nscale = 3\n"},
        {"lines changed in place, comments and others kept",
         "# Vorky as I like it\nscale = 2   \n\n# colours\npalette = protanopia\nfullscreen=no\nloudness = 11\n",
         "# Vorky as I like it\nscale = 3\n\n# colours\npalette = protanopia\nfullscreen = yes\nloudness = 11\n"},
        {"the last of two lines", "scale = 2\n# scale = 9\nscale = 4\n",
         "scale = 2\n# scale = 9\nscale = 3\nfullscreen = yes\n"},
        {"CR LF kept, no last line end", "mute = yes\r\nscale = 2\r\nsteer-keys = yes",
         "mute = yes\r\nscale = 3\r\nsteer-keys = yes\nfullscreen = yes\n"},
    };
    // Keys not yet in the file are appended in this order. In the third case the last scale line,
    // 4, becomes 3, while the earlier 2 and the commented 9 stay, and fullscreen is added at the
    // end. In the fourth, the changed line keeps its CR LF, and the unfinished last line gets a
    // line end before fullscreen is appended.
    const std::vector<std::pair<std::string, std::string>> values{{"fullscreen", "yes"}, {"scale", "3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vorky_test::TempFolder folder("vorky-settings");
        // Two folder levels are missing when the case starts with no file, so write_settings has
        // to create them itself.
        const fs::path file = folder.path() / "config" / "vorky" / "vorky.conf";
        if (!c.before.empty()) write_file(file, c.before);
        EXPECT_EQ(app::write_settings(file, values), "");
        EXPECT_EQ(read_file(file), c.after);
        // Nothing is left beside it.
        EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
        // And it reads back as written.
        Options options;
        std::ostringstream err;
        // What is said on err is not compared, since the second case keeps its loudness line,
        // which reading reports as an unknown setting.
        app::read_settings(file, options, err);
        EXPECT_TRUE(options.fullscreen);
        EXPECT_EQ(options.scale, 3);
    }
}

TEST(Settings, ALinkedFileIsWrittenThroughAndStaysALink) {
    vorky_test::TempFolder folder("vorky-settings");
    write_file(folder.path() / "dotfiles" / "vorky.conf", "# kept in git\nscale = 2\n");
    fs::create_directories(folder.path() / "vorky");
    const fs::path link = folder.path() / "vorky" / "vorky.conf";
    fs::create_symlink(folder.path() / "dotfiles" / "vorky.conf", link);
    const std::pair<std::string, std::string> scale{"scale", "4"};
    EXPECT_EQ(app::write_settings(link, {&scale, 1}), "");
    // Putting a new file in the link's place would make it a regular file and leave the linked one
    // at scale = 2, so both the link and its target are checked.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(read_file(folder.path() / "dotfiles" / "vorky.conf"), "# kept in git\nscale = 4\n");
}

// The exit code of check run in a child process, or 128 + the signal that
// ended it: a write-back that would wait for ever is ended by the alarm.
int in_child_within(unsigned seconds, const std::function<int()>& check) {
    const pid_t pid = fork();
    if (pid == 0) {
        // SIGALRM is not handled here, so it ends a stuck child. Its number is 14 on Linux, which
        // the parent then returns as 128 + 14 = 142.
        alarm(seconds);
        // _exit skips the exit handlers and stream flushing that the child inherited from the test
        // program. Only the exit code reaches the parent, so check has to report through its
        // return value.
        _exit(check());
    }
    int status = 0;
    // A failed fork or wait gives -1, which no exit code or signal result can equal.
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// What is in the file's place and is no settings file of a few lines is not
// read whole, nor written back: a FIFO (which would hold the quit until a
// writer came), a link to a device that never ends, a file over the cap.
TEST(Settings, TheWriteBackLeavesAloneWhatIsNoSettingsFile) {
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"a FIFO", [](const fs::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0644), 0); }},
        {"a link to /dev/zero", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); }},
        {"a sparse file over the cap",
         [](const fs::path& file) {
             write_file(file, "scale = 2\n");
             // One byte over 1 MiB, 1048577 in all. Growing the file this way leaves a hole, so it
             // takes up few disk blocks despite its size.
             fs::resize_file(file, (1u << 20) + 1);
         }},
    };
    const std::pair<std::string, std::string> full{"fullscreen", "yes"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vorky_test::TempFolder folder("vorky-settings");
        const fs::path file = folder.path() / "vorky.conf";
        c.make(file);
        // stat follows links, so for the /dev/zero case this describes the device, and a link
        // replaced by a regular file would show another inode.
        struct stat before {};
        ASSERT_EQ(::stat(file.c_str(), &before), 0);
        EXPECT_EQ(in_child_within(3,
                                  [&] {
                                      const std::string problem = app::write_settings(file, {&full, 1});
                                      // Code 1 means no problem was told or it ran over several
                                      // lines, code 2 that it does not name the file, and 0 that
                                      // all is well.
                                      if (problem.empty() || problem.find('\n') != std::string::npos) return 1;
                                      return problem.find(file.string()) == std::string::npos ? 2 : 0;
                                  }),
                  0);
        struct stat after {};
        ASSERT_EQ(::stat(file.c_str(), &after), 0);
        // A new file renamed into place would have another inode, and data written into the sparse
        // file's hole would take more blocks. Together the two checks cover both ways of saving.
        EXPECT_EQ(after.st_ino, before.st_ino) << "replaced";
        EXPECT_EQ(after.st_blocks, before.st_blocks) << "written";
    }
}

// Two windows closed together each write back what they changed: every
// change is kept, whoever writes last.
TEST(Settings, WriteBacksAtOnceKeepEachOthersChanges) {
    vorky_test::TempFolder folder("vorky-settings");
    const fs::path file = folder.path() / "vorky.conf";
    write_file(file, "# mine\n");
    constexpr int WRITERS = 8;
    std::atomic<int> ready = 0;
    std::vector<std::thread> writers;
    for (int i = 0; i < WRITERS; ++i) {
        // The index is captured by value because the loop goes on changing it. The rest is
        // captured by reference, which holds because every thread is joined before those variables
        // go away.
        writers.emplace_back([&, i] {
            // Each writer counts itself in and then waits for all eight, so that the writes
            // overlap instead of running one thread after another.
            ++ready;
            while (ready < WRITERS) std::this_thread::yield();
            // Each thread rewrites its own key with 0, 1, 2 and 3, so 3 must be the value left for
            // all eight keys after 32 writes.
            for (int round = 0; round < 4; ++round) {
                const std::pair<std::string, std::string> value{"key" + std::to_string(i), std::to_string(round)};
                EXPECT_EQ(app::write_settings(file, {&value, 1}), "");
            }
        });
    }
    for (std::thread& writer : writers) writer.join();
    const std::string text = read_file(file);
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // comment is still the first line.
    EXPECT_EQ(text.rfind("# mine\n", 0), 0u) << text;
    for (int i = 0; i < WRITERS; ++i)
        EXPECT_NE(text.find("key" + std::to_string(i) + " = 3\n"), std::string::npos) << "key" << i << " lost:\n"
                                                                                      << text;
}

TEST(Settings, TheFileIsInTheConfigFolderOfTheDesktop) {
    const char* saved_config = std::getenv("XDG_CONFIG_HOME");
    const char* saved_home = std::getenv("HOME");
    // Copied before the first setenv, which may invalidate what getenv returned. The old pointers
    // serve afterwards only to tell whether a variable was set.
    const std::string config = saved_config ? saved_config : "", home = saved_home ? saved_home : "";
    setenv("HOME", "/home/player", 1);
    setenv("XDG_CONFIG_HOME", "/home/player/conf", 1);
    EXPECT_EQ(app::settings_file(), fs::path("/home/player/conf/vorky/vorky.conf"));
    // A relative XDG_CONFIG_HOME is to be ignored.
    setenv("XDG_CONFIG_HOME", "conf", 1);
    EXPECT_EQ(app::settings_file(), fs::path("/home/player/.config/vorky/vorky.conf"));
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(app::settings_file(), fs::path("/home/player/.config/vorky/vorky.conf"));
    // The environment belongs to the whole process, so later tests would see these values.
    // XDG_CONFIG_HOME is already unset here and needs setting only if it existed, while HOME still
    // holds the test's value and needs the else branch too.
    if (saved_config) setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    if (saved_home) setenv("HOME", home.c_str(), 1);
    else unsetenv("HOME");
}

}  // namespace
