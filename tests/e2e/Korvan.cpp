/*
 * Starts the game binary as a child process for the tests and collects its exit code and both
 * outputs. Run() does the work with three pipes and a poll loop; the two public launchers differ
 * only in the signal they pass, where 0 means none. The other helpers prepare a private data
 * directory, seed its preferences before a launch and split the collected output afterwards.
 */
#include "e2e/Korvan.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace KorvanE2E {

namespace {

// Used as the poll timeout between the sending of the signal and a forced kill; at other times the
// loop waits without limit.
constexpr int kKillAfterSignalMs = 30000;

RunResult Run(const std::vector<std::string>& args, const std::string& input, int signalToSend) {
    int in[2], out[2], err[2];
    if (pipe(in) || pipe(out) || pipe(err)) throw std::runtime_error("pipe failed");
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        // The child must drop its copy of the write end in[1] too, or its standard input would
        // never reach end of file.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        std::vector<char*> argv;
        std::string binary = KORVAN_BINARY;
        argv.push_back(binary.data());
        // execv takes non-const pointers, so the arguments are copied, and the copies must outlive
        // the call.
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        // Reached only if execv fails. _exit skips the exit handlers and stream buffers inherited
        // from the test process.
        _exit(127);
    }
    // If the parent kept these write ends open, its reads would never see end of file and the loop
    // would not finish.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    // Writing to a child that has already exited then returns an error, handled below, instead of
    // ending the test process.
    signal(SIGPIPE, SIG_IGN);
    RunResult result;
    std::size_t written = 0;
    if (input.empty()) {
        close(in[1]);
        in[1] = -1;
    }
    bool outOpen = true, errOpen = true;
    bool signalled = false, killed = false;
    while (outOpen || errOpen || in[1] >= 0) {
        if (signalToSend != 0 && !signalled && result.out.find('\n') != std::string::npos) {
            kill(pid, signalToSend);
            signalled = true;
        }
        pollfd fds[3];
        int n = 0;
        if (outOpen) fds[n++] = {out[0], POLLIN, 0};
        if (errOpen) fds[n++] = {err[0], POLLIN, 0};
        if (in[1] >= 0) fds[n++] = {in[1], POLLOUT, 0};
        const int ready = poll(fds, n, signalled && !killed ? kKillAfterSignalMs : -1);
        if (ready == 0) {
            kill(pid, SIGKILL);
            killed = true;
            continue;
        }
        if (ready < 0) continue;
        for (int i = 0; i < n; ++i) {
            // A hang-up without data also sets revents; the read then returns 0 and marks the pipe
            // as finished.
            if (!fds[i].revents) continue;
            if (fds[i].fd == in[1]) {
                const ssize_t w = write(in[1], input.data() + written, input.size() - written);
                if (w > 0) written += static_cast<std::size_t>(w);
                if (w < 0 || written == input.size()) {
                    close(in[1]);
                    in[1] = -1;
                }
                continue;
            }
            char buffer[65536];
            const ssize_t r = read(fds[i].fd, buffer, sizeof(buffer));
            if (r <= 0) {
                if (fds[i].fd == out[0]) outOpen = false; else errOpen = false;
                continue;
            }
            (fds[i].fd == out[0] ? result.out : result.err).append(buffer, static_cast<std::size_t>(r));
        }
    }
    close(out[0]);
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}

RunResult RunKorvan(const std::vector<std::string>& args, const std::string& input) { return Run(args, input, 0); }

RunResult RunKorvanAndSignal(const std::vector<std::string>& args, const std::string& input, int signal) {
    return Run(args, input, signal);
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "korvan-e2e-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern holds the real path afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

std::vector<std::string> SettleRewards(const TempDir& dir) {
    // Replaces any preferences already in dir. The stream is a temporary, so the file is closed
    // before the caller launches the binary.
    std::ofstream(dir.Path() / "Preferences")
        << R"({"already_rate_game":1,"last_got_the_reward":"2025-03-10 00:00:00Z"})";
    return {"--date", "2025-03-10"};
}

// Empty lines are dropped, so an index counts only lines with text.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

}
