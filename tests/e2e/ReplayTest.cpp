#include "e2e/Korvan.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace KorvanE2E;
using Json = nlohmann::json;

namespace {

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

RunResult Replay(const std::filesystem::path& file, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--replay", file.string(), "--log-level", "error"};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunKorvan(args);
}

// Through the menu into a one-way run by clicks, driven there by keys, the joystick, a controller,
// nitro and the pause: every kind of input a script gives. Its last line is the hash at the end.
const char* const kMenuScript = R"(frames 20
click MainMenuView/GameButton
frames 20
click ModeSelect/Single
frames 5
click GameType/OneWay
wait HornButton
key up down
frames 150
key space down   # nitro
frames 40
key space up
joystick 0.4 1
axis Horizontal -0.5
frames 90
pad trigger-right 1   # nitro from the controller
frames 20
pad trigger-right 0
pad b down            # the horn
frames 10
pad b up
state
key escape down
frames 2
key escape up
frames 30
click ContinueButton
frames 100
hash
)";

class ReplayTest : public ::testing::Test {
protected:
    TempDir dir;
    std::filesystem::path File(const char* name) const { return dir.Path() / name; }

    // The menu script, recorded; the hash it printed last.
    Json RecordMenuRun(const std::filesystem::path& file) {
        TempDir data;
        std::vector<std::string> args = SettleRewards(data);
        args.insert(args.end(), {"--headless", "--seed", "72623859790382856", "--data-dir", data.Path().string(), "--log-level",
                                 "error", "--script", "-", "--record", file.string()});
        const RunResult r = RunKorvan(args, kMenuScript);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const auto lines = Lines(r.out);
        return lines.empty() ? Json() : Json::parse(lines.back());
    }
};

}

