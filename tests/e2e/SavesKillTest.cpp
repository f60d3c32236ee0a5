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

// What a state line says of the saved values: currency, sound, quality, the car driven and its three
// upgrade levels (each state line is taken in the garage, which shows the car driven).
using Values = std::array<long long, 7>;
constexpr std::array<const char*, 7> kValueNames{"currency", "sound", "quality", "car", "engine", "handling", "brake"};

Values ValuesOf(const Json& state) {
    const Json& data = state["data"];
    const Json& garage = state["menu"]["garage"];
    const auto level = [&](const char* row) { return std::stoll(garage[row]["level"].get<std::string>()); };
    return {data["currency"].get<long long>(), data["sound"].get<bool>() ? 1 : 0, data["quality"].get<long long>(),
            data["carId"].get<long long>(), level("engine"), level("handling"), level("brake")};
}

constexpr int kPurchases = 3;

// Cars bought in the showroom, upgrades in the garage of the last one, then sound and quality toggled
// in the settings, a state line after each.
std::string ChangesScript() {
    std::string script = "wait MainMenuView\nclick MainMenuView/GarageButton\nframes 1\nstate\n";
    script += "click GarageMenuView/Select\nframes 1\n";
    for (int car = 0; car < kPurchases; ++car) {
        // The showroom opens on the first car not owned; its garage shows the car just bought.
        script += "click MainMenuView/ShowroomButton\nframes 1\nclick CarShowroomMenuView/Buy\nframes 1\n"
                  "click CarShowroomMenuView/Garage\nframes 1\nstate\n";
        if (car + 1 < kPurchases) script += "click GarageMenuView/Select\nframes 1\n";
    }
    for (int round = 0; round < 4; ++round) {
        for (const char* row : {"Engine", "Handling", "Brake"}) {
            script += std::string("click GarageMenuView/") + row + "/Upgrade\nframes 1\nstate\n";
        }
    }
    script += "click GarageMenuView/Select\nframes 1\nclick MainMenuView/SettingsButton\nframes 1\n";
    for (int round = 0; round < 3; ++round) {
        for (const char* button : {"SoundToggle", "LowGraphic", "MediumGraphic", "SoundToggle", "HighGraphic"}) {
            script += std::string("click SettingsMenu/") + button + "\nframes 1\nstate\n";
        }
    }
    return script;
}

constexpr const char* kRelaunchScript = "wait MainMenuView\nclick MainMenuView/GarageButton\nframes 1\nstate\n";

int KillCount() {
    const char* text = std::getenv("KORVAN_SAVES_KILLS");
    const int asked = text ? std::atoi(text) : 0;
    return asked > 250 ? asked : 250;
}

// A player with savings and today's rewards settled, so that the main menu comes up by itself.
void Prepare(const TempDir& data) {
    std::ofstream(data.Path() / "GameData") << R"({"_currency":10000000,"_highScore":[]})";
    SettleRewards(data);
}

std::vector<std::string> Args(const TempDir& data, const std::string& script) {
    std::vector<std::string> args = {"--headless", "--seed", "4", "--data-dir", data.Path().string(), "--log-level",
                                     "off", "--script", script};
    const auto today = SettleRewards(data);  // only for its flags: rewrites Preferences as Prepare left it
    args.insert(args.end(), today.begin(), today.end());
    return args;
}

// Runs the binary with args, its output read from a pipe, and kills it delay µs after the k-th
// file put in place in data (k 0: delay µs after the start). Returns the complete lines it printed.
std::vector<std::string> RunAndKill(const TempDir& data, const std::vector<std::string>& args, int k, long delay) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return {};
    const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    inotify_add_watch(watch, data.Path().c_str(), IN_MOVED_TO | IN_CREATE);
    std::vector<std::string> copy = args;
    std::string binary = KORVAN_BINARY;
    std::vector<char*> argv{binary.data()};
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(null, 0);
        dup2(out[1], 1);
        dup2(null, 2);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    close(out[1]);
    close(null);
    std::string printed;
    const auto start = Clock::now();
    auto deadline = k == 0 ? start + std::chrono::microseconds(delay) : Clock::time_point::max();
    int events = 0;
    bool open = true;
    while (open && Clock::now() < deadline) {
        pollfd fds[2] = {{out[0], POLLIN, 0}, {watch, POLLIN, 0}};
        poll(fds, 2, 1);
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n = read(watch, buffer, sizeof buffer), at = 0; n > 0 && at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0 && std::string(event->name).rfind("analytics", 0) != 0 && ++events == k) {
                deadline = Clock::now() + std::chrono::microseconds(delay);
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
        if (fds[0].revents & (POLLIN | POLLHUP)) {
            const ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n <= 0) open = false;
            else printed.append(buffer, static_cast<std::size_t>(n));
        }
    }
    while (Clock::now() < deadline && open) {
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) printed.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    close(watch);
    // A line cut short by the kill was never acknowledged.
    printed.erase(printed.rfind('\n') == std::string::npos ? 0 : printed.rfind('\n') + 1);
    return Lines(printed);
}

std::string Describe(const Values& v) {
    std::string text;
    for (std::size_t i = 0; i < v.size(); ++i) text += std::string(kValueNames[i]) + " " + std::to_string(v[i]) + " ";
    return text;
}

