#include "engine/core/Files.h"

#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <regex>

namespace Korvan::Engine {
namespace {

using Testing::FilesStartingWith;
using Testing::ReadText;
using Testing::TempDir;
using Testing::WriteText;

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
    EXPECT_NE(error.find("GameData.tmp"), std::string::npos) << error;
    EXPECT_EQ(ReadText(dir / "GameData"), "old");
}

TEST(Files, AWriteIntoAMissingDirectoryFails) {
    TempDir dir;
    std::string error;
    EXPECT_FALSE(Files::WriteAtomically(dir / "absent" / "GameData", "x", error));
    EXPECT_FALSE(error.empty());
}

TEST(Files, ReadAllTellsMissingFromFailed) {
    TempDir dir;
    std::string text;
    std::string error;
    EXPECT_EQ(Files::ReadAll(dir / "none", text, error), Files::ReadStatus::Missing);
    std::filesystem::create_directory(dir / "adir");
    EXPECT_EQ(Files::ReadAll(dir / "adir", text, error), Files::ReadStatus::Failed);
    EXPECT_FALSE(error.empty());
    WriteText(dir / "file", std::string(20000, 'x'));
    EXPECT_EQ(Files::ReadAll(dir / "file", text, error), Files::ReadStatus::Ok);
    EXPECT_EQ(text.size(), 20000u);
}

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
    const std::regex stamp(R"(GameData\.corrupt-\d{8}T\d{6}Z(-\d+)?)");
    std::string contents;
    for (const auto& name : aside) {
        EXPECT_TRUE(std::regex_match(name, stamp)) << name;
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
