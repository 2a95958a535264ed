#pragma once
// Tests of files we may not read or write: as root every file is ours, so
// the check runs in a child process as nobody.

#include <functional>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vorky_test {

// Runs check in a child process as an ordinary user (nobody, when the tests
// run as root); returns its exit code.
inline int as_ordinary_user(const std::function<int()>& check) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
        _exit(check());
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace vorky_test
