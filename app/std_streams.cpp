#include "app/std_streams.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace app {

void fill_closed_std_streams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free number is this one, as the lower ones are open.
        // Standard output is opened for reading only: what the program was
        // asked to write there fails (EBADF), as it would on the closed
        // stream, and is said so; stderr, closed, has no one to tell.
        const int null = ::open("/dev/null", fd == 2 ? O_WRONLY : O_RDONLY);
        if (null >= 0 && null != fd) {
            ::dup2(null, fd);
            ::close(null);
        }
    }
}

}  // namespace app
