/*
 * Checks the log's file: which lines reach it, how it rotates, and what happens when it cannot be
 * opened. The level and the open file belong to the whole process, so the fixture restores both
 * after each test.
 */
#include "engine/core/Log.h"

#include "support/FileText.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Korvan::Engine {
namespace {

namespace fs = std::filesystem;

class LogFileTest : public ::testing::Test {
protected:
    // This body runs before the directory member is destroyed, so the log has let go of its file
    // by then.
    ~LogFileTest() override {
        Log::CloseFile();
        Log::SetLevel(Log::Level::Info);
    }
    Korvan::Testing::TempDir dir;
};

TEST_F(LogFileTest, LinesAtTheLevelReachTheFileWhichRotatesWithinItsBounds) {
    const fs::path file = dir.Path() / "korvan.log";
    std::string error;
    // The limits are 2000 bytes a file and two older files kept beside the current one.
    ASSERT_TRUE(Log::OpenFile(file.string(), 2000, 2, error)) << error;
    Log::SetLevel(Log::Level::Warn);
    Log::Info("an information line the level leaves out");
    Log::Warn("the first warning");
    // Read while the log still has the file open, so a line held back in a buffer would fail here.
    EXPECT_NE(Korvan::Testing::ReadText(file).find("the first warning"), std::string::npos) << "a warning is on disk at once";
    EXPECT_EQ(Korvan::Testing::ReadText(file).find("leaves out"), std::string::npos);

    // Each line has over 60 characters, so 200 of them come to more than 12000 bytes. Three files
    // of 2000 hold at most 6000, so the oldest lines have to be dropped.
    for (int i = 0; i < 200; ++i) Log::Warn("line {} of many, long enough to fill the file a few times over", i);
    Log::CloseFile();
    Log::Warn("after the file is closed");
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        ++files;
        EXPECT_LE(fs::file_size(entry.path()), 2000u) << entry.path();
        EXPECT_EQ(Korvan::Testing::ReadText(entry.path()).find("after the file"), std::string::npos);
    }
    EXPECT_EQ(files, 3) << "the file and the two it keeps";
    // The newest line must be under the plain name; rotation moves the older text away from it.
    EXPECT_NE(Korvan::Testing::ReadText(file).find("line 199 of many"), std::string::npos);
}

TEST_F(LogFileTest, AFileThatCannotBeOpenedSaysWhyAndTheLogGoesOn) {
    std::string error;
    // A file standing where a folder is needed makes the open fail for every user, root included.
    Korvan::Testing::WriteText(dir.Path() / "plain", "a file, not a folder");
    EXPECT_FALSE(Log::OpenFile((dir.Path() / "plain" / "korvan.log").string(), 2000, 2, error));
    EXPECT_FALSE(error.empty());
    Log::Warn("still logged to standard error");
}

}
}
