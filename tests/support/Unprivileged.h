#pragma once
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace Korvan::Testing {

// Runs check in a forked child as the user nobody when the tests run as root, who opens any file
// whatever its mode: a file without read permission shows as one only to another user. The child
// reports through its exit code, so check prints why it failed and returns false. Returns 0 when
// check passed, 1 when it failed, 3 when the child could not drop root.
inline int RunUnprivileged(const std::function<bool()>& check) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return 2;
    if (pid == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        const bool passed = check();
        std::fflush(nullptr);
        ::_exit(passed ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}
