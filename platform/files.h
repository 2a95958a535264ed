#pragma once
// Every file of the program's own is read and replaced through here: the
// list and the runs kept beside it, the list's lock, the settings, and the
// recordings, input files and ghosts it plays. The rules are kept once:
//
// - A file is opened without blocking and read only when it is a regular
//   file: a FIFO or a device in its place is refused in one line, never
//   waited on or read for ever.
// - Each kind of file has a size cap (KINDS): more is not read.
// - A file the program keeps itself (a kept run, the lock) is never reached
//   through a symbolic link, and what is done in its folder is done
//   relative to that folder, held open. The list and the settings, which a
//   player may keep elsewhere, are read and written through their links.
// - A file is replaced whole: a temporary file beside it, flushed, renamed
//   over it, the folder flushed, the old file's owner and mode kept.
// - Two programs writing one file take turns under a lock, and one that
//   waited too long says so.

#include <array>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace platform::files {

enum class Kind { List, KeptRun, Lock, Settings, Recording, Picture };

struct KindRule {
    Kind kind;
    // The most that is read of a file of this kind.
    std::size_t max_bytes;
    // A symbolic link in its place is followed: read through, and written
    // through so that the link stays a link.
    bool follows_links;
    // Its replacement waits for the disk (the file, then its folder), so that
    // it survives a power cut.
    bool flushed;
};

// The one table of the kinds. A list is ten short lines; a kept run, a few
// kilobytes for each stage; a recording of a long session, megabytes. A
// picture (a screenshot, --png) is never read, and not worth a wait.
inline constexpr std::array<KindRule, 6> KINDS{{
    {Kind::List, std::size_t{1} << 20, true, true},
    {Kind::KeptRun, std::size_t{4} << 20, false, true},
    {Kind::Lock, 0, false, true},
    {Kind::Settings, std::size_t{1} << 20, true, true},
    {Kind::Recording, std::size_t{64} << 20, true, true},
    {Kind::Picture, 0, false, false},
}};

constexpr const KindRule& rule(Kind kind) {
    for (const KindRule& r : KINDS)
        if (r.kind == kind) return r;
    return KINDS[0];
}

// "64 MiB", "512 bytes": a cap as a message says it.
std::string size_text(std::size_t bytes);

// A folder held open, so that what is read, made and removed in it stays in
// it whatever is renamed around it meanwhile.
class Folder {
public:
    // follow_link: whether a symbolic link in the folder's own place is
    // followed. Not open (problem() says why) when it cannot be.
    Folder(std::filesystem::path path, bool follow_link);
    ~Folder();
    Folder(Folder&& other) noexcept;
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    Folder& operator=(Folder&&) = delete;

    bool is_open() const { return fd_ >= 0; }
    bool missing() const { return missing_; }  // nothing in its place
    const std::string& problem() const { return problem_; }
    int error() const { return error_; }  // the errno value of the failed open
    const std::filesystem::path& path() const { return path_; }
    int fd() const { return fd_; }

    // The names of the regular files in it (links are not followed, so a
    // link is not among them), sorted.
    std::vector<std::string> regular_files() const;
    // Every name in it but "." and "..", sorted.
    std::vector<std::string> names() const;
    // Removes a name in it (a link itself, never what it points to).
    bool remove(const std::string& name) const;
    // Flushes the folder, so that the renames in it survive a power cut;
    // the errno value when it could not be, else 0.
    int flush() const;

private:
    std::filesystem::path path_;
    int fd_ = -1;
    bool missing_ = false;
    std::string problem_;
    int error_ = 0;
};

// A file of ours open for reading: at a path, or a name in a folder held
// open. A link in its place is followed only where the kind says so.
class Reading {
public:
    Reading(const std::filesystem::path& path, Kind kind);
    Reading(const Folder& folder, const std::string& name, Kind kind);
    ~Reading();
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

