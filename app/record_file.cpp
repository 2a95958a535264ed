#include "app/record_file.h"

#include <cerrno>
#include <csignal>
#include <ctime>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace app {
namespace {

// A write that cannot raise SIGPIPE: the signal is held back, and one the
// write itself raised is taken away again, so the default action (the end of
// the program) never comes. A SIGPIPE pending from elsewhere stays pending.
ssize_t write_without_sigpipe(int fd, const char* data, std::size_t size) {
    sigset_t pipe_only, old;
    sigemptyset(&pipe_only);
    sigaddset(&pipe_only, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_only, &old);
    sigset_t pending;
    sigpending(&pending);
    const bool was_pending = sigismember(&pending, SIGPIPE) == 1;
    ssize_t n;
    do {
        n = ::write(fd, data, size);
    } while (n < 0 && errno == EINTR);
    const int error = errno;
    if (n < 0 && error == EPIPE && !was_pending) {
        const timespec now{};
        sigtimedwait(&pipe_only, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    errno = error;
    return n;
}

}  // namespace

RecordFile::~RecordFile() {
    finish();
    if (fd_ >= 0) ::close(fd_);
}

bool RecordFile::open(const std::string& path) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd_ < 0) return false;
    struct stat st {};
    regular_ = ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
    return true;
}

void RecordFile::restart() {
    pending_.clear();
    if (fd_ < 0 || !regular_) return;
    if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0) {
        error_ = errno;
        return;
    }
    written_ = 0;
    error_ = 0;
}

bool RecordFile::finish() {
    if (fd_ >= 0) write_lines(true);
    return error_ == 0;
}

void RecordFile::write(std::string_view text) {
    if (error_ == 0) pending_ += text;
    if (pending_.size() > 65536) write_lines(false);
}

bool RecordFile::write_lines(bool all) {
    if (fd_ < 0 || error_ != 0) {
        pending_.clear();
        return error_ == 0;
    }
    const std::size_t end = all ? pending_.size() : pending_.rfind('\n') + 1;  // 0 when no line is whole
    std::size_t done = 0;
    while (done < end) {
        const ssize_t n = write_without_sigpipe(fd_, pending_.data() + done, end - done);
        if (n <= 0) {
            error_ = n < 0 ? errno : ENOSPC;
            // Half a line would make the whole file unreadable: the file is
            // cut back to the last line that went in whole.
            if (regular_) {
                long long whole = written_;
                if (done > 0) {
                    const std::size_t last = pending_.rfind('\n', done - 1);
                    if (last != std::string::npos) whole += static_cast<long long>(last + 1);
                }
                // Should even this fail, a reader still plays the whole lines.
                [[maybe_unused]] const int cut = ::ftruncate(fd_, whole);
            }
            pending_.clear();
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    written_ += static_cast<long long>(end);
    pending_.erase(0, end);
    return true;
}

}  // namespace app
