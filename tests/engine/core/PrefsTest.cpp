/*
 * Checks the store of integer and text preferences kept as one JSON object in the data directory.
 * The store is static and loads its file at the first access after Reload, so tests call Reload,
 * arrange the files and then read. Each change rewrites the whole file through a temporary and
 * keeps the replaced one as Preferences.bak. The rest covers damage: corrupt, missing, locked or
 * half-written files must cost as little as possible, be logged, and not stop the game from
 * reading defaults.
 */
#include "engine/core/Prefs.h"

#include "engine/core/Paths.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>

namespace Korvan::Engine {
namespace {

using Testing::FilesStartingWith;
using Testing::ReadText;
using Testing::WriteText;

class PrefsTest : public testing::Test {
protected:
    // The directory has to be set before Reload, so that the next access loads from it and not
    // from wherever the last test pointed. TearDown undoes both in the same order.
    void SetUp() override {
        Paths::SetDataDir(dir.Path());
        Prefs::Reload();
    }
    void TearDown() override {
        Paths::Reset();
        Prefs::Reload();
    }
    std::filesystem::path File() const { return dir / Prefs::kFileName; }

    Testing::TempDir dir;
};

// Reading is free of side effects: asking for a missing key stores neither the key nor its
// default.
TEST_F(PrefsTest, AbsentKeysGiveTheDefaultsAndNothingIsWritten) {
    EXPECT_EQ(Prefs::GetInt("current_reward_streak"), 0);
    EXPECT_EQ(Prefs::GetInt("current_reward_streak", 7), 7);
    EXPECT_EQ(Prefs::GetString("last_got_the_reward", "never"), "never");
    EXPECT_FALSE(Prefs::HasKey("last_got_the_reward"));
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(PrefsTest, EverySetIsWrittenAndReadBackAfterARestart) {
    Prefs::SetInt("current_reward_streak", 3);
    Prefs::SetString("last_got_the_reward", "2024-05-01");
    Prefs::SetInt("should_rate_game", -1);
    EXPECT_EQ(ReadText(File()),
              R"({"current_reward_streak":3,"last_got_the_reward":"2024-05-01","should_rate_game":-1})");

    // Reload drops what is in memory, so the values below can only come from the file, as after a
    // restart.
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("current_reward_streak"), 3);
    EXPECT_EQ(Prefs::GetString("last_got_the_reward"), "2024-05-01");
    EXPECT_EQ(Prefs::GetInt("should_rate_game"), -1);

    Prefs::DeleteKey("should_rate_game");
    Prefs::Reload();
    EXPECT_FALSE(Prefs::HasKey("should_rate_game"));
}

// An entry without a value deletes its key, and deleting a key that is not there does no harm.
TEST_F(PrefsTest, ApplySetsAndDeletesSeveralKeysInOneWrite) {
    Prefs::SetString("pending", "x");
    Prefs::Apply({{"current_reward_streak", 2}, {"last_got_the_reward", std::string("2024-05-01")}, {"pending", std::nullopt},
                  {"absent", std::nullopt}});
    EXPECT_EQ(ReadText(File()), R"({"current_reward_streak":2,"last_got_the_reward":"2024-05-01"})");
    // The backup is the file as it was just before Apply. Had the keys been written one by one, it
    // would hold a state from in between.
    EXPECT_EQ(ReadText(dir / "Preferences.bak"), R"({"pending":"x"})");
    // The prefix ends in a dot, so it leaves out the main file and counts just the backup.
    EXPECT_EQ(FilesStartingWith(dir.Path(), "Preferences.").size(), 1u) << "no temporary left";
}

TEST_F(PrefsTest, EverySetKeepsTheFileItReplacesAsTheBackup) {
    Prefs::SetInt("a", 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "Preferences.bak")) << "a first save has nothing to keep";
    Prefs::SetInt("a", 2);
    EXPECT_EQ(ReadText(dir / "Preferences.bak"), R"({"a":1})");
    Prefs::DeleteKey("a");
    EXPECT_EQ(ReadText(dir / "Preferences.bak"), R"({"a":2})");
    // Deleting the last key leaves an empty object, not an absent file.
    EXPECT_EQ(ReadText(File()), "{}");
}

// What the main file and the backup hold, and what a load makes of them.
TEST_F(PrefsTest, ACorruptOrMissingFileFallsBackToItsBackupWhenThatParsesAndElseStartsEmpty) {
    // A separate value for each source, 2, 1 or 0, shows where a result came from.
    enum class State { Good, Corrupt, Missing };
    struct Case {
        State main, backup;
        int want;  // the value read: 2 from the main file, 1 from the backup, 0 the default
        int errors, warnings;
        const char* line;  // what the one line says the entries came from
    };
    // A corrupt main file is an error and a missing one beside a backup is a warning. Either way
    // the load logs one line, which covers the fate of the backup too.
    const Case cases[] = {
        {State::Good, State::Good, 2, 0, 0, nullptr},
        {State::Corrupt, State::Good, 1, 1, 0, "restoring Preferences.bak"},
        {State::Corrupt, State::Corrupt, 0, 1, 0, "unreadable too"},
        {State::Missing, State::Good, 1, 0, 1, "restoring Preferences.bak"},
        {State::Corrupt, State::Missing, 0, 1, 0, "starting empty (no Preferences.bak)"},
        {State::Missing, State::Corrupt, 0, 0, 1, "start empty"},
    };
    const char* corrupt = R"({"current_reward_streak":3,"last_)";  // cut short mid-write
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "main " << static_cast<int>(c.main) << ", backup " << static_cast<int>(c.backup));
        // Forgets the previous case first. Nothing is loaded until GetInt below, by which time the
        // files are in place.
        Prefs::Reload();
        // An empty prefix lists everything, so files set aside by the previous case are not
        // counted in this one.
        for (const auto& name : FilesStartingWith(dir.Path(), "")) std::filesystem::remove_all(dir / name);
        if (c.main != State::Missing) WriteText(File(), c.main == State::Good ? R"({"current_reward_streak":2})" : corrupt);
        if (c.backup != State::Missing) {
            WriteText(dir / "Preferences.bak", c.backup == State::Good ? R"({"current_reward_streak":1})" : corrupt);
        }

        Testing::LogCapture log;
        EXPECT_EQ(Prefs::GetInt("current_reward_streak"), c.want);
        const auto errors = log.Errors();
        const auto warnings = log.Warnings();
        // ASSERT and not EXPECT, because the first entry is read below and must exist.
        ASSERT_EQ(errors.size(), static_cast<std::size_t>(c.errors));
        ASSERT_EQ(warnings.size(), static_cast<std::size_t>(c.warnings));
        if (c.line) {
            const std::string& line = c.errors ? errors[0] : warnings[0];
            EXPECT_NE(line.find(c.line), std::string::npos) << line;
        }
        // Each corrupt file is kept under its own name, and the two prefixes do not overlap, so
        // main and backup are counted apart.
        EXPECT_EQ(FilesStartingWith(dir.Path(), "Preferences.corrupt-").size(), c.main == State::Corrupt ? 1u : 0u);
        EXPECT_EQ(FilesStartingWith(dir.Path(), "Preferences.bak.corrupt-").size(), c.backup == State::Corrupt ? 1u : 0u);
        // What the load settled on is what the next launch finds, without a word.
        log.Clear();
        Prefs::Reload();
        EXPECT_EQ(Prefs::GetInt("current_reward_streak"), c.want);
        EXPECT_TRUE(log.Errors().empty() && log.Warnings().empty());
    }
}

