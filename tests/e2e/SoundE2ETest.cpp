// The audio device through the real binary: the windowed game opens one, falls back to silence
// with one information line when there is none, and headless never asks for one.
#include "e2e/Korvan.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace KorvanE2E;

namespace {

// Both SDL variables are set in the test's own environment for the game to pick up, and they stay
// set after the return; only ASAN_OPTIONS is put back as it was.
RunResult RunWithAudio(const TempDir& data, const char* audioDriver, bool headless) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", audioDriver, 1);
    // Mesa's software driver keeps a few allocations for good in a sanitizer build; not ours.
    const char* old = std::getenv("ASAN_OPTIONS");
    // Copied before the setenv below, which may invalidate the pointer getenv returned.
    const std::string saved = old ? old : "";
    // Options already there are kept, with the new one added after a colon: "a=1" becomes
    // "a=1:detect_leaks=0".
    setenv("ASAN_OPTIONS", (saved.empty() ? std::string("detect_leaks=0") : saved + ":detect_leaks=0").c_str(), 1);
    std::vector<std::string> args = {"--seed", "5", "--data-dir", data.Path().string(), "--log-level", "info", "--frames", "5"};
    if (headless) args.push_back("--headless");
    RunResult result = RunKorvan(args);
    if (old) {
        setenv("ASAN_OPTIONS", saved.c_str(), 1);
    } else {
        unsetenv("ASAN_OPTIONS");
    }
    return result;
}

int Count(const std::string& text, const std::string& what) {
    int count = 0;
    // The search resumes one character after each match, so overlapping matches count too: "aa" is
    // found twice in "aaa".
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

}

TEST(Sound, AWindowedRunOpensTheDeviceOrRunsSilentWithOneLine) {
    TempDir data;
    const RunResult opened = RunWithAudio(data, "dummy", false);
    // Exit code and message must both match to skip; another failure to start still fails at the
    // assertion below.
    if (opened.exitCode == 1 && opened.err.find("cannot open the game window") != std::string::npos) {
        GTEST_SKIP() << "no GL 3.3 context on this machine: " << opened.err;
    }
    ASSERT_EQ(opened.exitCode, 0) << opened.err;
    const std::string openedLog = opened.out + opened.err;
    if (openedLog.find("runs silent") != std::string::npos) GTEST_SKIP() << "SDL has no dummy audio driver: " << openedLog;
    EXPECT_EQ(Count(openedLog, "sound on dummy at 48000 Hz"), 1) << openedLog;

    const RunResult silent = RunWithAudio(data, "no-such-driver", false);
    ASSERT_EQ(silent.exitCode, 0) << silent.err;
    const std::string silentLog = silent.out + silent.err;
    EXPECT_EQ(Count(silentLog, "the game runs silent"), 1) << silentLog;
    // Neither count can be negative, so a sum of 0 means there is no line of either kind.
    EXPECT_EQ(Count(silentLog, "[error]") + Count(silentLog, "[warning]"), 0) << silentLog;
}

TEST(Sound, HeadlessNeverOpensADevice) {
    TempDir data;
    // The same driver name as in the windowed test, so the headless flag is what makes the
    // difference.
    const RunResult r = RunWithAudio(data, "dummy", true);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string log = r.out + r.err;
    EXPECT_EQ(Count(log, "sound on"), 0) << log;
    EXPECT_EQ(Count(log, "runs silent"), 0) << log;
}
