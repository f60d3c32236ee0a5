/*
 * Checks when the written hook of Files runs: once for each successful write, append or set-aside,
 * and not at all for a failure. The fixture installs a hook that counts its calls and reads a
 * watched file at that moment, so a test can tell what was on disk when it ran.
 */
#include "engine/core/Files.h"

#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace Korvan::Engine {
namespace {

using Testing::ReadText;
using Testing::TempDir;
using Testing::WriteText;

// The browser syncs its storage from this hook: it must come after the file is in place, and only
// for writes that succeeded.
struct WrittenHook : ::testing::Test {
    // The hook is a plain function pointer and cannot carry a fixture, so its state is static and
    // SetUp clears it before each test.
    static inline int calls = 0;
    static inline std::filesystem::path watched;
    static inline std::string seen;  // the watched file's text when the hook ran

    static void Hook() {
        ++calls;
        if (!watched.empty() && std::filesystem::exists(watched)) seen = ReadText(watched);
    }
    void SetUp() override {
        calls = 0;
        watched.clear();
        seen.clear();
        Files::SetWrittenHook(&Hook);
    }
    // The hook is shared by the process; left in place, it would go on counting the writes of
    // later tests.
    void TearDown() override { Files::SetWrittenHook(nullptr); }
};

TEST_F(WrittenHook, RunsOnceEachSuccessfulWriteWithTheNewFileAlreadyInPlace) {
    TempDir dir;
    watched = dir / "GameData";
    std::string error;
    ASSERT_TRUE(Files::WriteAtomically(dir / "GameData", "old", error)) << error;
    ASSERT_TRUE(Files::WriteAtomically(dir / "GameData", "new", error)) << error;
    EXPECT_EQ(calls, 2);
    // Holding "new" and not "old" shows that the last replacement was finished before the hook
    // ran.
    EXPECT_EQ(seen, "new");
    ASSERT_TRUE(Files::Append(dir / "events", "line\n", error)) << error;
    EXPECT_EQ(calls, 3);
}

// Three failures are tried: a blocked temporary, and a write and an append into a directory that
// does not exist. WriteText does not go through the hook, so the count is still 0 after it.
TEST_F(WrittenHook, StaysQuietWhenAWriteFailsAndRunsWhenAFileIsSetAside) {
    TempDir dir;
    WriteText(dir / "GameData", "old");
    std::filesystem::create_directory(dir / "GameData.tmp");
    std::string error;
    EXPECT_FALSE(Files::WriteAtomically(dir / "GameData", "new", error));
    EXPECT_FALSE(Files::WriteAtomically(dir / "absent" / "GameData", "x", error));
    EXPECT_FALSE(Files::Append(dir / "absent" / "events", "x", error));
    EXPECT_EQ(calls, 0);

    Testing::LogCapture log;
    EXPECT_TRUE(Files::SetAside(dir / "GameData", "test"));
    EXPECT_EQ(calls, 1);
}

}
}
