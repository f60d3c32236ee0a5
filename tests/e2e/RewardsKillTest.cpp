#include "e2e/Korvan.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace KorvanE2E;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* kDate = "2025-03-10";
constexpr const char* kSeed = "5";
// Claims the first daily item, sits through its reveal, then spins the wheel and sits through
// that reveal: every write of a claim and a spin happens in it.
constexpr const char* kScript =
    "wait DailyRewardMenu/RewardItem0\nclick DailyRewardMenu/RewardItem0\nframes 40\n"
    "click DailyRewardMenu/RewardBackground/TapToContinueButton\nclick DailyRewardView/Back\n"
    "click MainMenuView/LuckyWheelButton\nframes 1\nclick LuckyWheelMenu/Spin\nframes 900\nstate\n";

// The wheel's prizes by segment: currency, and free upgrades of a kind (-1: none), a car.
struct SegmentPrize {
    std::uint32_t currency;
    int upgradeType;
    int upgrades;
    bool car;
};
constexpr std::array<SegmentPrize, 8> kSegments{{
    {0, -1, 0, true}, {100, -1, 0, false}, {0, 0, 3, false},   {5000, -1, 0, false},
    {0, 1, 3, false}, {2000, -1, 0, false}, {0, 2, 3, false}, {500, -1, 0, false},
}};

int KillCount() {
    const char* text = std::getenv("KORVAN_REWARDS_KILLS");
    const int asked = text ? std::atoi(text) : 0;
    return asked > 240 ? asked : 240;
}

// The flags of every launch; script is a file, or "-" for standard input.
std::vector<std::string> Args(const TempDir& data, const std::string& script = "-") {
    return {"--headless", "--seed", kSeed,  "--date", kDate, "--data-dir", data.Path().string(), "--log-level", "off",
            "--script", script};
}

Json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return Json::object();
    std::stringstream text;
    text << in.rdbuf();
    const Json json = Json::parse(text.str(), nullptr, false);
    return json.is_discarded() ? Json::object() : json;
}

// Starts the binary with args, its output to the file out (nothing: dropped). Opens nothing
// that a launch from another thread could inherit.
pid_t Spawn(const std::vector<std::string>& args, const std::string& out = "") {
    const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    const int sink = out.empty() ? null : open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    std::vector<std::string> copy = args;
    std::string binary = KORVAN_BINARY;
    std::vector<char*> argv;
    argv.push_back(binary.data());
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(null, 0);
        dup2(sink, 1);
        dup2(null, 2);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    close(null);
    if (sink != null) close(sink);
    return pid;
}