// Every file the game keeps in data parses, and no save was left half made as the main file.
std::string CheckFiles(const TempDir& data) {
    std::string failures;
    for (const char* name : {"GameData", "CarSettings", "GameSettings", "Preferences", "GameData.bak",
                             "CarSettings.bak", "GameSettings.bak", "Preferences.bak"}) {
        std::ifstream in(data.Path() / name);
        if (!in) continue;
        std::stringstream text;
        text << in.rdbuf();
        if (!Json::accept(text.str())) failures += std::string(name) + " does not parse; ";
    }
    for (const auto& entry : std::filesystem::directory_iterator(data.Path())) {
        const std::string name = entry.path().filename().string();
        if (name.find(".corrupt-") != std::string::npos) failures += name + " was set aside; ";
    }
    return failures;
}

}

// Hundreds of launches killed at random moments of car purchases, garage upgrades and settings changes: right
// after a random one of their file writes (and up to a few hundred µs on, so that some land inside
// the next), or at a random time. Afterwards every file parses, and a relaunch finds each value as
// the last state line printed before the kill showed it, or as the change after it made it.
TEST(SavesKill, AKilledRunKeepsEveryAcknowledgedValueAndEveryFileParses) {
    TempDir scripts;
    const std::string script = (scripts.Path() / "changes").string();
    std::ofstream(script) << ChangesScript();
    const std::string relaunch = (scripts.Path() / "relaunch").string();
    std::ofstream(relaunch) << kRelaunchScript;

    // The run left alone: its states, its writes and its length.
    TempDir reference;
    const auto started = Clock::now();
    Prepare(reference);
    const auto lines = RunAndKill(reference, Args(reference, script), 0, 20'000'000);
    const long fullMicros = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started).count();
    std::vector<Values> states;
    for (const auto& line : lines) states.push_back(ValuesOf(Json::parse(line)));
    ASSERT_EQ(states.size(), 1u + kPurchases + 12u + 15u) << "the script ran to its end";
    for (int car = 1; car <= kPurchases; ++car) {
        EXPECT_NE(states[car][3], states[car - 1][3]) << "a car bought and driven";
        EXPECT_LT(states[car][0], states[car - 1][0]) << "and paid for";
    }
    const std::size_t upgraded = kPurchases + 12;
    EXPECT_EQ(states[upgraded][4], 5) << "four engine upgrades bought";
    EXPECT_EQ(states.back()[1], 1) << "the sound toggled an even number of times";
    EXPECT_NE(states[upgraded + 1][1], states[upgraded][1]);
    int writes = 0;
    {
        TempDir probe;
        Prepare(probe);
        const auto args = Args(probe, script);
        const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        inotify_add_watch(watch, probe.Path().c_str(), IN_MOVED_TO | IN_CREATE);
        RunKorvan(args);
        alignas(inotify_event) char buffer[65536];
        for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                writes += event->len > 0 && std::string(event->name).rfind("analytics", 0) != 0;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        close(watch);
    }
    ASSERT_GE(writes, 4 * (kPurchases + 27)) << "each change makes a temporary, a backup and renames both";

    const int kills = KillCount();
    std::atomic<int> next{0};
    std::mutex lock;
    std::vector<std::string> failures;
    int ahead = 0;  // kills whose relaunch found the change after the last state line already saved
    int early = 0, midway = 0, late = 0;
    auto worker = [&](unsigned seed) {
        std::mt19937 random(seed);
        for (int trial; (trial = next++) < kills;) {
            TempDir data;
            Prepare(data);
            const auto args = Args(data, script);
            const auto relaunchArgs = Args(data, relaunch);
            const bool byWrite = trial % 3 != 2;
            const int k = byWrite ? std::uniform_int_distribution<int>(1, writes)(random) : 0;
            const long delay = byWrite ? std::uniform_int_distribution<long>(0, 300)(random)
                                       : std::uniform_int_distribution<long>(0, fullMicros)(random);
            const std::size_t seen = RunAndKill(data, args, k, delay).size();
            std::string failure = CheckFiles(data);
            const RunResult again = RunKorvan(relaunchArgs);
            const auto relaunched = Lines(again.out);
            if (again.exitCode != 0 || relaunched.size() != 1) {
                failure += "the relaunch failed: " + again.out;
            } else {
                failure += CheckFiles(data);
                // The last state acknowledged, and the one its next change leads to.
                const Values& acked = states[seen == 0 ? 0 : std::min(seen, states.size()) - 1];
                const Values& next = states[std::min(seen, states.size() - 1)];
                const Values found = ValuesOf(Json::parse(relaunched[0]));
                bool isAhead = false;
                for (std::size_t i = 0; i < found.size(); ++i) {
                    if (found[i] != acked[i] && found[i] != next[i]) {
                        failure += std::string(kValueNames[i]) + " lost: found " + Describe(found) + ", acknowledged " +
                                   Describe(acked);
                        break;
                    }
                    isAhead = isAhead || found[i] != acked[i];
                }
                std::lock_guard guard(lock);
                ahead += isAhead;
            }
            std::lock_guard guard(lock);
            if (!failure.empty()) {
                failures.push_back("kill " + std::to_string(trial) + " (write " + std::to_string(k) + ", " +
                                   std::to_string(delay) + " µs, " + std::to_string(seen) + " states seen): " + failure);
            }
            ++(seen <= 1 ? early : seen < states.size() ? midway : late);
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < 4; ++t) threads.emplace_back(worker, 4321u + t);
    for (auto& thread : threads) thread.join();

    EXPECT_TRUE(failures.empty()) << failures.size() << " of " << kills << " kills went wrong, first: " << failures.front();
    // The kills fell before, among and after the changes, and some inside a change's saves.
    EXPECT_GT(early, 0);
    EXPECT_GT(midway, kills / 2);
    EXPECT_GT(ahead, 0);
    std::printf("%d kills: %d before the first change, %d among them, %d after the last; %d found the next change "
                "saved; %d writes a run\n",
                kills, early, midway, late, ahead, writes);
}
