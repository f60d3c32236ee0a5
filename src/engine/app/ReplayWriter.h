#pragma once
#include "engine/app/Replay.h"

#include <cstdint>
#include <iosfwd>
#include <string_view>

namespace Korvan::Engine {

// Writes a replay as the run goes: the header first, then each step as it happens. Binary,
// little-endian: a frame of the header's length is one count in a run of such frames, so a
// headless run costs a few bytes a second; other numbers keep their exact bits. Nothing here
// allocates once the header is written: the stream's own buffer takes the bytes.
class ReplayWriter final {
public:
    explicit ReplayWriter(std::ostream& out) : out_(out) {}

    void Begin(const ReplayHeader& header);
    void Frame(float seconds);
    void Device(const DeviceEvent& event);
    void Command(std::string_view line);
    void Screen(int width, int height);
    void Date(std::string_view isoDate);
    // The hash after the frames so far.
    void Hash(const ReplayDigest& digest);
    // The last step: the frame count, so that a cut file shows as cut.
    void End();

    std::int64_t Frames() const { return frames_; }

    // A whole replay as it stands, record for record.
    static void Write(const Replay& replay, std::ostream& out);

private:
    void FlushRun();

    std::ostream& out_;
    float defaultSeconds_ = 1.0f / 60.0f;
    std::int64_t run_ = 0;  // frames of defaultSeconds_ not yet written
    std::int64_t frames_ = 0;
};

}
