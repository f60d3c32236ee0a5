/*
 * Checks what the game reads from and writes to its data directory, and how it answers files that
 * are damaged or are not regular files. Tests prepare a directory with Write or the filesystem
 * calls, run the game through RunGame, then look at its exit code, output, error lines and the
 * files left behind. Bad player records are set aside and the game goes on, while a bad car
 * catalogue ends it with exit code 1. Stored text is compared byte for byte, so a change of key
 * order or spacing fails here.
 */
#include "e2e/Korvan.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>

using namespace KorvanE2E;
using Json = nlohmann::json;

namespace {

// A file that cannot be opened gives an empty string, so a missing record shows up as a failed
// comparison and not as an exception.
std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The directory must already exist, as a failed open goes unreported. The file is closed when the
// statement ends, before the game is started.
void Write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Hands back the raw result without checking the exit code, because some callers expect 1 or 2.
RunResult RunGame(const std::filesystem::path& data, const std::string& script, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--headless", "--script", "-", "--data-dir", data.string(), "--log-level", "error"};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunKorvan(args, script);
}

}

TEST(Records, AFirstLaunchWritesExactlyTheStartingGameDataAndNothingElse) {
    TempDir dir;
    const auto data = dir.Path() / "new" / "korvan";  // missing: the game creates it
    const RunResult r = RunGame(data, "state\nprefs\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    // nlohmann::json sorts object keys, so this dump shows the values but not the order the game
    // printed; the raw line is searched for that next.
    EXPECT_EQ(Json::parse(lines[0])["data"].dump(),
              R"({"carId":1,"currency":1000,"highScore":[{"score":0,"type":0},{"score":0,"type":1},)"
              R"({"score":0,"type":2},{"score":0,"type":3},{"score":0,"type":4}],"quality":2,"sound":true})");
    EXPECT_NE(lines[0].find(R"("data":{"currency":1000,"highScore":[{"type":0,"score":0})"), std::string::npos)
        << "keys in their fixed order";
    EXPECT_EQ(lines[1], "{}");
    EXPECT_EQ(Read(data / "GameData"),
              R"({"_currency":1000,"_highScore":[{"type":0,"score":0},{"type":1,"score":0},{"type":2,"score":0},)"
              R"({"type":3,"score":0},{"type":4,"score":0}]})");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(data)) names.push_back(entry.path().filename());
    // Directory iteration has no set order, so the names are sorted before the comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"GameData", "korvan.log"})) << "the records and the run's log";
}

