/*
 * Turns the bytes of a replay into a Replay, or into a short reason why they are refused. ReadFile
 * loads the file and hands it to Parse, which checks the magic and the format version and then
 * lets ReadHeader and ReadRecords take values off one shared Bytes cursor, in the order the file
 * holds them. A bad value throws Malformed from whatever depth it is found at, and Parse turns
 * that into its error text and an emptied Replay. Fits comes afterwards and asks whether a parsed
 * replay belongs to this game's version, assets and hash parts.
 */
#include "engine/app/ReplayReader.h"

#include "engine/core/Calendar.h"
#include "engine/core/Files.h"

#include <fmt/format.h>

#include <cmath>
#include <cstring>

namespace Korvan::Engine {

namespace {

constexpr int kMinFps = 3;
constexpr int kMaxFps = 10000;
constexpr float kMaxFrameSeconds = 3600.0f;        // a window may stall long; Time clamps what it takes
constexpr std::int64_t kMaxFrames = 1ll << 40;     // centuries at 10,000 fps
constexpr std::size_t kMaxFileBytes = std::size_t{1} << 30;

// Thrown by the helpers here and caught in Parse. It does not derive from std::exception, so a
// handler for that type would not catch it.
struct Malformed {
    std::string why;
};

// The bytes from the front; running out means the file was cut.
class Bytes {
public:
    // Keeps a view, not a copy: the caller's bytes must outlive this object. Text() copies what it
    // returns.
    explicit Bytes(std::string_view bytes) : bytes_(bytes) {}

    bool AtEnd() const { return at_ == bytes_.size(); }
    std::size_t Left() const { return bytes_.size() - at_; }
    std::size_t At() const { return at_; }

