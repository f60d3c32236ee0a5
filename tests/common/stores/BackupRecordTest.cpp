/*
 * Tests how a stored record recovers through its .bak copy. The first test crosses three record
 * kinds with six states of main file and backup; each kind carries a function that loads it, so
 * one loop body serves three types, and every case loads twice to see that the recovery has
 * settled. The other two tests use GameData: one follows the file and its backup through two
 * saves, the other plants leftover temporaries and loads over them. Everything happens in the
 * fixture's directory, which the first test empties between cases.
 */
#include "common/stores/CarSettings.h"
#include "common/stores/GameData.h"
#include "common/stores/GameSettings.h"
#include "common/stores/RecordsFixture.h"

#include <sys/stat.h>

#include <functional>

namespace Korvan::Common::Stores::Impls {
namespace {

using Testing::Catalogue;
using Testing::RecordsTest;
using Korvan::Testing::FilesStartingWith;

// One record kind: two files it could have written, told apart by value, and its first-launch value.
struct Kind {
    // Doubles as the file name in the directory; the backup's name is this plus .bak.
    const char* name;
    std::string older, newer;  // what NAME.bak and NAME hold when both are good
    // The three differ within a kind, so the loaded value alone tells its source: for GameSettings
    // 0 is the main file, 1 the backup and 2 the defaults.
    long long olderValue, newerValue, defaultValue;
    // Builds a new object on each call, so calling it again reads the disk as another launch
    // would.
    std::function<long long(const std::filesystem::path&)> load;  // loads the record, returns its value
};

std::vector<Kind> Kinds() {
    // The CarSettings loader captures this by value, because it runs after Kinds() has returned.
    const auto catalogue = Catalogue({{1, 0, true}, {2, 100}});
    return {
        {"GameData", R"({"_currency":222,"_highScore":[]})", R"({"_currency":111,"_highScore":[]})", 222, 111, 1000,
         [](const std::filesystem::path& dir) { return static_cast<long long>(GameData(dir).Currency()); }},
        {"GameSettings", R"({"_soundEnabled":true,"_graphicsQuality":1})",
         R"({"_soundEnabled":false,"_graphicsQuality":0})", 1, 0, 2,
         [](const std::filesystem::path& dir) { return static_cast<long long>(GameSettings(dir).GraphicsQuality()); }},
        {"CarSettings", R"({"_carIndex":0,"_cars":[],"_freeUpgrades":[{"type":0,"count":9}],"_carId":1})",
         R"({"_carIndex":0,"_cars":[],"_freeUpgrades":[{"type":0,"count":7}],"_carId":1})", 9, 7, 0,
         [catalogue](const std::filesystem::path& dir) {
             const CarSettings cars(dir, catalogue);
             const auto& free = cars.FreeUpgrades();
             // Defaults hold no entry for the type, so an absent key counts as 0, this kind's
             // defaultValue.
             return static_cast<long long>(free.contains(UpgradeType::Engine) ? free.at(UpgradeType::Engine) : 0);
         }},
    };
}

enum class State { Good, Corrupt, Missing };
// Used for all three kinds although the keys are GameData's: the JSON is unclosed, so it fails to
// parse before any key matters.
constexpr const char* kCorruptText = R"({"_currency":1000,"_highScore":[{"type":0,)";  // cut short mid-write

struct Case {
    State main, backup;
    enum { Newer, Older, Defaults } from;
    // The main file's state picks the level: corrupt gives one error, missing gives one warning.
    // The backup's state changes the text of that line but adds no second one.
    int errors, warnings;
    // Null where nothing may be logged.
    const char* line;  // what the one line says the record came from
};

const Case kCases[] = {
    {State::Good, State::Good, Case::Newer, 0, 0, nullptr},
    {State::Corrupt, State::Good, Case::Older, 1, 0, "restoring"},
    {State::Corrupt, State::Corrupt, Case::Defaults, 1, 0, "unreadable too"},
    {State::Missing, State::Good, Case::Older, 0, 1, "restoring"},
    {State::Corrupt, State::Missing, Case::Defaults, 1, 0, "starting from defaults"},
    {State::Missing, State::Corrupt, Case::Defaults, 0, 1, "starting from defaults"},
};

TEST_F(RecordsTest, ACorruptOrMissingFileFallsBackToItsBackupWhenThatParsesAndElseToDefaults) {
    for (const auto& kind : Kinds()) {
        for (const auto& c : kCases) {
            SCOPED_TRACE(testing::Message() << kind.name << ", main " << static_cast<int>(c.main) << ", backup "
                                            << static_cast<int>(c.backup));
            // Without this, files kept aside by the case before would be counted again by Aside
            // below.
            for (const auto& name : FilesStartingWith(dir.Path(), "")) std::filesystem::remove_all(dir / name);
            const std::string bak = std::string(kind.name) + ".bak";
            if (c.main != State::Missing) Write(kind.name, c.main == State::Good ? kind.newer : kCorruptText);
            if (c.backup != State::Missing) Write(bak, c.backup == State::Good ? kind.older : kCorruptText);

            Korvan::Testing::LogCapture log;
            const long long value = kind.load(dir.Path());
            const long long want = c.from == Case::Newer   ? kind.newerValue
                                   : c.from == Case::Older ? kind.olderValue
                                                           : kind.defaultValue;
            EXPECT_EQ(value, want);
            const auto errors = log.Errors();
            const auto warnings = log.Warnings();
            // These two must stop the test on a mismatch, since errors[0] or warnings[0] is read
            // next.
            ASSERT_EQ(errors.size(), static_cast<std::size_t>(c.errors));
            ASSERT_EQ(warnings.size(), static_cast<std::size_t>(c.warnings));
            if (c.line) {
                const std::string& line = c.errors ? errors[0] : warnings[0];
                EXPECT_NE(line.find(c.line), std::string::npos) << line;
            }
            EXPECT_EQ(Aside(kind.name).size(), c.main == State::Corrupt ? 1u : 0u) << "a corrupt file is kept aside";
            EXPECT_EQ(Aside(bak).size(), c.backup == State::Corrupt ? 1u : 0u) << "so is a corrupt backup";
            // What the load settled on is what the next launch finds, without a word.
            log.Clear();
            EXPECT_EQ(kind.load(dir.Path()), want);
            EXPECT_TRUE(log.Errors().empty() && log.Warnings().empty());
        }
    }
}

TEST_F(RecordsTest, EverySaveKeepsTheFileItReplacesAsTheBackup) {
    // Constructing on an empty directory already writes the first-launch file, which is what Text
    // reads below.
    GameData data(dir.Path());
    EXPECT_FALSE(Exists("GameData.bak")) << "a first launch has nothing to keep";
    const std::string first = Text("GameData");
    data.SetCurrency(5);
    EXPECT_EQ(Text("GameData.bak"), first);
    const std::string second = Text("GameData");
    data.SetCurrency(6);
    // The backup moves on with each save: it now holds the text with currency 5, and the
    // first-launch text is gone.
    EXPECT_EQ(Text("GameData.bak"), second);
    EXPECT_EQ(GameData(dir.Path()).Currency(), 6u);
    // The backup is the old file itself, no longer the main one's name.
    struct stat main {}, backup {};
    ASSERT_EQ(::stat(File("GameData").c_str(), &main), 0);
    ASSERT_EQ(::stat(File("GameData.bak").c_str(), &backup), 0);
    // A hard link would give both names one inode. Different inodes and a link count of 1 show
    // that the save gave the main name a new file and left the old one with the backup name alone.
    EXPECT_NE(main.st_ino, backup.st_ino);
    EXPECT_EQ(backup.st_nlink, 1u);
    EXPECT_FALSE(Exists("GameData.tmp") || Exists("GameData.bak.tmp"));
}

TEST_F(RecordsTest, TemporariesLeftByASaveCutShortAreRemovedAtTheNextLoadWithOneLineEach) {
    const std::string kept = R"({"_currency":4242,"_highScore":[{"type":0,"score":1}]})";
    Write("GameData", kept);
    // The currency differs from the main file's, so a load that took this temporary for the record
    // would show 99 instead of 4242.
    Write("GameData.tmp", R"({"_currency":99,"_hi)");
    Write("GameData.bak.tmp", kept);
    Korvan::Testing::LogCapture log;
    EXPECT_EQ(GameData(dir.Path()).Currency(), 4242u) << "the file the save was to replace is intact";
    EXPECT_FALSE(Exists("GameData.tmp"));
    EXPECT_FALSE(Exists("GameData.bak.tmp"));
    const auto warnings = log.Warnings();
    ASSERT_EQ(warnings.size(), 2u);
    // The line for GameData.tmp comes first; the search text does not occur in "GameData.bak.tmp",
    // so the two lines cannot be confused.
    EXPECT_NE(warnings[0].find("GameData.tmp"), std::string::npos) << warnings[0];
    EXPECT_TRUE(log.Errors().empty());
    // Just the main file is left: the clean-up neither makes a backup nor keeps anything aside.
    EXPECT_EQ(FilesStartingWith(dir.Path(), "").size(), 1u);
}

}
}
