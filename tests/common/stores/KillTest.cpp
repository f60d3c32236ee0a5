/*
 * Forks a child that keeps saving the record files, kills it at a random moment and checks that
 * the files still parse and hold a value that can be explained. The child reports finished values
 * through a pipe, which tells the parent the least that must be on disk. All rounds share one
 * directory, so a round starts from what the last kill left. Its values start above the earlier
 * ones, so that old and new can be told apart.
 */
#include "common/stores/CarSettings.h"
#include "common/stores/GameData.h"
#include "common/stores/GameSettings.h"
#include "common/stores/RecordsFixture.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Korvan::Common::Stores::Impls {
namespace {

using Testing::Catalogue;
using Korvan::Testing::ReadText;

constexpr const char* kPrefsKey = "kill_test";
volatile int gSpin = 0;  // keeps the spin before a kill from being optimised away

// 200 is the floor: an unset, non-numeric or smaller setting gives 200 kills, while 500 gives 500.
int KillCount() {
    const char* text = std::getenv("KORVAN_KILL_TEST_KILLS");
    const int asked = text ? std::atoi(text) : 0;
    return asked > 200 ? asked : 200;
}

// The child: load every record as the game does, then save values from base + 1 upward, each one
// acknowledged on the pipe only after all its saves have returned. It runs until it is killed.
[[noreturn]] void SaveUntilKilled(const std::filesystem::path& dir, const PlayerCars& catalogue, std::uint32_t base,
                                  int ackFd) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // No exception may leave the child, which is a copy of the test runner and would carry on as a
    // second one. _exit also skips the exit handlers and the unflushed output inherited from the
    // parent.
    try {
        Engine::Log::SetLevel(Engine::Log::Level::Error);
        // The parent reset its paths before the fork, so the directory has to be set again before
        // Prefs is reloaded.
        Engine::Paths::SetDataDir(dir);
        Engine::Prefs::Reload();
        GameSettings settings(dir);
        CarSettings cars(dir, catalogue);
        GameData data(dir);
        for (std::uint32_t value = base + 1;; ++value) {
            data.SetCurrency(value);
            const auto& free = cars.FreeUpgrades();
            // AddFreeUpgrades takes a difference, so the held count is subtracted: with 7 held and
            // 10 to save it adds 3. The total equals value whatever count the last kill left.
            const auto held = free.contains(UpgradeType::Engine) ? free.at(UpgradeType::Engine) : 0;
            cars.AddFreeUpgrades(UpgradeType::Engine, static_cast<std::int32_t>(value) - held);
            // Alternating makes this a change from one value to the next; an equal setting would
            // not be written.
            settings.SetSoundEnabled(value % 2 == 0);
            Engine::Prefs::SetInt(kPrefsKey, static_cast<int>(value));
            if (::write(ackFd, &value, sizeof value) != sizeof value) ::_exit(3);
        }
    } catch (...) {
        ::_exit(4);
    }
}

// Values read back from the files. -1 means that a value could not be read, which is distinct from
// the saved ones, as they start at 0.
struct Seen {
    std::int64_t currency, freeEngine, prefs;
};

// Every record file parses as the game reads it, and nothing was set aside; returns the values.
Seen ReadFiles(const std::filesystem::path& dir) {
    Seen seen{-1, -1, -1};
    std::string error;
    const auto data = GameData::FromText(ReadText(dir / "GameData"), error);
    EXPECT_TRUE(data) << "GameData: " << error;
    if (data) seen.currency = data->Currency();
    const auto cars = CarSettings::FromText(ReadText(dir / "CarSettings"), error);
    EXPECT_TRUE(cars) << "CarSettings: " << error;
    if (cars && cars->FreeUpgrades().contains(UpgradeType::Engine)) {
        seen.freeEngine = cars->FreeUpgrades().at(UpgradeType::Engine);
    }
    EXPECT_TRUE(GameSettings::FromText(ReadText(dir / "GameSettings"), error)) << "GameSettings: " << error;
    Engine::Prefs::Entries prefs;
    EXPECT_TRUE(Engine::Prefs::Parse(ReadText(dir / "Preferences"), prefs, error)) << "Preferences: " << error;
    if (const auto it = prefs.find(kPrefsKey); it != prefs.end() && std::holds_alternative<int>(it->second)) {
        seen.prefs = std::get<int>(it->second);
    }
    EXPECT_TRUE(Korvan::Testing::FilesStartingWith(dir, "").size() >= 4u);
    for (const auto& name : Korvan::Testing::FilesStartingWith(dir, "")) {
        EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << name;
    }
    return seen;
}

