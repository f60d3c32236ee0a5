#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace KorvanE2E {

struct RunResult {
    int exitCode = -1;  // -1 when killed by a signal
    std::string out;
    std::string err;
};

// Runs the real binary with args, feeding `input` on standard input, and waits for it.
RunResult RunKorvan(const std::vector<std::string>& args, const std::string& input = "");

// The same, sending `signal` once the first line has come on standard output; a binary still
// running 30 s after that is killed (exit code -1).
RunResult RunKorvanAndSignal(const std::vector<std::string>& args, const std::string& input, int signal);

// A fresh data directory per test, removed afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::vector<std::string> Lines(const std::string& text);

// For tests about something else that expect the main menu at every start: stores in dir that
// today's daily reward is claimed and the rate prompt answered, so that neither opens by itself,
// and gives the flags that fix today to that day.
std::vector<std::string> SettleRewards(const TempDir& dir);

}