    std::uint8_t Byte() {
        if (AtEnd()) throw Malformed{"it is cut short"};
        return static_cast<std::uint8_t>(bytes_[at_++]);
    }
    // Lowest byte first: 34 12 (hex) reads as 0x1234. count may be 8 at most, as a larger one
    // would shift past the 64 bits.
    std::uint64_t Fixed(int count) {
        std::uint64_t value = 0;
        for (int i = 0; i < count; ++i) value |= static_cast<std::uint64_t>(Byte()) << (8 * i);
        return value;
    }
    // Seven bits a byte, lowest first, with the top bit set while more follow: AC 02 (hex) gives
    // 44 + (2 << 7) = 300.
    std::uint64_t Count() {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t byte = Byte();
            value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) {
                // The tenth byte has room for one bit only; a larger value would lose bits, so it
                // is refused as too long.
                if (shift == 63 && byte > 1) break;
                return value;
            }
        }
        throw Malformed{fmt::format("a number at byte {} is too long", at_)};
    }
    std::int64_t CountUpTo(std::int64_t max, const char* what) {
        const std::uint64_t value = Count();
        // Compared unsigned, before the cast, so that a huge value cannot turn negative and slip
        // under the limit. max must not be negative.
        if (value > static_cast<std::uint64_t>(max)) throw Malformed{fmt::format("{} {} is out of range", what, value)};
        return static_cast<std::int64_t>(value);
    }
    // Takes the bit pattern as it is, so NaN and infinity come through; the callers check the
    // range.
    float Float() {
        const auto bits = static_cast<std::uint32_t>(Fixed(4));
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    std::string Text() {
        const std::uint64_t size = Count();
        // Checked against what is left before anything is allocated; adding size to at_ instead
        // could wrap around.
        if (size > Left()) throw Malformed{"it is cut short"};
        std::string text(bytes_.substr(at_, static_cast<std::size_t>(size)));
        at_ += static_cast<std::size_t>(size);
        return text;
    }
    // A count of entries of at least `least` bytes each, which the bytes left must be able to hold.
    std::size_t Entries(std::size_t least, const char* what) {
        const std::uint64_t count = Count();
        // Dividing keeps the check from overflowing: with 10 bytes left and entries of at least 2,
        // a count of 5 passes and 6 does not. It also bounds the resize the caller does with the
        // result.
        if (count > Left() / least) throw Malformed{fmt::format("its {} count {} cannot fit in it", what, count)};
        return static_cast<std::size_t>(count);
    }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

void CheckDate(const std::string& text, const char* what) {
    Date date;
    if (!Calendar::ParseIsoDate(text, date)) throw Malformed{fmt::format("its {} is not a date", what)};
}

void ReadHeader(Bytes& in, ReplayHeader& header) {
    header.gameVersion = in.Text();
    header.seed = in.Fixed(8);
    header.fps = static_cast<int>(in.CountUpTo(kMaxFps, "the frame rate"));
    // The lower limit also keeps zero away from the division in ReadRecords.
    if (header.fps < kMinFps) throw Malformed{fmt::format("the frame rate {} is out of range", header.fps)};
    header.contentHash = in.Fixed(8);
    header.startDate = in.Text();
    CheckDate(header.startDate, "start date");
    // An entry is two texts, and even an empty text takes one byte for its length, hence at least
    // 2.
    header.settings.resize(in.Entries(2, "settings"));
    for (auto& [name, value] : header.settings) {
        name = in.Text();
        value = in.Text();
    }
    header.files.resize(in.Entries(2, "files"));
    for (auto& [name, contents] : header.files) {
        name = in.Text();
        // Written back into a directory: a bare name, nothing that climbs out of it.
        if (name.empty() || name == "." || name == ".." || name.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos) {
            throw Malformed{"a saved file's name is not a plain file name"};
        }
        contents = in.Text();
    }
}

// A step is 16 bytes whatever its kind: four single bytes and three floats. All are read before
// any is judged, and the raw numbers become enum values only once they are known to be in range.
DeviceEvent ReadDevice(Bytes& in) {
    DeviceEvent event;
    const std::uint8_t kind = in.Byte();
    event.code = in.Byte();
    const std::uint8_t down = in.Byte();
    const std::uint8_t phase = in.Byte();
    event.value = in.Float();
    event.position.x = in.Float();
    event.position.y = in.Float();
    if (kind >= static_cast<std::uint8_t>(DeviceEvent::Kind::Count) || down > 1 ||
        phase > static_cast<std::uint8_t>(DeviceEvent::Phase::Up)) {
        throw Malformed{"a device's step is not one the game makes"};
    }
    if (!std::isfinite(event.value) || !std::isfinite(event.position.x) || !std::isfinite(event.position.y)) {
        throw Malformed{"a device's step holds a number that is not finite"};
    }
    event.kind = static_cast<DeviceEvent::Kind>(kind);
    event.down = down == 1;
    event.phase = static_cast<DeviceEvent::Phase>(phase);
    // Kinds without a table of codes of their own keep 256, which lets any byte through.
    int codes = 256;
    switch (event.kind) {
        case DeviceEvent::Kind::Key:
        case DeviceEvent::Kind::KeyHeld: codes = static_cast<int>(Key::Count); break;
        case DeviceEvent::Kind::PadButton: codes = static_cast<int>(PadButton::Count); break;
        case DeviceEvent::Kind::PadAxis: codes = static_cast<int>(PadAxis::Count); break;
        default: break;
    }
    if (event.code >= codes) throw Malformed{"a device's step names a key, button or axis the game does not have"};
    return event;
}

// Reads steps until the End tag, the only normal way out; without one, the cursor runs dry and the
// replay is refused as cut short. replay.frames grows along the way and is what the hash and end
// steps are checked against.
void ReadRecords(Bytes& in, Replay& replay) {
    // A frame run stores just its count, and its frames last 1/fps s; a frame of another length
    // has to come as a FrameTimed step.
    const float defaultSeconds = 1.0f / static_cast<float>(replay.header.fps);
    for (;;) {
        const std::uint8_t tag = in.Byte();
        ReplayRecord record;
        switch (static_cast<Replay::Tag>(tag)) {
            case Replay::Tag::FrameRun:
                record.kind = ReplayRecord::Kind::Frames;
                record.frameSeconds = defaultSeconds;
                record.count = in.CountUpTo(kMaxFrames, "the frame run");
                if (record.count == 0) throw Malformed{"it holds a run of no frames"};
                break;
            case Replay::Tag::FrameTimed:
                record.kind = ReplayRecord::Kind::Frames;
                record.count = 1;
                record.frameSeconds = in.Float();
                // Put as a negation so that NaN, for which both comparisons are false, is refused
                // too.
                if (!(record.frameSeconds > 0.0f && record.frameSeconds <= kMaxFrameSeconds)) {
                    throw Malformed{"a frame's length is out of range"};
                }
                break;
            case Replay::Tag::Device:
                record.kind = ReplayRecord::Kind::Device;
                record.device = ReadDevice(in);
                break;
            case Replay::Tag::Command:
                record.kind = ReplayRecord::Kind::Command;
                record.text = in.Text();
                break;
            case Replay::Tag::Screen:
                record.kind = ReplayRecord::Kind::Screen;
                record.width = static_cast<int>(in.CountUpTo(Replay::kMaxScreenSide, "the screen width"));
                record.height = static_cast<int>(in.CountUpTo(Replay::kMaxScreenSide, "the screen height"));
                if (record.width < 1 || record.height < 1) throw Malformed{"a screen size is out of range"};
                break;
            case Replay::Tag::Date:
                record.kind = ReplayRecord::Kind::Date;
                record.text = in.Text();
                CheckDate(record.text, "clock's day");
                break;
            case Replay::Tag::Hash: {
                record.kind = ReplayRecord::Kind::Hash;
                record.count = in.CountUpTo(kMaxFrames, "a hash's frame");
                // Catches frames lost or added before this point: after runs of 60 and 30 frames,
                // a hash has to say 90.
                if (record.count != replay.frames) {
                    throw Malformed{fmt::format("a hash says frame {} where the replay is at frame {}", record.count, replay.frames)};
                }
                record.digest.count = in.Byte();
                // Must come before the loop below, which writes into an array of kMaxParts.
                if (record.digest.count < 1 || record.digest.count > ReplayDigest::kMaxParts) {
                    throw Malformed{"a hash has no parts or too many"};
                }
                for (int i = 0; i < record.digest.count; ++i) record.digest.parts[static_cast<std::size_t>(i)] = in.Fixed(8);
                break;
            }
            case Replay::Tag::End: {
                const std::int64_t frames = in.CountUpTo(kMaxFrames, "the frame count");
                if (frames != replay.frames) {
                    throw Malformed{fmt::format("it ends saying {} frames after {}", frames, replay.frames)};
                }
                if (!in.AtEnd()) throw Malformed{"it goes on after its end"};
                return;
            }
            // The tag is consumed already, so its position is one back.
            default: throw Malformed{fmt::format("byte {} starts no step the game writes ({})", in.At() - 1, tag)};
        }
        if (record.kind == ReplayRecord::Kind::Frames) {
            replay.frames += record.count;
            // Both terms of the sum are at most kMaxFrames, so it cannot overflow before this
            // check.
            if (replay.frames > kMaxFrames) throw Malformed{"it has too many frames"};
        }
        replay.records.push_back(std::move(record));
    }
}

}

// out is emptied first and is an empty Replay again after any refusal, so no half-read run is left
// in it.
bool ReplayReader::Parse(std::string_view bytes, Replay& out, std::string& error) {
    out = Replay{};
    if (bytes.size() < Replay::kMagic.size() || bytes.substr(0, Replay::kMagic.size()) != Replay::kMagic) {
        error = "it is not a Korvan replay";
        return false;
    }
    Bytes in(bytes.substr(Replay::kMagic.size()));
    try {
        const auto version = static_cast<std::uint32_t>(in.Fixed(4));
        // Judged before anything else is read, since the layout of the rest depends on it.
        if (version != Replay::kFormatVersion) {
            error = fmt::format("it is of replay format {}; this game plays format {}", version, Replay::kFormatVersion);
            return false;
        }
        ReadHeader(in, out.header);
        ReadRecords(in, out);
    } catch (const Malformed& malformed) {
        error = malformed.why;
        out = Replay{};
        return false;
    }
    return true;
}

bool ReplayReader::ReadFile(const std::filesystem::path& file, Replay& out, std::string& error) {
    std::string bytes;
    if (Files::ReadAll(file, bytes, error, kMaxFileBytes) != Files::ReadStatus::Ok) {
        // ReadAll failing without a message is taken to mean that the file is missing. out is left
        // as it was when the file cannot be read.
        if (error.empty()) error = "there is no such file";
        return false;
    }
    return Parse(bytes, out, error);
}

// The version is compared first, then the assets, then the hashes; error is set only when the
// answer is false.
bool ReplayReader::Fits(const Replay& replay, std::string_view gameVersion, std::uint64_t contentHash, int digestParts,
                        std::string& error) {
    if (replay.header.gameVersion != gameVersion) {
        error = fmt::format("it was recorded by korvan {}; this is korvan {}", replay.header.gameVersion, gameVersion);
        return false;
    }
    if (replay.header.contentHash != contentHash) {
        error = "it was recorded with other game data (the assets differ)";
        return false;
    }
    for (const ReplayRecord& record : replay.records) {
        // InputReplayer compares parts by index, so each hash must have as many as this game's
        // digest.
        if (record.kind == ReplayRecord::Kind::Hash && record.digest.count != digestParts) {
            error = fmt::format("its hashes have {} parts; this game's have {}", record.digest.count, digestParts);
            return false;
        }
    }
    return true;
}

}