// A replay gives the game what reached it when recorded: the same state at every stored hash and
// at the end, and the summary line of the run.
TEST_F(ReplayTest, AScriptedMenuRunReplaysToTheSameState) {
    const Json recorded = RecordMenuRun(File("menu.kvr"));
    ASSERT_TRUE(recorded.contains("hash")) << recorded;
    const RunResult r = Replay(File("menu.kvr"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 1u) << r.out;
    const Json summary = Json::parse(lines[0]);
    EXPECT_EQ(summary["hash"], recorded["hash"]);
    EXPECT_EQ(summary["mode"], "one-way");
    EXPECT_GT(summary["distance"].get<double>(), 0.0);
    // A few hundred frames take a few hundred bytes, a third of them the header.
    EXPECT_LT(std::filesystem::file_size(File("menu.kvr")), 2000u);
}

// A run that goes another way stops at the first stored hash that differs, names that frame and
// the part, and exits 3.
TEST_F(ReplayTest, TheFirstDifferenceNamesItsFrameAndPartAndExits3) {
    RecordMenuRun(File("menu.kvr"));
    const std::string bytes = ReadBytes(File("menu.kvr"));

    // The hash after frame 120 (its step: 7, 120, five parts), its bodies part flipped by one bit.
    const std::string mark("\x07\x78\x05", 3);
    const std::size_t at = bytes.find(mark);
    ASSERT_NE(at, std::string::npos);
    std::string bodies = bytes;
    bodies[at + mark.size() + 8] ^= 1;
    WriteBytes(File("bodies.kvr"), bodies);
    RunResult r = Replay(File("bodies.kvr"));
    EXPECT_EQ(r.exitCode, 3) << r.err;
    EXPECT_NE(r.err.find("at frame 120: bodies\n"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;

    // Another seed: the generator differs before the first frame.
    std::string seed = bytes;
    const std::string recordedSeed("\x08\x07\x06\x05\x04\x03\x02\x01", 8);
    const std::size_t seedAt = seed.find(recordedSeed);
    ASSERT_NE(seedAt, std::string::npos);
    seed[seedAt] = 9;
    WriteBytes(File("seed.kvr"), seed);
    r = Replay(File("seed.kvr"));
    EXPECT_EQ(r.exitCode, 3) << r.err;
    EXPECT_NE(r.err.find("at frame 0: random\n"), std::string::npos) << r.err;
}

// A file that is not a replay this game can play is refused in one line with exit 2 before
// anything plays.
TEST_F(ReplayTest, ABadReplayIsRefusedInOneLineWithExit2) {
    RecordMenuRun(File("good.kvr"));
    const std::string bytes = ReadBytes(File("good.kvr"));
    const std::string version = Lines(RunKorvan({"--version"}).out).at(0).substr(std::string("korvan ").size());
    std::string otherGame = bytes;
    otherGame.replace(otherGame.find(version), version.size(), std::string(version.size(), '9'));
    std::string otherFormat = bytes;
    otherFormat[8] = 7;
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    const Case cases[] = {
        {"cut", bytes.substr(0, bytes.size() - 1), "cut short"},
        {"cut in the header", bytes.substr(0, 40), "cut short"},
        {"empty", "", "not a Korvan replay"},
        {"garbage", std::string(300, '\x93'), "not a Korvan replay"},
        {"another format", otherFormat, "format 7"},
        {"another game version", otherGame, "recorded by korvan 99999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(File("bad.kvr"), c.bytes);
        const RunResult r = Replay(File("bad.kvr"));
        EXPECT_EQ(r.exitCode, 2);
        ASSERT_EQ(Lines(r.err).size(), 1u) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }

    // Other game data: the same replay with a changed catalogue.
    const std::filesystem::path assets = dir.Path() / "assets";
    std::filesystem::copy(std::filesystem::path(KORVAN_SOURCE_DIR) / "assets", assets, std::filesystem::copy_options::recursive);
    std::ofstream(assets / "PlayerCars.json", std::ios::app) << "\n";
    RunResult r = Replay(File("good.kvr"), {"--assets", assets.string()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("other game data"), std::string::npos) << r.err;

    r = Replay(dir.Path() / "missing.kvr");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
    // A replay is its own run: the flags that would shape another are refused.
    r = RunKorvan({"--replay", File("good.kvr").string(), "--seed", "3"});
    EXPECT_EQ(r.exitCode, 2);
    r = RunKorvan({"--window", "--headless"});
    EXPECT_EQ(r.exitCode, 2);
}

TEST_F(ReplayTest, ARecordingThatCannotBeWrittenStopsTheLaunch) {
    const RunResult r = RunKorvan({"--headless", "--frames", "5", "--log-level", "error", "--data-dir", (dir.Path() / "d").string(),
                                   "--record", (dir.Path() / "no" / "such" / "dir.kvr").string()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("--record"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
}

// A run in a window replays headless: its window's size, and what only a drawn game moves (the
// wheels), come back as they were.
TEST_F(ReplayTest, AWindowedRunReplaysHeadless) {
    TempDir data;
    std::vector<std::string> args = SettleRewards(data);
    args.insert(args.end(), {"--seed", "5", "--data-dir", data.Path().string(), "--log-level", "error", "--quality", "low",
                             "--size", "800x600", "--script", "-", "--record", File("window.kvr").string()});
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const RunResult recorded = RunKorvan(args, "frames 10\nclick MainMenuView/GameButton\nframes 10\nclick ModeSelect/Single\n"
                                               "frames 5\nclick GameType/OneWay\nwait HornButton\nkey up down\nframes 70\nhash\n");
    unsetenv("SDL_VIDEODRIVER");
    if (recorded.exitCode == 1 && recorded.err.find("cannot open the game window") != std::string::npos) {
        GTEST_SKIP() << "no GL 3.3 context on this machine: " << recorded.err;
    }
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    const RunResult r = Replay(File("window.kvr"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(Lines(r.out).size(), 1u) << r.out;
    EXPECT_EQ(Json::parse(Lines(r.out)[0])["hash"], Json::parse(Lines(recorded.out).back())["hash"]);

    // A first launch in a window, free-running: real frame lengths, and the quality timed from them.
    TempDir first;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const RunResult played = RunKorvan({"--seed", "11", "--data-dir", first.Path().string(), "--log-level", "error", "--mode",
                                        "two-way", "--autopilot", "--frames", "100", "--record", File("first.kvr").string()});
    unsetenv("SDL_VIDEODRIVER");
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const RunResult again = Replay(File("first.kvr"));
    ASSERT_EQ(again.exitCode, 0) << again.err;
    ASSERT_EQ(Lines(again.out).size(), 1u) << again.out;
    EXPECT_EQ(Json::parse(Lines(again.out)[0])["hash"], Json::parse(Lines(played.out).at(0))["hash"]);
}
