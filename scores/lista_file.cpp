#include "scores/lista_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace scores {
namespace {

constexpr int END = -1;
constexpr int CR = 13;
constexpr int LF = 10;
constexpr int EOF_BYTE = 26;

// Byte-at-a-time reading through a small buffer. The data ends at the end of
// the source, at a read error or at the first byte 26, and stays ended.
class Reader {
public:
    explicit Reader(ByteSource& source) : source_(source) {}

    // The next byte (0..255) without taking it, or END.
    int peek() {
        if (ended_) return END;
        if (pos_ == len_) {
            const long n = source_.read(buffer_.data(), buffer_.size());
            if (n <= 0) {
                failed_ = n < 0;
                ended_ = true;
                return END;
            }
            len_ = static_cast<std::size_t>(std::min<long>(n, static_cast<long>(buffer_.size())));
            pos_ = 0;
        }
        const int c = static_cast<unsigned char>(buffer_[pos_]);
        if (c == EOF_BYTE) {
            ended_ = true;
            return END;
        }
        return c;
    }
    void take() { ++pos_; }
    bool at_end() { return peek() == END; }
    // Whether the data ended at a read error.
    bool failed() const { return failed_; }

private:
    ByteSource& source_;
    std::array<char, 512> buffer_{};
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    bool ended_ = false;
    bool failed_ = false;
};

bool is_line_end(int c) { return c == CR || c == LF; }

// The points: an optional sign, then decimal digits, up to the next byte
// 0..32 or the end. Anything else, or a value beyond 16 bits, is a format
// error; the reading stops at the first offending byte, since the load ends
// there anyway.
bool read_points(Reader& in, std::int16_t& points) {
    bool negative = false;
    int c = in.peek();
    if (c == '+' || c == '-') {
        negative = c == '-';
        in.take();
    }
    std::int32_t value = 0;
    bool any_digit = false;
    while ((c = in.peek()) > ' ') {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
        if (value > 32768) return false;
        any_digit = true;
        in.take();
    }
    if (!any_digit) return false;
    if (negative) value = -value;
    if (value > 32767) return false;
    points = static_cast<std::int16_t>(value);
    return true;
}

// One entry; false after a format error.
bool read_entry(Reader& in, std::string& name, std::int16_t& points) {
    name.clear();
    while (name.size() < NAME_LENGTH) {
        const int c = in.peek();
        if (c == END || is_line_end(c)) break;
        name.push_back(static_cast<char>(c));
        in.take();
    }

    points = 0;
    int c;
    while ((c = in.peek()) != END && c <= ' ') in.take();
    if (c != END && !read_points(in, points)) {
        points = 0;
        return false;
    }

    // The rest of the line, with its CR, LF or CR LF.
    while ((c = in.peek()) != END) {
        in.take();
        if (c == LF) break;
        if (c == CR) {
            if (in.peek() == LF) in.take();
            break;
        }
    }
    return true;
}

class FileSource : public ByteSource {
public:
    explicit FileSource(int fd) : fd_(fd) {}
    long read(char* buffer, std::size_t size) override {
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, size);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) error = errno;
            return static_cast<long>(n);
        }
    }
    int error = 0;  // of the read that failed

private:
    int fd_;
};

bool write_all(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool read_list(Lista& list, ByteSource& source) {
    Reader in(source);
    list.LISTA = 0;
    bool format_error = false;
    while (!in.at_end() && !format_error && list.LISTA < LIST_SIZE) {
        ++list.LISTA;
        format_error = !read_entry(in, list.NIMI[list.LISTA], list.TULOS[list.LISTA]);
    }
    return !in.failed();
}

std::string format_list(const Lista& list) {
    std::string out;
    const int count = std::clamp<int>(list.LISTA, 0, LIST_SIZE);
    for (int i = 1; i <= count; ++i) {
        const std::string& name = list.NIMI[i];
        const std::size_t shown = std::min(name.size(), NAME_LENGTH);
        out.append(NAME_LENGTH - shown, ' ');
        out.append(name, 0, shown);
        char digits[8];
        const auto result = std::to_chars(digits, digits + sizeof digits, list.TULOS[i]);
        out.append(digits, result.ptr);
        out.append("\r\n");
    }
    return out;
}

LoadResult load_list(Lista& list, const std::filesystem::path& file) {
    list.LISTA = 0;
    auto unreadable = [&](const std::string& why) {
        return LoadResult{true, "cannot read " + file.string() + ": " + why + "; the list starts " +
                                    (list.LISTA == 0 ? "empty" : "with what was read") +
                                    ", and the file will be left as it is"};
    };
    // Non-blocking, so that a FIFO in the file's place cannot hang the start;
    // only a regular file is read at all.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        // No file (or a link to none): the first save creates it.
        if (errno == ENOENT || errno == ENOTDIR) return {};
        return unreadable(std::strerror(errno));
    }
    struct stat st {};
    LoadResult result;
    if (::fstat(fd, &st) != 0) {
        result = unreadable(std::strerror(errno));
    } else if (!S_ISREG(st.st_mode)) {
        result = unreadable("it is not a regular file");
    } else {
        FileSource source(fd);
        if (!read_list(list, source)) result = unreadable(std::strerror(source.error));
    }
    ::close(fd);
    return result;
}

SaveResult save_list(const Lista& list, const std::filesystem::path& file) {
    return save_list(list, file, SaveStepHook{});
}

