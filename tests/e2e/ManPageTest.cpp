#include "e2e/Korvan.h"
#include "support/FileText.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

using namespace KorvanE2E;

// The installed manual documents every flag the binary takes, so neither drifts from the other.
TEST(ManPage, DocumentsEveryFlagOfTheHelp) {
    const RunResult help = RunKorvan({"--help"});
    ASSERT_EQ(help.exitCode, 0) << help.err;
    const std::string page = Korvan::Testing::ReadText(std::string(KORVAN_SOURCE_DIR) + "/packaging/korvan.6.in");
    ASSERT_FALSE(page.empty());

    const std::regex flag(R"(^\s+(?:-\w,)?(--[a-z][a-z-]*))");
    int flags = 0;
    for (const std::string& line : Lines(help.out)) {
        std::smatch match;
        if (!std::regex_search(line, match, flag)) continue;
        ++flags;
        // troff writes each minus as \-.
        std::string escaped;
        for (char c : match[1].str()) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(page.find(escaped), std::string::npos) << match[1] << " is not in the manual";
    }
    EXPECT_GE(flags, 15) << help.out;
}
