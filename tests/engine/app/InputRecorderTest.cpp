#include "engine/app/Application.h"
#include "engine/app/AutomationConsole.h"
#include "engine/app/IStateDigester.h"
#include "engine/app/InputRecorder.h"
#include "engine/app/InputReplayer.h"
#include "engine/app/ReplayReader.h"
#include "engine/core/Calendar.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "support/AllocationCount.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace Korvan::Engine {
namespace {

// The frame count and the horizontal axis: enough state to see a replay follow its recording.
class CountingDigester final : public IStateDigester {
public:
    int digests = 0;
    ReplayDigest Digest() override {
        ++digests;
        ReplayDigest digest;
        digest.count = 2;
        digest.parts[0] = static_cast<std::uint64_t>(Time::FrameCount());
        digest.parts[1] = static_cast<std::uint64_t>(Input::GetAxis(Input::kHorizontal) * 1000.0f);
        return digest;
    }
    const char* PartName(int part) const override { return part == 0 ? "frames" : "steering"; }
};

ReplayHeader Header() {
    ReplayHeader header;
    header.gameVersion = "test";
    header.startDate = "2025-03-10";
    return header;
}

class InputRecorderTest : public ::testing::Test {
protected:
    ~InputRecorderTest() override { Calendar::UseSystemClock(); }
};

// Between the hashes a recorded frame writes into the stream's buffer and allocates nothing, and
// the hash comes every 60 frames.
TEST_F(InputRecorderTest, RecordsFramesWithoutAllocatingAndHashesEverySixtieth) {
    Application app;
    CountingDigester digester;
    std::ostringstream sink;
    std::vector<char> buffer(1 << 16);
    sink.rdbuf()->pubsetbuf(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    ReplayWriter writer(sink);
    InputRecorder recorder(app, writer, digester, Header(), Calendar::SystemToday());
    DeviceInput& devices = *app.Backend().ScriptedDevices();
    app.RunFrames(2);
    const long before = KorvanTest::Allocations();
    for (int frame = 2; frame < 59; ++frame) {
        devices.SetKey(frame % 2 ? Key::Left : Key::Right, frame % 3 == 0);
        devices.AddPointer({1, PointerInput::Phase::Down, {10.0f, 20.0f}});
        devices.AddPointer({1, PointerInput::Phase::Up, {10.0f, 20.0f}});
        app.RunFrame();
    }
    EXPECT_EQ(KorvanTest::Allocations() - before, 0);
    EXPECT_EQ(digester.digests, 1);  // the start's
    app.RunFrames(2);
    EXPECT_EQ(digester.digests, 2);  // and frame 60's
}

// What reached the game while recording reaches it again in the replay, in the same frames:
// every stored hash matches; a replay that misses an input differs at the next hash, named.
TEST_F(InputRecorderTest, AReplayGivesBackWhatWasRecordedAndNamesADifference) {
    std::ostringstream file;
    {
        Application app;
        CountingDigester digester;
        ReplayWriter writer(file);
        InputRecorder recorder(app, writer, digester, Header(), Calendar::SystemToday());
        DeviceInput& devices = *app.Backend().ScriptedDevices();
        app.RunFrames(30);
        devices.SetKey(Key::Right, true);
        app.RunFrames(70);
        devices.SetKey(Key::Right, false);
        devices.SetKey(Key::A, true);
        app.RunFrames(25);
        recorder.Finish();
    }
    Replay replay;
    std::string error;
    ASSERT_TRUE(ReplayReader::Parse(file.str(), replay, error)) << error;
    EXPECT_EQ(replay.frames, 125);
    std::atomic<bool> stop{false};
    {
        Application app;
        CountingDigester digester;
        InputReplayer replayer(app, replay, digester, nullptr);
        const InputReplayer::Outcome outcome = replayer.Play(stop, {});
        EXPECT_EQ(outcome.kind, InputReplayer::Outcome::Kind::Matched) << outcome.what;
        EXPECT_EQ(outcome.frame, 125);
        EXPECT_EQ(digester.digests, 4);  // the start, 60, 120 and the end
        EXPECT_EQ(Input::GetAxis(Input::kHorizontal), -1.0f);
    }
    // Without the press of A the steering differs at the next hash.
    Replay missing = replay;
    std::erase_if(missing.records, [](const ReplayRecord& record) {
        return record.kind == ReplayRecord::Kind::Device && record.device.code == static_cast<std::uint8_t>(Key::A);
    });
    Application app;
    CountingDigester digester;
    InputReplayer replayer(app, missing, digester, nullptr);
    const InputReplayer::Outcome outcome = replayer.Play(stop, {});
    EXPECT_EQ(outcome.kind, InputReplayer::Outcome::Kind::Differs);
    EXPECT_EQ(outcome.frame, 120);
    EXPECT_EQ(outcome.what, "steering");
}

}
}