    bool is_open() const { return fd_ >= 0; }
    // Nothing in its place (or a link to nothing, where links are followed).
    bool missing() const { return missing_; }
    // Why it cannot be read: its errno's words, "it is a FIFO, not a
    // regular file", "it is larger than 1 MiB".
    const std::string& problem() const { return problem_; }
    // The file's size when it was opened.
    std::size_t size() const { return size_; }
    // Up to size bytes; 0 at the end, -1 after an error (problem() says
    // which). A file that goes on past the kind's cap is an error.
    long read(char* buffer, std::size_t size);

private:
    void open_at(int folder, const char* name, Kind kind);
    void check(Kind kind);
    int fd_ = -1;
    bool missing_ = false;
    std::string problem_;
    std::size_t size_ = 0;
    std::size_t max_ = 0;   // the kind's cap
    std::size_t left_ = 0;  // of the cap
};

// A whole file of ours, or why not.
struct Whole {
    std::optional<std::string> bytes;
    bool missing = false;  // nothing in its place
    std::string problem;   // why it cannot be read, when it is there
};
Whole read_whole(const std::filesystem::path& path, Kind kind);
Whole read_whole(const Folder& folder, const std::string& name, Kind kind);

// The file a replacement replaces: the path itself, or where its symbolic
// links lead, so that a link stays a link.
std::filesystem::path link_target(const std::filesystem::path& path);

// The steps of a replacement, for tests that make one fail in the middle.
enum class Step { TempCreated, TempWritten, TempSynced, Renamed };
// Called after each step; a non-zero errno value stops the replacement
// there, as a failure of the next step with that error would.
using StepHook = std::function<int(Step)>;

struct Replaced {
    bool replaced = false;
    // Why it was not replaced ("cannot create a file in FOLDER: ...", "it is
    // read-only (...); the file was left as it was"); or, when it was, the
    // one line that says the folder could not be flushed.
    std::string problem;
    int error = 0;  // the errno value of what failed
    explicit operator bool() const { return replaced; }
};

// Replaces the file at path with bytes (made when missing), through its
// links when the kind follows them. A file we may not write is left alone;
// one that already holds exactly these bytes is kept as it is. Temporary
// files that replacements killed on the way left beside it are removed.
Replaced replace(const std::filesystem::path& path, std::string_view bytes, Kind kind, const StepHook& hook = {});
// The same for the file name in folder, never through a link: a link in
// its place is replaced by the file.
Replaced replace(const Folder& folder, const std::string& name, std::string_view bytes, Kind kind,
                 const StepHook& hook = {});

// A new file at path, never one replacing what is there: written whole
// beside it, then linked into its place, which fails (EEXIST) when the name
// is taken meanwhile. Nothing of it is left when it fails.
Replaced create(const std::filesystem::path& path, std::string_view bytes, Kind kind);

// A replacement's temporary file is ".NAME.PID.SERIAL.tmp" beside NAME.
struct TempName {
    std::string file;  // NAME
    pid_t pid = 0;
};
std::optional<TempName> temp_name_of(std::string_view name);
// Whether the process that made a temporary file is gone (not this one).
bool maker_gone(pid_t pid);

// How long a lock held by another program is waited for. A save holds it
// for as long as writing and flushing a small file take; one held far
// longer belongs to a program that is stopped.
constexpr std::chrono::milliseconds LOCK_PATIENCE{10000};

// An advisory lock (flock) that two programs writing one file take in turn,
// released when it goes. NAME in the folder is the lock's own file, made
// when missing and never reached through a link (a link in its place is
// replaced); with no name the folder itself is locked.
class Lock {
public:
    Lock(const std::filesystem::path& folder, const std::string& name,
         std::chrono::milliseconds patience = LOCK_PATIENCE);
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    bool held() const { return fd_ >= 0; }
    // One line worth telling: why it is not held (another program held it
    // past the patience, its place holds what is no lock), or, held, that a
    // link in its place was replaced. Empty when all went well, or when it
    // simply could not be made (a folder we may not write, where the write
    // fails anyway and says so).
    const std::string& problem() const { return problem_; }

private:
    int open_file(const std::filesystem::path& folder, const std::string& name);
    int fd_ = -1;
    std::string problem_;
};

}  // namespace platform::files
