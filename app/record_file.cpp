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
    if (sink_.fd >= 0) ::close(sink_.fd);
}

bool RecordFile::open(const std::string& path) {
    sink_.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
    if (sink_.fd < 0) return false;
    struct stat st {};
    sink_.regular = ::fstat(sink_.fd, &st) == 0 && S_ISREG(st.st_mode);
    return true;
}

void RecordFile::restart() { sink_.restart(); }

void RecordFile::Sink::restart() {
    pending_.clear();
    if (fd < 0 || !regular) return;
    if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0) {
        error = errno;
        return;
    }
    written = 0;
    error = 0;
}

bool RecordFile::finish() {
    if (sink_.fd >= 0) sink_.write_lines(true);
    return sink_.error == 0;
}

bool RecordFile::Sink::write_lines(bool all) {
    if (fd < 0 || error != 0) {
        pending_.clear();
        return error == 0;
    }
    const std::size_t end = all ? pending_.size() : pending_.rfind('\n') + 1;  // 0 when no line is whole
    std::size_t done = 0;
    while (done < end) {
        const ssize_t n = write_without_sigpipe(fd, pending_.data() + done, end - done);
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            // Half a line would make the whole file unreadable: the file is
            // cut back to the last line that went in whole.
            if (regular) {
                long long whole = written;
                if (done > 0) {
                    const std::size_t last = pending_.rfind('\n', done - 1);
                    if (last != std::string::npos) whole += static_cast<long long>(last + 1);
                }
                // Should even this fail, a reader still plays the whole lines.
                (void)::ftruncate(fd, whole);
            }
            pending_.clear();
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    written += static_cast<long long>(end);
    pending_.erase(0, end);
    return true;
}

RecordFile::Sink::int_type RecordFile::Sink::overflow(int_type c) {
    if (c != traits_type::eof()) {
        if (error == 0) pending_.push_back(traits_type::to_char_type(c));
        if (c == '\n' && pending_.size() > 65536) write_lines(false);
    }
    return traits_type::not_eof(c);
}

std::streamsize RecordFile::Sink::xsputn(const char* s, std::streamsize n) {
    if (error == 0) pending_.append(s, static_cast<std::size_t>(n));
    if (pending_.size() > 65536) write_lines(false);
    return n;
}

}  // namespace app
