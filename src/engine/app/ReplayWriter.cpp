/*
 * Serialises a replay to a byte stream, either live while the game runs or in one go from a
 * finished Replay. Both ways share the small encoders at the top, so a change to the layout
 * reaches both. Live, Begin comes first, since it sets the frame length that Frame compares
 * against, and End comes last. Frames of that length are only counted in run_; whatever else is
 * written must call FlushRun first, or it would land in the stream ahead of frames that came
 * before it.
 */
#include "engine/app/ReplayWriter.h"

#include <cstring>
#include <ostream>

namespace Korvan::Engine {

namespace {

void Byte(std::ostream& out, std::uint8_t value) { out.put(static_cast<char>(value)); }

// Seven bits a byte, low first; the top bit says more follow.
void Count(std::ostream& out, std::uint64_t value) {
    // For example, 300 goes out as 0xAC 0x02: its low seven bits with the top bit set, then 300 >>
    // 7 = 2. Zero still takes one byte, and a negative number cast to unsigned takes ten.
    while (value >= 0x80) {
        Byte(out, static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    Byte(out, static_cast<std::uint8_t>(value));
}

// Lowest byte first whatever the machine's own order: 0x01020304 in 4 bytes is 04 03 02 01. At
// most 8 bytes, as a shift by 64 is undefined.
void Fixed(std::ostream& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) Byte(out, static_cast<std::uint8_t>(value >> (8 * i)));
}

void Float(std::ostream& out, float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Fixed(out, bits, 4);
}

void Text(std::ostream& out, std::string_view text) {
    // The length is in bytes and comes first, so the text may hold newlines or zero bytes and
    // needs no terminator.
    Count(out, text.size());
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void Tag(std::ostream& out, Replay::Tag tag) { Byte(out, static_cast<std::uint8_t>(tag)); }

void WriteHeader(std::ostream& out, const ReplayHeader& header) {
    out.write(Replay::kMagic.data(), static_cast<std::streamsize>(Replay::kMagic.size()));
    Fixed(out, Replay::kFormatVersion, 4);
    Text(out, header.gameVersion);
    Fixed(out, header.seed, 8);
    Count(out, static_cast<std::uint64_t>(header.fps));
    Fixed(out, header.contentHash, 8);
    Text(out, header.startDate);
    Count(out, header.settings.size());
    for (const auto& [name, value] : header.settings) {
        Text(out, name);
        Text(out, value);
    }
    Count(out, header.files.size());
    for (const auto& [name, contents] : header.files) {
        Text(out, name);
        Text(out, contents);
    }
}

void WriteDevice(std::ostream& out, const DeviceEvent& event) {
    Tag(out, Replay::Tag::Device);
    Byte(out, static_cast<std::uint8_t>(event.kind));
    Byte(out, event.code);
    Byte(out, event.down ? 1 : 0);
    Byte(out, static_cast<std::uint8_t>(event.phase));
    Float(out, event.value);
    Float(out, event.position.x);
    Float(out, event.position.y);
}

// The frame number, one byte for the count of parts, then 8 bytes a part; digest.count must fit in
// that byte.
void WriteHash(std::ostream& out, std::int64_t frame, const ReplayDigest& digest) {
    Tag(out, Replay::Tag::Hash);
    Count(out, static_cast<std::uint64_t>(frame));
    Byte(out, static_cast<std::uint8_t>(digest.count));
    for (int i = 0; i < digest.count; ++i) Fixed(out, digest.parts[static_cast<std::size_t>(i)], 8);
}

}

void ReplayWriter::Begin(const ReplayHeader& header) {
    defaultSeconds_ = 1.0f / static_cast<float>(header.fps > 0 ? header.fps : 60);
    WriteHeader(out_, header);
}

void ReplayWriter::FlushRun() {
    if (run_ == 0) return;
    // 600 equal frames cost three bytes: the tag and a two-byte count.
    Tag(out_, Replay::Tag::FrameRun);
    Count(out_, static_cast<std::uint64_t>(run_));
    run_ = 0;
}

void ReplayWriter::Frame(float seconds) {
    ++frames_;
    // The bits are compared, not the values, so a frame joins the run only if replaying the
    // default length gives exactly the same float.
    if (std::memcmp(&seconds, &defaultSeconds_, sizeof seconds) == 0) {
        ++run_;
        return;
    }
    FlushRun();
    Tag(out_, Replay::Tag::FrameTimed);
    Float(out_, seconds);
}

void ReplayWriter::Device(const DeviceEvent& event) {
    FlushRun();
    WriteDevice(out_, event);
}

void ReplayWriter::Command(std::string_view line) {
    FlushRun();
    Tag(out_, Replay::Tag::Command);
    Text(out_, line);
}

void ReplayWriter::Screen(int width, int height) {
    FlushRun();
    Tag(out_, Replay::Tag::Screen);
    Count(out_, static_cast<std::uint64_t>(width));
    Count(out_, static_cast<std::uint64_t>(height));
}

void ReplayWriter::Date(std::string_view isoDate) {
    FlushRun();
    Tag(out_, Replay::Tag::Date);
    Text(out_, isoDate);
}

void ReplayWriter::Hash(const ReplayDigest& digest) {
    FlushRun();
    // frames_ already includes the run just flushed, so the hash stands after those frames in the
    // stream and in number.
    WriteHash(out_, frames_, digest);
}

void ReplayWriter::End() {
    FlushRun();
    Tag(out_, Replay::Tag::End);
    Count(out_, static_cast<std::uint64_t>(frames_));
    out_.flush();
}

void ReplayWriter::Write(const Replay& replay, std::ostream& out) {
    WriteHeader(out, replay.header);
    for (const ReplayRecord& record : replay.records) {
        switch (record.kind) {
            case ReplayRecord::Kind::Frames:
                // A run stores no length, so a record of several frames must be of the header's
                // frame length. A single frame keeps its own length, whatever it is.
                if (record.count == 1) {
                    Tag(out, Replay::Tag::FrameTimed);
                    Float(out, record.frameSeconds);
                } else {
                    Tag(out, Replay::Tag::FrameRun);
                    Count(out, static_cast<std::uint64_t>(record.count));
                }
                break;
            case ReplayRecord::Kind::Device: WriteDevice(out, record.device); break;
            case ReplayRecord::Kind::Command:
                Tag(out, Replay::Tag::Command);
                Text(out, record.text);
                break;
            case ReplayRecord::Kind::Screen:
                Tag(out, Replay::Tag::Screen);
                Count(out, static_cast<std::uint64_t>(record.width));
                Count(out, static_cast<std::uint64_t>(record.height));
                break;
            case ReplayRecord::Kind::Date:
                Tag(out, Replay::Tag::Date);
                Text(out, record.text);
                break;
            case ReplayRecord::Kind::Hash: WriteHash(out, record.count, record.digest); break;
        }
    }
    Tag(out, Replay::Tag::End);
    Count(out, static_cast<std::uint64_t>(replay.frames));
}

}