namespace {

// The file a save replaces: the list's own path, or where its symbolic links
// lead, so that the link stays a link.
std::filesystem::path save_target(const std::filesystem::path& file) {
    std::filesystem::path target = file;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(target, error))) break;
        const std::filesystem::path next = std::filesystem::read_symlink(target, error);
        if (error) break;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target;
}

constexpr std::string_view TEMP_SUFFIX = ".tmp";

// A save's temporary file for file: ".NAME.PID.SERIAL.tmp" beside it.
std::string temp_name(const std::filesystem::path& file, unsigned serial) {
    return "." + file.filename().string() + "." + std::to_string(::getpid()) + "." + std::to_string(serial) +
           std::string(TEMP_SUFFIX);
}

// The process that made a temporary file of this name, or 0 when the name
// is not one of a save's.
pid_t temp_owner(std::string_view name, const std::string& file_name) {
    const std::string prefix = "." + file_name + ".";
    if (!name.starts_with(prefix) || !name.ends_with(TEMP_SUFFIX)) return 0;
    name.remove_prefix(prefix.size());
    name.remove_suffix(TEMP_SUFFIX.size());
    const std::size_t dot = name.find('.');
    if (dot == 0 || dot == std::string_view::npos || dot + 1 == name.size()) return 0;
    const std::string_view digits = "0123456789";
    if (name.find_first_not_of(digits) != dot || name.find_first_not_of(digits, dot + 1) != std::string_view::npos)
        return 0;
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + dot, pid);
    return error == std::errc{} && end == name.data() + dot ? pid : 0;
}

// Removes the temporary files that saves of file killed on the way left in
// dir: only files of that naming, and only those whose process is gone.
void remove_stale_temps(const std::filesystem::path& dir, const std::filesystem::path& file) {
    const std::string file_name = file.filename().string();
    std::error_code error;
    for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        const pid_t pid = temp_owner(name, file_name);
        if (pid <= 0 || pid == ::getpid()) continue;
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
        std::error_code type_error;
        if (!it->is_regular_file(type_error) || it->is_symlink(type_error)) continue;
        ::unlink(it->path().c_str());
    }
}

// Whether file is a regular file of exactly these bytes.
bool holds(const std::filesystem::path& file, const std::string& bytes) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) == bytes.size();
    if (same) {
        // One byte more than expected is asked for, so a file grown since the
        // stat does not pass.
        std::string read(bytes.size() + 1, '\0');
        std::size_t got = 0;
        for (;;) {
            const ssize_t n = ::read(fd, read.data() + got, read.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
            if (got == read.size()) break;
        }
        same = got == bytes.size() && read.compare(0, got, bytes) == 0;
    }
    ::close(fd);
    return same;
}

}  // namespace

SaveResult save_list(const Lista& list, const std::filesystem::path& file, const SaveStepHook& after_step) {
    const std::string bytes = format_list(list);
    const std::filesystem::path target = save_target(file);
    const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");

    int fd = -1;
    std::filesystem::path temp;
    auto fail = [&](const std::string& what, int error) {
        if (fd >= 0) ::close(fd);
        if (!temp.empty()) ::unlink(temp.c_str());
        return SaveResult{false, "could not save " + file.string() + ": " + what + ": " + std::strerror(error)};
    };
    auto hook = [&](SaveStep step) { return after_step ? after_step(step) : 0; };

    // A file we may not write stays as it is, as it would where creating it
    // anew fails; the rename below would replace it all the same.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EPERM)) {
        return SaveResult{false, "could not save " + file.string() + ": it is read-only (" + std::strerror(errno) +
                                     "); the file was left as it was"};
    }

    remove_stale_temps(dir, target);

    // A file that already holds these bytes (the list unchanged since it was
    // loaded, as after most games) is kept as it is, without the flushes.
    if (holds(target, bytes)) return SaveResult{true, {}};

    // A new file beside the old one, so that the rename below stays within
    // one file system. The name is unique to this process and attempt.
    static unsigned serial = 0;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        const std::filesystem::path name = dir / temp_name(target, serial++);
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644);
        if (fd >= 0) {
            temp = name;
        } else if (errno != EEXIST) {
            return fail("cannot create a file in " + dir.string(), errno);
        }
    }
    if (fd < 0) return fail("cannot create a file in " + dir.string(), EEXIST);

    // The replacement keeps the old file's permissions.
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode) && ::fchmod(fd, old.st_mode & 07777) != 0)
        return fail("cannot set the permissions of " + temp.string(), errno);

    if (const int e = hook(SaveStep::TempCreated)) return fail("cannot write " + temp.string(), e);
    if (!write_all(fd, bytes)) return fail("cannot write " + temp.string(), errno);
    if (const int e = hook(SaveStep::TempWritten)) return fail("cannot flush " + temp.string(), e);
    if (::fsync(fd) != 0) return fail("cannot flush " + temp.string(), errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail("cannot close " + temp.string(), errno);
    if (const int e = hook(SaveStep::TempSynced)) return fail("cannot replace the file", e);
    if (::rename(temp.c_str(), target.c_str()) != 0) return fail("cannot replace the file", errno);
    temp.clear();

    // The rename itself reaches the disk only with the directory.
    const int dir_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd < 0) return fail("saved, but cannot open " + dir.string() + " to flush it", errno);
    const int synced = ::fsync(dir_fd);
    const int sync_error = errno;
    ::close(dir_fd);
    if (synced != 0) return fail("saved, but cannot flush " + dir.string(), sync_error);
    return SaveResult{true, {}};
}

}  // namespace scores