TEST(SaveUnderKill, AfterEveryKillEachFileParsesAndHoldsTheLastAcknowledgedValueOrTheOneInFlight) {
    Korvan::Testing::TempDir dir;
    const auto catalogue = Catalogue({{1, 0, true}, {2, 100}});
    {
        // The starting files, all holding 0.
        Engine::Paths::SetDataDir(dir.Path());
        Engine::Prefs::Reload();
        GameSettings settings(dir.Path());
        // A first launch writes no GameSettings file, so it is saved here; ReadFiles needs it even
        // if the first kill comes before any save.
        settings.Save();
        CarSettings cars(dir.Path(), catalogue);
        cars.AddFreeUpgrades(UpgradeType::Engine, 0);
        GameData data(dir.Path());
        data.SetCurrency(0);
        Engine::Prefs::SetInt(kPrefsKey, 0);
        Engine::Prefs::Reload();
        Engine::Paths::Reset();
    }
    Engine::Random::Seed(20240501);
    Seen previous{0, 0, 0};
    std::uint32_t base = 0;
    int inFlightSeen = 0;
    const int kills = KillCount();
    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE(testing::Message() << "kill " << round);
        int pipeFds[2];
        ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            SaveUntilKilled(dir.Path(), catalogue, base, pipeFds[1]);
        }
        ::close(pipeFds[1]);

        // Kill after a random number of acknowledged saves (none: during the load or the first
        // save) and a random amount of spinning, so the kill lands anywhere inside a save.
        const int acks = Engine::Random::Range(0, 4);
        // -1 stands for no acknowledgement in this round.
        std::int64_t lastAck = -1;
        for (int i = 0; i < acks; ++i) {
            std::uint32_t value = 0;
            ASSERT_EQ(::read(pipeFds[0], &value, sizeof value), static_cast<ssize_t>(sizeof value))
                << "the child stopped saving before it was killed";
            lastAck = value;
        }
        for (int i = Engine::Random::Range(0, 5000000); i > 0; --i) gSpin = i;
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended on its own: " << status;
        // Acknowledgements sent between the last read and the kill are still in the pipe, and
        // missing them would make newer file values look wrong. The loop ends because the child is
        // dead and the parent has closed its own write end, so read returns 0 once the pipe is
        // empty.
        std::uint32_t value = 0;
        while (::read(pipeFds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) lastAck = value;
        ::close(pipeFds[0]);

        const Seen seen = ReadFiles(dir.Path());
        if (testing::Test::HasFailure()) return;
        // After an acknowledged 41, a file holds 41, or 42 if its next save got through before the
        // kill. With no acknowledgement it holds its value from the round before or base + 1, the
        // first one the child saves.
        const auto allowed = [&](std::int64_t seenValue, std::int64_t before) {
            if (lastAck >= 0) return seenValue == lastAck || seenValue == lastAck + 1;
            return seenValue == before || seenValue == static_cast<std::int64_t>(base) + 1;
        };
        EXPECT_TRUE(allowed(seen.currency, previous.currency)) << "GameData holds " << seen.currency << ", last ack " << lastAck;
        EXPECT_TRUE(allowed(seen.freeEngine, previous.freeEngine)) << "CarSettings holds " << seen.freeEngine << ", last ack " << lastAck;
        EXPECT_TRUE(allowed(seen.prefs, previous.prefs)) << "Preferences holds " << seen.prefs << ", last ack " << lastAck;
        if (testing::Test::HasFailure()) return;
        inFlightSeen += lastAck >= 0 && (seen.currency == lastAck + 1 || seen.prefs == lastAck + 1);
        previous = seen;
        // After an acknowledged 41 some files may hold 42, so base becomes 43 and the next child
        // starts with 44, which no file holds yet. Without an acknowledgement base still moves on
        // by 2, past a possible base + 1.
        base = static_cast<std::uint32_t>(std::max<std::int64_t>(lastAck, base)) + 2;
    }
    RecordProperty("killsWithASaveInFlight", inFlightSeen);
}

}
}