TEST_F(PrefsTest, TemporariesLeftByASaveCutShortAreRemovedAtTheNextLoad) {
    WriteText(File(), R"({"a":4})");
    // This is what a stop in the middle of a save leaves behind: half a new file under the
    // temporary name, with the real file not yet replaced.
    WriteText(dir / "Preferences.tmp", R"({"a":5,)");
    WriteText(dir / "Preferences.bak.tmp", R"({"a":4})");
    Testing::LogCapture log;
    EXPECT_EQ(Prefs::GetInt("a"), 4) << "the file the save was to replace is intact";
    // One warning for each temporary removed.
    EXPECT_EQ(log.Warnings().size(), 2u);
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(FilesStartingWith(dir.Path(), "Preferences").size(), 1u);
}

// Nothing is converted: an integer is not read as a text, nor a text as an integer.
TEST_F(PrefsTest, AKeyHoldingTheOtherKindGivesTheDefault) {
    Prefs::SetString("last_rotated_wheel", "2024-05-01");
    Prefs::SetInt("already_rate_game", 1);
    EXPECT_EQ(Prefs::GetInt("last_rotated_wheel", 5), 5);
    EXPECT_EQ(Prefs::GetString("already_rate_game", "d"), "d");
}

TEST_F(PrefsTest, ATextThatIsNotUtf8IsSavedWithoutThrowing) {
    // The byte 0xff never occurs in UTF-8. The test asks only that the key survives a reload, not
    // that the text comes back unchanged.
    Prefs::SetString("last_rotated_wheel", std::string("bad \xff byte"));
    Prefs::Reload();
    EXPECT_TRUE(Prefs::HasKey("last_rotated_wheel"));
}

