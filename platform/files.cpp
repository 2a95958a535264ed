/*
 * Opens folders and files by descriptor, checks what was opened, and reads it under the byte cap
 * that its kind has in KINDS. A Folder holds a directory descriptor that listing, removal,
 * flushing and a Reading by name work relative to. A failed open or read is kept as text in
 * problem_. read_whole builds a Reading, which opens and checks the file, and read_all then drains
 * it. The functions at the end parse temporary file names, test for a living process and follow
 * links by hand.
 */
#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::files {
namespace {

// What is in a file's place, when it is not a regular file.
std::string not_regular(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a directory, not a regular file";
    if (S_ISFIFO(mode)) return "it is a FIFO, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a regular file";
    if (S_ISSOCK(mode)) return "it is a socket, not a regular file";
    return "it is not a regular file";
}

const char* const NOT_FOLLOWED = "it is a symbolic link, which is not followed here";

}  // namespace

// Uses a larger unit only when it divides exactly: 1048576 gives "1 MiB", but 1536 leaves 512 over
// a KiB and gives "1536 bytes".
std::string size_text(std::size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

// ---- Folders ----------------------------------------------------------------

Folder::Folder(std::filesystem::path path, bool follow_link) : path_(path.empty() ? "." : std::move(path)) {
    fd_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY | (follow_link ? 0 : O_NOFOLLOW));
    if (fd_ >= 0) return;
    // Saved at once, because the lstat below may overwrite errno.
    const int error = errno;
    error_ = error;
    missing_ = error == ENOENT;
    struct stat st {};
    // Linux answers ENOTDIR both for a link and for a plain file when O_DIRECTORY and O_NOFOLLOW
    // are combined, so the path is looked at again to tell them apart.
    const bool link = !follow_link && ::lstat(path_.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    problem_ = link ? NOT_FOLLOWED : std::strerror(error);
}

Folder::~Folder() {
    if (fd_ >= 0) ::close(fd_);
}

Folder::Folder(Folder&& other) noexcept
    : path_(std::move(other.path_)),
      fd_(other.fd_),
      missing_(other.missing_),
      problem_(std::move(other.problem_)),
      error_(other.error_) {
    // The descriptor has one owner: without this, the destructor of the moved-from folder would
    // close it under the new one.
    other.fd_ = -1;
}

std::vector<std::string> Folder::names() const {
    std::vector<std::string> found;
    if (fd_ < 0) return found;
    // A description of its own, so that reading it moves no one else's place.
    const int own = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (own < 0) return found;
    DIR* dir = ::fdopendir(own);
    // Once fdopendir succeeds, closedir closes the descriptor too; only on failure is it still
    // ours to close.
    if (dir == nullptr) {
        ::close(own);
        return found;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        // Copied, since the next readdir may overwrite the entry that name points into.
        if (name != "." && name != "..") found.emplace_back(name);
    }
    ::closedir(dir);
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<std::string> Folder::regular_files() const {
    std::vector<std::string> files;
    for (std::string& name : names()) {
        struct stat st {};
        // A name that vanished since it was listed fails here and is left out.
        if (::fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            files.push_back(std::move(name));
    }
    return files;
}

bool Folder::remove(const std::string& name) const { return fd_ >= 0 && ::unlinkat(fd_, name.c_str(), 0) == 0; }

int Folder::flush() const {
    if (fd_ < 0) return EBADF;
    return ::fsync(fd_) == 0 ? 0 : errno;
}

// ---- Reading ------------------------------------------------------------------

Reading::Reading(const std::filesystem::path& path, Kind kind) { open_at(AT_FDCWD, path.c_str(), kind); }

Reading::Reading(const Folder& folder, const std::string& name, Kind kind) {
    // A folder that could not be opened passes its reason on, so a file in a missing folder counts
    // as missing too.
    if (!folder.is_open()) {
        missing_ = folder.missing();
        problem_ = folder.problem();
        return;
    }
    open_at(folder.fd(), name.c_str(), kind);
}

void Reading::open_at(int folder, const char* name, Kind kind) {
    const bool follow = rule(kind).follows_links;
    // Non-blocking, so that a FIFO in the file's place cannot hang the
    // program; only a regular file is read at all.
    fd_ = ::openat(folder, name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (follow ? 0 : O_NOFOLLOW));
    if (fd_ < 0) {
        const int error = errno;
        // ENOTDIR means that a parent in the path is no folder, so no file can be there either.
        missing_ = error == ENOENT || error == ENOTDIR;
        problem_ = error == ELOOP && !follow ? NOT_FOLLOWED : std::strerror(error);
        return;
    }
    check(kind);
}

void Reading::check(Kind kind) {
    struct stat st {};
    // Asks the open descriptor, not the name, so the file judged is the one that will be read even
    // if the name is replaced meanwhile.
    if (::fstat(fd_, &st) != 0) {
        problem_ = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        problem_ = not_regular(st.st_mode);
    } else {
        size_ = static_cast<std::size_t>(st.st_size);
        max_ = left_ = rule(kind).max_bytes;
        return;
    }
    ::close(fd_);
    // Makes is_open() false and keeps the destructor from closing the number a second time.
    fd_ = -1;
}

Reading::~Reading() {
    if (fd_ >= 0) ::close(fd_);
}

// Callers pass a size above 0, since a read of 0 bytes returns 0 and looks like the end.
long Reading::read(char* buffer, std::size_t size) {
    if (fd_ < 0) return -1;
    // At the cap, one byte more tells the end from a file too large.
    char probe = 0;
    const bool at_cap = left_ == 0;
    for (;;) {
        const ssize_t n = at_cap ? ::read(fd_, &probe, 1) : ::read(fd_, buffer, std::min(size, left_));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            problem_ = std::strerror(errno);
            return -1;
        }
        if (at_cap && n > 0) {
            problem_ = "it is larger than " + size_text(max_);
            return -1;
        }
        // At the cap n can only be 0 here, so left_ cannot wrap below zero.
        left_ -= static_cast<std::size_t>(n);
        return static_cast<long>(n);
    }
}

namespace {

Whole read_all(Reading& in, std::size_t max_bytes) {
    if (!in.is_open()) return {std::nullopt, in.missing(), in.problem()};
    // Refused before a byte is read: a sparse file of a gigabyte costs nothing.
    if (in.size() > max_bytes) return {std::nullopt, false, "it is larger than " + size_text(max_bytes)};
    std::string bytes;
    bytes.resize(std::min<std::size_t>(in.size(), max_bytes));
    std::size_t got = 0;
    for (;;) {
        // A full buffer does not prove the end, as the file may have grown since it was opened.
        // For 10 bytes, the first read fills the buffer, it grows to 4096, the next read returns
        // 0, and it is cut back to 10. The limit is max_bytes + 1 so that one byte stays free at
        // the cap and read() gets to make its probe.
        if (got == bytes.size()) bytes.resize(std::min(max_bytes + 1, std::max<std::size_t>(4096, bytes.size() * 2)));
        const long n = in.read(bytes.data() + got, bytes.size() - got);
        if (n < 0) return {std::nullopt, false, in.problem()};
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return {std::move(bytes), false, {}};
}

}  // namespace

Whole read_whole(const std::filesystem::path& path, Kind kind) {
    Reading in(path, kind);
    return read_all(in, rule(kind).max_bytes);
}

Whole read_whole(const Folder& folder, const std::string& name, Kind kind) {
    Reading in(folder, name, kind);
    return read_all(in, rule(kind).max_bytes);
}

// ---- Temporary files ----------------------------------------------------------

std::optional<TempName> temp_name_of(std::string_view name) {
    // ".tmp" alone is no name of ours, and would leave nothing to cut.
    if (name.size() < 6 || !name.starts_with('.') || !name.ends_with(".tmp")) return std::nullopt;
    name.remove_prefix(1);
    name.remove_suffix(4);
    // The last two dot-separated words, from the end: SERIAL, then PID.
    std::string_view numbers[2];
    // Working from the end leaves dots in NAME alone: ".a.b.123.4.tmp", now "a.b.123.4", yields
    // "4", then "123", and leaves "a.b".
    for (std::string_view& number : numbers) {
        const std::size_t dot = name.rfind('.');
        if (dot == std::string_view::npos) return std::nullopt;
        number = name.substr(dot + 1);
        if (number.empty() || number.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
        name = name.substr(0, dot);
    }
    pid_t pid = 0;
    const std::string_view digits = numbers[1];
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    // A PID too large for pid_t is refused through error; the serial is only checked for digits,
    // so its length does not matter.
    if (error != std::errc{} || end != digits.data() + digits.size() || pid <= 0 || name.empty()) return std::nullopt;
    return TempName{std::string(name), pid};
}

// Signal 0 delivers nothing and only tests the process. EPERM means it exists under another user,
// so ESRCH alone counts as gone. Zero and negative values would address process groups.
bool maker_gone(pid_t pid) { return pid > 0 && pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH; }

std::filesystem::path link_target(const std::filesystem::path& path) {
    // lstat and readlink themselves: the standard library's versions bring
    // its error messages' formatting (printf's) into the page.
    std::filesystem::path target = path;
    // The bound ends a circle of links. A missing path stops the walk as well, so a link to
    // nothing yields the name it points to.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        // readlink cuts a long target silently, so one spare byte shows it: a 9-byte target gets a
        // buffer of 10, and a result of 10 may be incomplete. Some file systems report a link's
        // size as 0, hence the fallback.
        std::string next(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t size = ::readlink(target.c_str(), next.data(), next.size());
        if (size <= 0 || static_cast<std::size_t>(size) == next.size()) break;  // gone, or changed meanwhile
        next.resize(static_cast<std::size_t>(size));
        const std::filesystem::path link(next);
        // A relative target counts from the link's own folder: "/a/b" pointing to "c/d" leads to
        // "/a/c/d".
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    return target;
}

}  // namespace platform::files
