#include "platform/text_out.h"

#include <cerrno>

#include <unistd.h>

namespace platform {

void FdOut::write(std::string_view text) {
    while (error_ == 0 && !text.empty()) {
        const ssize_t n = ::write(fd_, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error_ = n < 0 ? errno : EIO;
            break;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

TextOut& error_out() {
    static FdOut err(STDERR_FILENO);
    return err;
}

}  // namespace platform