// One entry that cannot be used rejects the whole file, even when it is valid JSON. The file is
// moved, not deleted, so its contents can still be recovered.
TEST_F(PrefsTest, ACorruptFileIsMovedAsideAndTheStoreStartsEmpty) {
    const char* cases[] = {
        "",                          // empty
        "{\"a\":1",                  // truncated
        "[1,2]",                     // not an object
        "{\"a\":1.5}",               // float where only integers and texts are written
        "{\"a\":4294967296}",        // beyond a 32-bit integer
        "{\"a\":-2147483649}",
        "{\"a\":true}",
        "{\"a\":{\"b\":1}}",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        Prefs::Reload();
        for (const auto& name : FilesStartingWith(dir.Path(), "Preferences")) std::filesystem::remove(dir / name);
        WriteText(File(), text);
        Testing::LogCapture log;
        EXPECT_EQ(Prefs::GetInt("a", 42), 42);
        EXPECT_EQ(log.Errors().size(), 1u);
        EXPECT_FALSE(std::filesystem::exists(File()));
        const auto aside = FilesStartingWith(dir.Path(), "Preferences.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        // The file set aside must hold exactly the bytes that were rejected.
        EXPECT_EQ(ReadText(dir / aside[0]), text);
    }
}

TEST_F(PrefsTest, AFifoInPlaceOfTheFileIsMovedAsideWithoutWaiting) {
    // With no writer, a blocking open of this FIFO for reading would hang the test.
    ASSERT_EQ(::mkfifo(File().c_str(), 0644), 0);
    Testing::LogCapture log;
    EXPECT_EQ(Prefs::GetInt("a", 42), 42);
    // With the FIFO out of the way, the save creates an ordinary file under the name.
    Prefs::SetInt("a", 1);
    EXPECT_EQ(ReadText(File()), R"({"a":1})");
    EXPECT_EQ(FilesStartingWith(dir.Path(), "Preferences.corrupt-").size(), 1u);
    EXPECT_EQ(log.Errors().size(), 1u);
}

// A file that cannot be opened may be perfectly good, so it is neither moved aside nor replaced.
// For that run the store lives in memory alone.
TEST_F(PrefsTest, AFileThatCannotBeOpenedIsLeftAsItIsAndNeverWrittenOver) {
    const std::string text = R"({"current_reward_streak":4})";
    WriteText(File(), text);
    std::filesystem::permissions(File(), std::filesystem::perms::none);
    // The directory is left writable to all, so the store would be able to replace or rename the
    // file. That it stays untouched is the store's own decision.
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::all);
    const int result = Testing::RunUnprivileged([] {
        Testing::LogCapture log;
        const bool empty = Prefs::GetInt("current_reward_streak", -1) == -1;
        Prefs::SetInt("current_reward_streak", 1);
        const auto errors = log.Errors();
        // One line for the failed load is all: the set that follows must not log another.
        const bool oneLine = errors.size() == 1 && errors[0].find("Permission denied") != std::string::npos;
        for (const auto& line : errors) std::fprintf(stderr, "error: %s\n", line.c_str());
        return empty && oneLine && Prefs::GetInt("current_reward_streak") == 1;
    });
    ASSERT_EQ(result, 0);
    // Permissions are given back so that the test itself can read the file, even when not run as
    // root.
    std::filesystem::permissions(File(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(ReadText(File()), text);
    EXPECT_TRUE(FilesStartingWith(dir.Path(), "Preferences.corrupt-").empty());
    // The value 1 set in the unprivileged run is not seen here; this is the first read since
    // SetUp, and it loads the untouched file.
    EXPECT_EQ(Prefs::GetInt("current_reward_streak"), 4);
}

TEST_F(PrefsTest, AFailedWriteKeepsTheValueInMemoryAndTheNextSetTriesAgain) {
    Prefs::SetInt("current_reward_streak", 1);
    // A directory under the temporary's name makes the save fail before the real file is touched.
    std::filesystem::create_directory(dir / "Preferences.tmp");
    {
        Testing::LogCapture log;
        Prefs::SetInt("current_reward_streak", 2);
        EXPECT_EQ(log.Errors().size(), 1u);
    }
    // Memory is ahead of the disk after a failed save: 2 here, still 1 in the file.
    EXPECT_EQ(Prefs::GetInt("current_reward_streak"), 2);
    EXPECT_EQ(ReadText(File()), R"({"current_reward_streak":1})");

    std::filesystem::remove(dir / "Preferences.tmp");
    // A save writes the whole store, so the next one that succeeds brings the file up to date.
    Prefs::SetInt("current_reward_streak", 3);
    EXPECT_EQ(ReadText(File()), R"({"current_reward_streak":3})");
}

TEST_F(PrefsTest, ParseAcceptsWhatItWrites) {
    Prefs::Entries entries;
    std::string error;
    ASSERT_TRUE(Prefs::Parse(R"({"a":-2147483648,"b":2147483647,"c":"t\u00e9xt"})", entries, error)) << error;
    // Written as a subtraction because 2147483648 does not fit an int before the minus sign is
    // applied.
    EXPECT_EQ(std::get<int>(entries["a"]), -2147483647 - 1);
    EXPECT_EQ(std::get<int>(entries["b"]), 2147483647);
    EXPECT_EQ(std::get<std::string>(entries["c"]), "t\xc3\xa9xt");
}

}
}