// Runs a script file to its end; what it printed, or "" when it failed.
std::string RunToEnd(const TempDir& data, const std::string& script, const std::string& out) {
    int status = 0;
    waitpid(Spawn(Args(data, script), out), &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "";
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The writes of the records and preferences: every atomic save makes its temporary, then renames
// it over the file. The analytics log only grows and is left out.
bool RecordEvent(const inotify_event& event) {
    return event.len > 0 && std::string(event.name).rfind("analytics", 0) != 0;
}

// Runs the script on data and kills it with SIGKILL: delay µs after the k-th write event, or, when
// k is 0, delay µs after the start. Returns the number of write events seen; -1 if it ran out.
int RunAndKill(const TempDir& data, const std::string& scriptPath, int k, long delay) {
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    inotify_add_watch(watch, data.Path().c_str(), IN_CREATE | IN_MOVED_TO);
    const pid_t pid = Spawn(Args(data, scriptPath));
    const auto start = Clock::now();
    auto killAfter = [&](Clock::time_point from) {
        while (Clock::now() - from < std::chrono::microseconds(delay)) {
        }
        kill(pid, SIGKILL);
    };
    int events = 0;
    bool killed = false;
    int status = 0;
    while (!killed) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            close(watch);
            return -1;
        }
        if (k == 0 && Clock::now() - start >= std::chrono::microseconds(delay)) {
            kill(pid, SIGKILL);
            killed = true;
            break;
        }
        pollfd fd{watch, POLLIN, 0};
        poll(&fd, 1, 1);
        alignas(inotify_event) char buffer[4096];
        const ssize_t n = read(watch, buffer, sizeof buffer);
        for (ssize_t at = 0; n > 0 && at < n && !killed;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (RecordEvent(*event) && ++events == k) {
                killAfter(Clock::now());
                killed = true;
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    waitpid(pid, &status, 0);
    close(watch);
    return events;
}

struct Outcome {
    bool dailyCounted = false, wheelCounted = false;
    bool dailyPendingAtKill = false, wheelPendingAtKill = false;
    std::string failure;  // empty when the records are right
};

// After a kill: relaunch on the same data, which pays what was left pending, and check that each
// counted prize arrived exactly once and nothing uncounted did.
Outcome Check(const TempDir& data, int segment, const std::string& relaunchScript) {
    Outcome out;
    const Json atKill = ReadJson(data.Path() / "Preferences");
    out.dailyPendingAtKill = atKill.contains("pending_daily_reward");
    out.wheelPendingAtKill = atKill.contains("pending_wheel_segment");
    TempDir output;
    const std::string printed = RunToEnd(data, relaunchScript, (output.Path() / "out").string());
    const auto lines = Lines(printed);
    if (lines.size() != 1) {
        out.failure = "the relaunch failed or printed '" + printed + "'";
        return out;
    }
    const Json prefs = Json::parse(lines[0]);
    for (const char* key : {"pending_daily_reward", "pending_daily_reward_before", "pending_wheel_segment",
                            "pending_wheel_segment_before"}) {
        if (prefs.contains(key)) out.failure += std::string(key) + " left after the relaunch; ";
    }
    out.dailyCounted = prefs.value("current_reward_streak", 0) == 1;
    out.wheelCounted = prefs.contains("last_rotated_wheel");
    const SegmentPrize& prize = kSegments[static_cast<std::size_t>(segment)];
    const std::uint32_t wantCurrency = 1000 + (out.dailyCounted ? 500 : 0) + (out.wheelCounted ? prize.currency : 0);
    const Json gameData = ReadJson(data.Path() / "GameData");
    const std::uint32_t currency = gameData.value("_currency", 1000u);
    if (currency != wantCurrency) {
        out.failure += "currency " + std::to_string(currency) + ", want " + std::to_string(wantCurrency) + "; ";
    }
    const Json cars = ReadJson(data.Path() / "CarSettings");
    std::array<int, 3> free{};
    if (cars.contains("_freeUpgrades")) {
        for (const auto& entry : cars["_freeUpgrades"]) free.at(entry["type"].get<std::size_t>()) = entry["count"];
    }
    for (int type = 0; type < 3; ++type) {
        const int want = out.wheelCounted && prize.upgradeType == type ? prize.upgrades : 0;
        if (free[static_cast<std::size_t>(type)] != want) {
            out.failure += "free upgrades of type " + std::to_string(type) + ": " +
                           std::to_string(free[static_cast<std::size_t>(type)]) + ", want " + std::to_string(want) + "; ";
        }
    }
    int owned = 1;
    if (cars.contains("_cars")) {
        owned = 0;
        for (const auto& car : cars["_cars"]) owned += car["unlocked"].get<bool>();
    }
    const int wantOwned = 1 + (out.wheelCounted && prize.car ? 1 : 0);
    if (owned != wantOwned) out.failure += "owned cars " + std::to_string(owned) + ", want " + std::to_string(wantOwned);
    return out;
}

}

// Hundreds of launches killed at random moments of a claim and a spin: right after a random one of
// their writes (and a few microseconds on, so that some land inside the next write), or at a
// random time. After each, the relaunch must show every counted prize paid once, and none twice.
TEST(RewardsKill, AKilledRunNeverLosesNorDoublesACountedPrize) {
    TempDir scripts;
    const std::string scriptPath = (scripts.Path() / "claim-and-spin").string();
    std::ofstream(scriptPath) << kScript;
    const std::string relaunch = (scripts.Path() / "relaunch").string();
    std::ofstream(relaunch) << "wait MenuCanvas\nframes 2\nprefs\n";

    // A run left alone: which segment the seed draws, how many writes and how long it takes.
    TempDir reference;
    const auto started = Clock::now();
    const RunResult full = RunKorvan(Args(reference), kScript);  // before any thread starts
    const long fullMicros = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started).count();
    ASSERT_EQ(full.exitCode, 0) << full.err;
    const Json last = Json::parse(Lines(full.out).at(0));
    const int segment = last["menu"]["luckyWheel"]["target"];
    ASSERT_EQ(Check(reference, segment, relaunch).failure, "");
    TempDir counting;
    const int writes = RunAndKill(counting, scriptPath, 1000000, 0);
    ASSERT_EQ(writes, -1) << "ran to its end";

    // The writes of a run, counted as RunAndKill counts them.
    int events = 0;
    {
        TempDir probe;
        const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        inotify_add_watch(watch, probe.Path().c_str(), IN_CREATE | IN_MOVED_TO);
        RunKorvan(Args(probe), kScript);
        alignas(inotify_event) char buffer[65536];
        for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                events += RecordEvent(*event);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        close(watch);
    }
    ASSERT_GE(events, 8) << "the claim and the spin each write at least four times";

    const int kills = KillCount();
    std::atomic<int> next{0};
    std::mutex lock;
    std::vector<std::string> failures;
    std::array<int, 4> seen{};  // neither counted, daily only, wheel too, killed with a prize pending
    int pendingDaily = 0, pendingWheel = 0;
    auto worker = [&](unsigned seed) {
        std::mt19937 random(seed);
        for (int trial; (trial = next++) < kills;) {
            TempDir data;
            const bool byWrite = trial % 3 != 2;
            const int k = byWrite ? std::uniform_int_distribution<int>(1, events)(random) : 0;
            const long delay = byWrite ? std::uniform_int_distribution<long>(0, 400)(random)
                                       : std::uniform_int_distribution<long>(0, fullMicros)(random);
            RunAndKill(data, scriptPath, k, delay);
            const Outcome outcome = Check(data, segment, relaunch);
            std::lock_guard guard(lock);
            if (!outcome.failure.empty()) {
                failures.push_back("kill " + std::to_string(trial) + " (write " + std::to_string(k) + ", " +
                                   std::to_string(delay) + " µs): " + outcome.failure);
            }
            ++seen[outcome.wheelCounted ? 2 : outcome.dailyCounted ? 1 : 0];
            pendingDaily += outcome.dailyPendingAtKill;
            pendingWheel += outcome.wheelPendingAtKill;
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < 4; ++t) threads.emplace_back(worker, 1234u + t);
    for (auto& thread : threads) thread.join();

    EXPECT_TRUE(failures.empty()) << failures.size() << " of " << kills << " kills went wrong, first: " << failures.front();
    // The kills reached every stage, and some found a prize counted and not yet paid.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
    EXPECT_GT(pendingDaily, 0);
    EXPECT_GT(pendingWheel, 0);
    std::printf("%d kills: %d before the claim, %d after it, %d after the spin; %d with the item, %d with the segment "
                "pending; %d writes a run\n",
                kills, seen[0], seen[1], seen[2], pendingDaily, pendingWheel, events);
}
