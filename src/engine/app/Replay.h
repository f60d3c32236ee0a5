#pragma once
#include "engine/app/DeviceEvent.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Korvan::Engine {

// A state hash as a replay keeps it: its parts, in the game's own order.
struct ReplayDigest {
    static constexpr int kMaxParts = 8;
    std::array<std::uint64_t, kMaxParts> parts{};
    int count = 0;

    bool operator==(const ReplayDigest&) const = default;
};

// What a replay needs to start the same run again.
struct ReplayHeader {
    std::string gameVersion;
    std::uint64_t seed = 0;
    int fps = 60;
    std::uint64_t contentHash = 0;  // of the assets the run loaded
    std::string startDate;          // YYYY-MM-DD: the calendar's today at the start
    // How the game was started, in its own words (game type, cars, language...).
    std::vector<std::pair<std::string, std::string>> settings;
    // The data directory's saved files at the start: name and contents.
    std::vector<std::pair<std::string, std::string>> files;

    // The setting of that name, or nullptr.
    const std::string* Setting(std::string_view name) const;
    bool operator==(const ReplayHeader&) const = default;
};

// One step of a recorded run, in the order it happened.
struct ReplayRecord {
    enum class Kind : std::uint8_t {
        Frames,   // count frames of frameSeconds each
        Device,   // a device's change, before the next frame
        Command,  // a console line that ran between frames
        Screen,   // the window's size changed
        Date,     // the system clock's day moved on
        Hash,     // the state hash after `frame` frames
    };
    Kind kind = Kind::Frames;
    float frameSeconds = 0.0f;
    std::int64_t count = 0;      // Frames: how many; Hash: after how many frames
    DeviceEvent device;
    std::string text;            // Command: the line; Date: YYYY-MM-DD
    int width = 0, height = 0;   // Screen
    ReplayDigest digest;         // Hash

    bool operator==(const ReplayRecord&) const = default;
};

struct Replay {
    // Bumped whenever the layout changes; a replay of another version is refused.
    static constexpr std::uint32_t kFormatVersion = 1;
    static constexpr std::string_view kMagic = "KORVANRP";
    static constexpr int kMaxScreenSide = 16384;
    // Each step's first byte in the file.
    enum class Tag : std::uint8_t { FrameRun = 1, FrameTimed, Device, Command, Screen, Date, Hash, End };

    ReplayHeader header;
    std::vector<ReplayRecord> records;
    std::int64_t frames = 0;  // every frame the run had

    bool operator==(const Replay&) const = default;
};

}
