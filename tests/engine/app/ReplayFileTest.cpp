/*
 * Writes a replay into memory with ReplayWriter and reads it back with ReplayReader. Recorded
 * supplies the same bytes to each test: one checks that they come back unchanged, one damages them
 * in several ways and expects a refusal, and one asks whether the replay fits a given game version
 * and content.
 */
#include "engine/app/ReplayReader.h"
#include "engine/app/ReplayWriter.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace Korvan::Engine {
namespace {

// A recording with one of every step, written as a run writes it.
std::string Recorded() {
    std::ostringstream out;
    ReplayWriter writer(out);
    ReplayHeader header;
    header.gameVersion = "1.2.3";
    // All 64 bits set, so a reader that keeps fewer of them is caught.
    header.seed = 0xFFFFFFFFFFFFFFFFull;
    header.fps = 50;
    header.contentHash = 0x0123456789ABCDEFull;
    header.startDate = "2025-03-10";
    header.settings = {{"mode", "duel"}, {"car", "3"}};
    // The length is given because the content holds a zero byte, where a plain C string would end:
    // seven characters of text, the zero and 0xFF make 9.
    header.files = {{"GameData", std::string("{\"a\":1}\0\xff", 9)}};
    writer.Begin(header);
    ReplayDigest digest;
    digest.count = 5;
    digest.parts = {1, 2, 3, 4, 0xFFFFFFFFFFFFFFFFull};
    writer.Hash(digest);
    writer.Device({.kind = DeviceEvent::Kind::Key, .code = static_cast<std::uint8_t>(Key::Space), .down = true});
    writer.Command("click Pause");
    // Frames as long as the header's 50 fps promises, so they can be stored as one run. The 0.0371
    // s frame after them breaks the run and needs a record of its own.
    for (int i = 0; i < 200; ++i) writer.Frame(1.0f / 50.0f);
    writer.Frame(0.0371f);
    writer.Device({.kind = DeviceEvent::Kind::Pointer, .code = 2, .phase = DeviceEvent::Phase::Move, .position = {1.5f, -2.25f}});
    writer.Device({.kind = DeviceEvent::Kind::PadAxis, .code = 1, .value = -0.3f});
    writer.Screen(540, 960);
    writer.Date("2025-03-11");
    writer.Frame(1.0f / 50.0f);
    // Changed so that the closing hash can be told from the opening one.
    digest.parts[0] = 7;
    writer.Hash(digest);
    writer.End();
    return out.str();
}

TEST(ReplayFile, ReadsBackEveryStepAsWritten) {
    const std::string bytes = Recorded();
    Replay replay;
    std::string error;
    ASSERT_TRUE(ReplayReader::Parse(bytes, replay, error)) << error;
    EXPECT_EQ(replay.header.gameVersion, "1.2.3");
    EXPECT_EQ(replay.header.seed, 0xFFFFFFFFFFFFFFFFull);
    EXPECT_EQ(replay.header.fps, 50);
    EXPECT_EQ(replay.header.files.at(0).second, std::string("{\"a\":1}\0\xff", 9));
    // Setting answers with a pointer, so the ASSERT stops the test before a null one is read.
    ASSERT_NE(replay.header.Setting("car"), nullptr);
    EXPECT_EQ(*replay.header.Setting("car"), "3");
    // 200 frames in the run, the odd one and the one after the date.
    EXPECT_EQ(replay.frames, 202);
    using Kind = ReplayRecord::Kind;
    std::vector<Kind> kinds;
    for (const ReplayRecord& record : replay.records) kinds.push_back(record.kind);
    // Steps come back in the order written. End closes the file but leaves no record, so there are
    // 11, numbered 0 to 10 below.
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Hash, Kind::Device, Kind::Command, Kind::Frames, Kind::Frames, Kind::Device,
                                        Kind::Device, Kind::Screen, Kind::Date, Kind::Frames, Kind::Hash}));
    // The 200 frames of the header's length are one run of a few bytes; another length keeps its bits.
    EXPECT_EQ(replay.records[3].count, 200);
    // Compared exactly, as the float has to come back bit for bit; a rounded frame length would
    // let a replay drift from its recording.
    EXPECT_EQ(replay.records[4].frameSeconds, 0.0371f);
    EXPECT_EQ(replay.records[5].device.position.y, -2.25f);
    EXPECT_EQ(replay.records[6].device.value, -0.3f);
    // A hash record carries the number of frames played before it, here all 202.
    EXPECT_EQ(replay.records[10].count, 202);
    EXPECT_EQ(replay.records[10].digest.parts[0], 7u);
    // Storing a 4-byte length for each of the 200 equal frames would take 800 bytes alone, so this
    // fails if the run is not folded.
    EXPECT_LT(bytes.size(), 400u);

    // Written again as it stands, it reads back the same.
    std::ostringstream again;
    ReplayWriter::Write(replay, again);
    Replay second;
    ASSERT_TRUE(ReplayReader::Parse(again.str(), second, error)) << error;
    EXPECT_EQ(second, replay);
}

// Every cut, however short, and every file of another kind is refused with a reason, never read
// as a shorter run.
TEST(ReplayFile, RefusesEveryCutAndEveryForeignFile) {
    const std::string bytes = Recorded();
    Replay replay;
    std::string error;
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        // Emptied each time, so a reason left by the cut before can't pass for this one's.
        error.clear();
        EXPECT_FALSE(ReplayReader::Parse(bytes.substr(0, size), replay, error)) << size;
        EXPECT_FALSE(error.empty()) << size;
    }
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    std::string otherVersion = bytes;
    // The format number stands at byte 8, and the refusal has to name the number found.
    otherVersion[8] = 2;
    std::string unknownStep = bytes;
    // The End step takes up the last three bytes, which is also why the "two ends" case appends
    // just those.
    unknownStep[bytes.size() - 3] = 0x7F;  // the last step's tag would be End's
    const Case cases[] = {
        {"garbage", "PNG\x89 not a replay at all", "not a Korvan replay"},
        {"another format", otherVersion, "format 2"},
        {"something after the end", bytes + "x", "after its end"},
        {"two ends", bytes + bytes.substr(bytes.size() - 3), "after its end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        error.clear();
        EXPECT_FALSE(ReplayReader::Parse(c.bytes, replay, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    // Kept out of the table because only the refusal matters here, not its wording.
    EXPECT_FALSE(ReplayReader::Parse(unknownStep, replay, error));
}

TEST(ReplayFile, FitsOnlyTheGameAndContentThatRecordedIt) {
    Replay replay;
    std::string error;
    ASSERT_TRUE(ReplayReader::Parse(Recorded(), replay, error));
    // The 5 is the count that Recorded gives its digests; with 6 the same replay is refused below.
    EXPECT_TRUE(ReplayReader::Fits(replay, "1.2.3", 0x0123456789ABCDEFull, 5, error)) << error;
    EXPECT_FALSE(ReplayReader::Fits(replay, "1.2.4", 0x0123456789ABCDEFull, 5, error));
    // The reason has to name the version that made the recording, not just the one that refuses
    // it.
    EXPECT_NE(error.find("1.2.3"), std::string::npos) << error;
    // Differs from the recorded hash in its lowest bit alone, so the whole value has to be
    // compared.
    EXPECT_FALSE(ReplayReader::Fits(replay, "1.2.3", 0x0123456789ABCDEEull, 5, error));
    EXPECT_NE(error.find("assets"), std::string::npos) << error;
    EXPECT_FALSE(ReplayReader::Fits(replay, "1.2.3", 0x0123456789ABCDEFull, 6, error));
}

}
}