TEST(Records, ACorruptRecordIsMovedAsideAndTheGameStartsFromDefaults) {
    TempDir dir;
    // Two kinds of damage: this record breaks off in the middle of a key, while CarSettings below
    // is valid JSON with text where a number belongs. Preferences is sound and must come through
    // unchanged.
    Write(dir.Path() / "GameData", R"({"_currency":50,"_highScore":[{"type":0,"sc)");
    Write(dir.Path() / "CarSettings", R"({"_carId":"two"})");
    Write(dir.Path() / "Preferences", R"({"last_rotated_wheel":"2024-05-01","current_reward_streak":2})");
    const RunResult r = RunGame(dir.Path(), "state\nprefs\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    EXPECT_EQ(Json::parse(lines[0])["data"]["currency"], 1000);
    EXPECT_EQ(lines[1], R"({"current_reward_streak":2,"last_rotated_wheel":"2024-05-01"})");
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        const std::string name = entry.path().filename();
        if (name.find(".corrupt-") == std::string::npos) continue;
        ++aside;
        // rfind with position 0 matches at the start alone, so this asks whether the name begins
        // with one of the two damaged records; a Preferences file set aside would fail.
        EXPECT_TRUE(name.rfind("GameData.", 0) == 0 || name.rfind("CarSettings.", 0) == 0) << name;
    }
    EXPECT_EQ(aside, 2);
    EXPECT_NE(r.err.find("GameData"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(".corrupt-"), std::string::npos) << r.err;
}

TEST(Records, ABrokenCatalogueStopsTheGameWithOneLineBeforeAnythingIsWritten) {
    // A complete, valid entry, so that the last case fails for nothing but the same car being
    // listed twice.
    const std::string car = R"({"car":"CarA","id":1,"unlock":true,"price":0,"upgradeConfiguration":{"speed":160,)"
                            R"("handling":2,"braking":2,"maxUpgradeSpeed":200,"maxUpgradeHandling":4,"maxUpgradeBrake":4}})";
    const std::vector<std::pair<std::string, const char*>> cases = {
        {"", "missing"},  // no file at all
        {"{\"cars\":[", "not valid JSON"},
        {R"({"cars":[]})", "no cars"},
        {R"({"cars":[)" + car + "," + car + "]}", "taken twice"},
    };
    for (const auto& [catalogue, reason] : cases) {
        SCOPED_TRACE(reason);
        TempDir assets;
        TempDir dir;
        if (!catalogue.empty()) Write(assets.Path() / "PlayerCars.json", catalogue);
        // The test does not create this directory, so its existence afterwards would mean that the
        // game got as far as writing.
        const auto data = dir.Path() / "korvan";
        const RunResult r = RunGame(data, "state\n", {"--assets", assets.Path().string()});
        EXPECT_EQ(r.exitCode, 1);
        ASSERT_EQ(Lines(r.err).size(), 1u) << r.err;
        EXPECT_NE(r.err.find(reason), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_FALSE(std::filesystem::exists(data)) << "nothing is written, not even the data directory";
    }
}

TEST(Records, TheQualityFlagIsKeptAsTheSettingsKeepItAndABadOneChangesNothing) {
    TempDir dir;
    const auto data = dir.Path();
    ASSERT_EQ(RunGame(data, "", {"--quality", "middle"}).exitCode, 0);
    // "middle" is stored as 1. The starting quality is 2, so the later run cannot pass by falling
    // back to the default.
    EXPECT_EQ(Read(data / "GameSettings"), R"({"_soundEnabled":true,"_graphicsQuality":1})");
    const RunResult later = RunGame(data, "state\n");
    ASSERT_EQ(later.exitCode, 0) << later.err;
    EXPECT_EQ(Json::parse(Lines(later.out).at(0))["data"]["quality"], 1) << "a run without the flag keeps it";

    const RunResult bad = RunGame(data, "", {"--quality", "ultra"});
    // A bad flag value exits with 2, unlike the 1 of a broken catalogue.
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_EQ(Lines(bad.err).size(), 1u) << bad.err;
    EXPECT_EQ(Read(data / "GameSettings"), R"({"_soundEnabled":true,"_graphicsQuality":1})");
}

TEST(Records, FilesThatAreNoFilesNeitherHangNorStopTheGame) {
    TempDir dir;
    // Reading /dev/zero to its end would never finish, and a plain open of a FIFO for reading
    // blocks until a writer comes. The game has to look at the kind of file before it reads.
    std::filesystem::create_symlink("/dev/zero", dir.Path() / "GameData");
    ASSERT_EQ(::mkfifo((dir.Path() / "CarSettings").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo((dir.Path() / "Preferences").c_str(), 0644), 0);
    std::filesystem::create_directory(dir.Path() / "GameSettings");
    const RunResult r = RunGame(dir.Path(), "state\nprefs\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    const Json data = Json::parse(lines[0])["data"];
    EXPECT_EQ(data["currency"], 1000);
    EXPECT_EQ(data["carId"], 1);
    EXPECT_EQ(lines[1], "{}");
    for (const char* name : {"GameData", "CarSettings", "GameSettings", "Preferences"}) {
        EXPECT_NE(r.err.find(std::string(name) + ".corrupt-"), std::string::npos) << name << ": " << r.err;
    }
    // symlink_status does not follow links, so this holds only if the link itself was moved away
    // and a real file written in its place.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(dir.Path() / "GameData")));
}

TEST(Records, ACatalogueOrTuningThatIsNoFileIsRefusedInOneLine) {
    TempDir assets;
    // The assets are copied so that the test can swap files without touching the source tree.
    for (const auto& entry : std::filesystem::directory_iterator(std::string(KORVAN_SOURCE_DIR) + "/assets")) {
        std::filesystem::copy(entry.path(), assets.Path() / entry.path().filename(),
                              std::filesystem::copy_options::recursive);
    }
    // mkfifo fails on a path that exists, so the copied file has to go first.
    std::filesystem::remove(assets.Path() / "CarTuning.json");
    ASSERT_EQ(::mkfifo((assets.Path() / "CarTuning.json").c_str(), 0644), 0);
    TempDir dir;
    const RunResult tuning = RunGame(dir.Path(), "frames 30\n", {"--mode", "one-way", "--assets", assets.Path().string()});
    // Refused tuning costs one error line and the run still plays its 30 frames to exit code 0;
    // the refused catalogue below ends the game.
    EXPECT_EQ(tuning.exitCode, 0) << tuning.err;
    ASSERT_EQ(Lines(tuning.err).size(), 1u) << tuning.err;
    EXPECT_NE(tuning.err.find("CarTuning.json is refused"), std::string::npos) << tuning.err;

    std::filesystem::remove(assets.Path() / "PlayerCars.json");
    ASSERT_EQ(::mkfifo((assets.Path() / "PlayerCars.json").c_str(), 0644), 0);
    const RunResult catalogue = RunGame(dir.Path(), "state\n", {"--assets", assets.Path().string()});
    EXPECT_EQ(catalogue.exitCode, 1);
    // CarTuning.json is still a FIFO here, yet one line is expected: the catalogue stops the game
    // before the tuning is reported.
    ASSERT_EQ(Lines(catalogue.err).size(), 1u) << catalogue.err;
    EXPECT_NE(catalogue.err.find("not a regular file"), std::string::npos) << catalogue.err;
}
