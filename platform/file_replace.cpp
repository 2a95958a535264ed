// Replacing a file of ours whole, and the lock two programs take in turn
// (platform/files.h).

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/text_out.h"

namespace platform::files {
namespace {

bool write_all(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Removes the temporary files of name that replacements killed on the way
// left in the folder: only regular files of that naming whose process is gone.
void remove_stale_temps(const Folder& folder, const std::string& name) {
    for (const std::string& entry : folder.names()) {
        const auto temp = temp_name_of(entry);
        if (!temp || temp->file != name || !maker_gone(temp->pid)) continue;
        struct stat st {};
        if (::fstatat(folder.fd(), entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            folder.remove(entry);
    }
}

// Whether name in the folder is a regular file of exactly these bytes.
bool holds(const Folder& folder, const std::string& name, std::string_view bytes, Kind kind) {
    Reading in(folder, name, kind);
    if (!in.is_open() || in.size() != bytes.size()) return false;
    // One byte more than expected is asked for, so a file grown since the
    // stat does not pass.
    std::string read(bytes.size() + 1, '\0');
    std::size_t got = 0;
    for (long n; got < read.size() && (n = in.read(read.data() + got, read.size() - got)) > 0;)
        got += static_cast<std::size_t>(n);
    return got == bytes.size() && read.compare(0, got, bytes) == 0;
}

// The temporary file beside name, made anew: ".NAME.PID.SERIAL.tmp",
// unique to this process and attempt; its name in temp.
int make_temp(const Folder& folder, const std::string& name, std::string& temp) {
    static unsigned serial = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = "." + name + "." + std::to_string(::getpid()) + "." + std::to_string(serial++) + ".tmp";
        const int fd =
            ::openat(folder.fd(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// The replacement keeps the old file's owner, group and permissions, so
// that root playing in a user's folder leaves the user a file they can
// still replace. Taking another's owner is root's alone; elsewhere the new
// file stays ours, as creating it anew would leave it.
bool keep_owner_and_mode(int fd, const struct stat& old) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
        // Neither the owner nor the group is ours to give.
    }
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

Replaced replace_in(const Folder& folder, const std::string& name, std::string_view bytes, Kind kind,
                    const StepHook& after_step, const std::string& shown) {
    const std::string dir = folder.path().string();
    if (!folder.is_open()) return {false, "cannot create a file in " + dir + ": " + folder.problem(), folder.error()};
    int fd = -1;
    std::string temp;
    // The error comes first and the words are put together here, so that
    // building them cannot change errno before it is read.
    const auto fail = [&](int error, std::string_view what, std::string_view file) {
        if (fd >= 0) ::close(fd);
        if (!temp.empty()) ::unlinkat(folder.fd(), temp.c_str(), 0);
        return Replaced{false, std::string(what).append(file) + ": " + std::strerror(error), error};
    };
    const auto hook = [&](Step step) { return after_step ? after_step(step) : 0; };

    struct stat old {};
    const bool exists = ::fstatat(folder.fd(), name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    const bool regular = exists && S_ISREG(old.st_mode);
    // A file we may not write stays as it is, as it would where creating it
    // anew fails; the rename below would replace it all the same.
    if (exists && !S_ISLNK(old.st_mode) && ::faccessat(folder.fd(), name.c_str(), W_OK, AT_EACCESS) != 0 &&
        (errno == EACCES || errno == EPERM)) {
        const int error = errno;
        return {false, std::string("it is read-only (") + std::strerror(error) + "); the file was left as it was",
                error};
    }

    remove_stale_temps(folder, name);
    // A file that already holds these bytes is kept as it is, without the flushes.
    if (regular && holds(folder, name, bytes, kind)) return {true, {}};

    fd = make_temp(folder, name, temp);
    if (fd < 0) {
        temp.clear();
        return fail(errno, "cannot create a file in ", dir);
    }
    const std::string temp_shown = (folder.path() / temp).string();
    if (regular && !keep_owner_and_mode(fd, old)) return fail(errno, "cannot set the permissions of ", temp_shown);
    if (const int e = hook(Step::TempCreated)) return fail(e, "cannot write ", temp_shown);
    if (!write_all(fd, bytes)) return fail(errno, "cannot write ", temp_shown);
    if (const int e = hook(Step::TempWritten)) return fail(e, "cannot flush ", temp_shown);
    if (rule(kind).flushed && ::fsync(fd) != 0) return fail(errno, "cannot flush ", temp_shown);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail(errno, "cannot close ", temp_shown);
    if (const int e = hook(Step::TempSynced)) return fail(e, "cannot replace the file", {});
    if (::renameat(folder.fd(), temp.c_str(), folder.fd(), name.c_str()) != 0)
        return fail(errno, "cannot replace the file", {});
    temp.clear();

    // The rename itself reaches the disk only with the folder. The file is
    // in place whatever happens here; only its surviving a power cut is in
    // doubt.
    int flushed = hook(Step::Renamed);
    if (flushed == 0 && rule(kind).flushed) flushed = folder.flush();
    if (flushed == 0) return {true, {}};
    return {true, shown + " was written, but the folder '" + dir + "' could not be flushed (" + std::strerror(flushed) +
                      "), so whether it survives a power cut is not known"};
}

std::string seconds_text(std::chrono::milliseconds time) { return thousandths(time.count()); }

}  // namespace

Replaced replace(const std::filesystem::path& path, std::string_view bytes, Kind kind, const StepHook& hook) {
    const std::filesystem::path target = rule(kind).follows_links ? link_target(path) : path;
    const Folder folder(target.parent_path(), true);
    return replace_in(folder, target.filename().string(), bytes, kind, hook, path.string());
}

Replaced replace(const Folder& folder, const std::string& name, std::string_view bytes, Kind kind,
                 const StepHook& hook) {
    return replace_in(folder, name, bytes, kind, hook, (folder.path() / name).string());
}

Replaced create(const std::filesystem::path& path, std::string_view bytes, Kind kind) {
    const Folder folder(path.parent_path(), true);
    const std::string name = path.filename().string();
    if (!folder.is_open()) return {false, "cannot create a file in " + folder.path().string(), folder.error()};
    std::string temp;
    const int fd = make_temp(folder, name, temp);
    if (fd < 0) {
        const int error = errno;
        return {false, "cannot create a file in " + folder.path().string(), error};
    }
    bool done = write_all(fd, bytes) && (!rule(kind).flushed || ::fsync(fd) == 0);
    done = ::close(fd) == 0 && done;
    // A link fails where the name is taken, where a rename would replace it.
    done = done && ::linkat(folder.fd(), temp.c_str(), folder.fd(), name.c_str(), 0) == 0;
    const int error = done ? 0 : errno;
    ::unlinkat(folder.fd(), temp.c_str(), 0);
    if (!done) return {false, "cannot write " + path.string() + ": " + std::strerror(error), error};
    if (rule(kind).flushed) folder.flush();
    return {true, {}, 0};
}

// ---- The lock -----------------------------------------------------------------

Lock::Lock(const std::filesystem::path& folder, const std::string& name, std::chrono::milliseconds patience) {
    fd_ = open_file(folder, name);
    if (fd_ < 0) return;
    const std::string shown = (name.empty() ? folder : folder / name).string();
    const auto give_up = std::chrono::steady_clock::now() + patience;
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        const bool waiting = error == EWOULDBLOCK || error == EINTR;
        if (!waiting || std::chrono::steady_clock::now() > give_up) {
            ::close(fd_);
            fd_ = -1;
            problem_ =
                waiting ? "another program has held the lock '" + shown + "' for over " + seconds_text(patience) + " s"
                        : "cannot take the lock '" + shown + "': " + std::strerror(error);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

Lock::~Lock() {
    if (fd_ >= 0) ::close(fd_);
}

int Lock::open_file(const std::filesystem::path& folder, const std::string& name) {
    const auto quiet = [](int error) { return error == EACCES || error == EPERM || error == EROFS || error == ENOENT; };
    if (name.empty()) {
        const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
        const int error = fd < 0 ? errno : 0;
        if (fd < 0 && !quiet(error))
            problem_ = "cannot open the folder '" + folder.string() + "' to lock it: " + std::strerror(error);
        return fd;
    }
    const Folder dir(folder, true);
    if (!dir.is_open()) return -1;  // no folder to write in: the write says why
    const std::string shown = (folder / name).string();
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Read-only is enough for flock, and lets another user lock a lock
        // file root made. Never through a link: a link to nothing would
        // make its target, wherever it points.
        const int fd =
            ::openat(dir.fd(), name.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
        if (fd >= 0) {
            struct stat st {};
            if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return fd;
            ::close(fd);
            problem_ = "the lock '" + shown + "' is not a regular file, so it was not taken";
            return -1;
        }
        const int error = errno;
        if (error == ELOOP) {
            // A link in the lock's place is removed (the link, not what it
            // points to), the lock made anew, and that said.
            if (dir.remove(name)) {
                problem_ =
                    "the lock '" + shown + "' was a symbolic link; it was removed, and a lock file made in its place";
                continue;
            }
            const int unremoved = errno;
            problem_ =
                "the lock '" + shown + "' is a symbolic link that cannot be removed: " + std::strerror(unremoved);
            return -1;
        }
        if (error == EISDIR) {
            problem_ = "the lock '" + shown + "' is a directory, so it was not taken";
        } else if (!quiet(error)) {
            problem_ = "cannot open the lock '" + shown + "': " + std::strerror(error);
        }
        return -1;
    }
    problem_ = "the lock '" + shown + "' keeps being replaced by a symbolic link, so it was not taken";
    return -1;
}

}  // namespace platform::files
