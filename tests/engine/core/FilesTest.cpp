/*
 * Checks file reading, writing and setting aside against real files in a temporary directory made
 * by each test. Writes go through a neighbour with .tmp added to the name, so several tests block
 * that name to make a write fail and then check that the old file survived. Reads report a status
 * that separates a missing file, a refused one and one that failed to open. FIFOs and a device
 * stand in for paths that could make a careless open or read hang.
 */
#include "engine/core/Files.h"

#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <regex>

namespace Korvan::Engine {
namespace {

using Testing::FilesStartingWith;
using Testing::ReadText;
using Testing::TempDir;
using Testing::WriteText;

// The first write creates the file and the second replaces it, so both paths are covered. Listing
// by prefix would also show a GameData.tmp left behind.
TEST(Files, WriteAtomicallyReplacesTheFileAndLeavesNoTemporary) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(Files::WriteAtomically(dir / "GameData", "old", error)) << error;
    ASSERT_TRUE(Files::WriteAtomically(dir / "GameData", "new text", error)) << error;
    EXPECT_EQ(ReadText(dir / "GameData"), "new text");
    EXPECT_EQ(FilesStartingWith(dir.Path(), "GameData"), std::vector<std::string>{"GameData"});
}

TEST(Files, AFailedWriteKeepsTheOldFileAndSaysWhy) {
    TempDir dir;
    WriteText(dir / "GameData", "old");
    // The temporary cannot be created where a directory stands (this also fails for root).
    std::filesystem::create_directory(dir / "GameData.tmp");
    std::string error;
    EXPECT_FALSE(Files::WriteAtomically(dir / "GameData", "new", error));
    // The message has to name the temporary, since that is the path that could not be written.
    EXPECT_NE(error.find("GameData.tmp"), std::string::npos) << error;
    EXPECT_EQ(ReadText(dir / "GameData"), "old");
}

// Opening a FIFO for writing normally blocks until something opens it for reading, and nothing
// does here. A blocking open would therefore show as a test that never ends rather than as a
// failed check.
TEST(Files, WritesIntoAFifoFailWithoutWaitingForAReader) {
    TempDir dir;
    WriteText(dir / "GameData", "old");
    ASSERT_EQ(::mkfifo((dir / "GameData.tmp").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo((dir / "analytics").c_str(), 0644), 0);
    std::string error;
    EXPECT_FALSE(Files::WriteAtomically(dir / "GameData", "new", error));
    EXPECT_NE(error.find("GameData.tmp"), std::string::npos) << error;
    EXPECT_EQ(ReadText(dir / "GameData"), "old");
    // Emptied so that the next check sees only what Append reports.
    error.clear();
    EXPECT_FALSE(Files::Append(dir / "analytics", "{}\n", error));
    EXPECT_NE(error.find("analytics"), std::string::npos) << error;
}

// Missing parent directories are not created: the write fails and says so.
TEST(Files, AWriteIntoAMissingDirectoryFails) {
    TempDir dir;
    std::string error;
    EXPECT_FALSE(Files::WriteAtomically(dir / "absent" / "GameData", "x", error));
    EXPECT_FALSE(error.empty());
}

TEST(Files, ReadAllReadsOnlyRegularFilesUpToItsLimitAndNeverWaits) {
    TempDir dir;
    WriteText(dir / "file", std::string(20000, 'x'));
    WriteText(dir / "at-limit", std::string(100, 'x'));
    WriteText(dir / "over-limit", std::string(101, 'x'));
    std::filesystem::create_directory(dir / "adir");
    // The link leads to a device that never ends, so a read without a check on the kind of file
    // would run until its limit.
    std::filesystem::create_symlink("/dev/zero", dir / "zero");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);  // no writer: a blocking open would wait forever
    struct Case {
        const char* name;
        std::size_t limit;
        Files::ReadStatus want;
        std::size_t size;
    };
    // The limit is inclusive: 100 bytes pass a limit of 100, and 101 are refused whole, not cut to
    // fit.
    const Case cases[] = {
        {"none", Files::kMaxReadBytes, Files::ReadStatus::Missing, 0},
        {"file", Files::kMaxReadBytes, Files::ReadStatus::Ok, 20000},
        {"at-limit", 100, Files::ReadStatus::Ok, 100},
        {"over-limit", 100, Files::ReadStatus::Refused, 0},
        {"adir", Files::kMaxReadBytes, Files::ReadStatus::Refused, 0},
        {"zero", Files::kMaxReadBytes, Files::ReadStatus::Refused, 0},
        {"fifo", Files::kMaxReadBytes, Files::ReadStatus::Refused, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled beforehand to prove that a read that gives nothing also empties the caller's
        // text.
        std::string text = "left over";
        std::string error;
        EXPECT_EQ(Files::ReadAll(dir / c.name, text, error, c.limit), c.want);
        EXPECT_EQ(text.size(), c.size);
        // A missing file is an ordinary answer and leaves the error empty; a refusal must explain
        // itself.
        EXPECT_EQ(error.empty(), c.want == Files::ReadStatus::Ok || c.want == Files::ReadStatus::Missing) << error;
    }
}

TEST(Files, AFileThatCannotBeOpenedFailsRatherThanIsRefused) {
    TempDir dir;
    WriteText(dir / "locked", "{}");
    // Root can read a file whatever its permissions, so the read below has to run without
    // privileges.
    std::filesystem::permissions(dir / "locked", std::filesystem::perms::none);
    // The unprivileged user must be able to enter the directory, or the failure would come from
    // the directory and not from the file.
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::all);
    // The lambda answers by its return value, true coming back as 0, and prints what it saw to
    // standard error.
    const int result = Testing::RunUnprivileged([&] {
        std::string text;
        std::string error;
        const auto status = Files::ReadAll(dir / "locked", text, error);
        if (status == Files::ReadStatus::Failed && error.find("Permission denied") != std::string::npos) return true;
        std::fprintf(stderr, "status %d, error '%s'\n", static_cast<int>(status), error.c_str());
        return false;
    });
    EXPECT_EQ(result, 0);
}

// Both files are set aside under the same name, most likely within one second, so the stamp alone
// cannot keep them apart.
TEST(Files, SetAsideRenamesToAUtcStampAndNeverOverwritesAnEarlierOne) {
    TempDir dir;
    Testing::LogCapture log;
    WriteText(dir / "GameData", "first");
    ASSERT_TRUE(Files::SetAside(dir / "GameData", "not valid JSON"));
    WriteText(dir / "GameData", "second");
    ASSERT_TRUE(Files::SetAside(dir / "GameData", "not valid JSON"));

    EXPECT_FALSE(Files::Exists(dir / "GameData"));
    const auto aside = FilesStartingWith(dir.Path(), "GameData.corrupt-");
    ASSERT_EQ(aside.size(), 2u);
    // Matches names such as GameData.corrupt-20240131T101500Z, with a dash and a number after it
    // when that name is taken. The number is optional because the clock may tick between the two
    // calls.
    const std::regex stamp(R"(GameData\.corrupt-\d{8}T\d{6}Z(-\d+)?)");
    std::string contents;
    for (const auto& name : aside) {
        EXPECT_TRUE(std::regex_match(name, stamp)) << name;
        // The texts are joined because it does not matter which name holds which, only that
        // neither was lost.
        contents += ReadText(dir / name);
    }
    EXPECT_NE(contents.find("first"), std::string::npos);
    EXPECT_NE(contents.find("second"), std::string::npos);

    const auto errors = log.Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("not valid JSON"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(".corrupt-"), std::string::npos) << errors[0];
}

}
}
