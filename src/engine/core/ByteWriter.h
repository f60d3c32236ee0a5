/*
 * Splits integers with shifts, so the layout does not depend on the host's byte order; wider
 * fields are built on U32.
 */
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace Korvan::Engine {

// Appends little-endian fields to a binary file's bytes, as ByteReader reads them back.
class ByteWriter final {
public:
    // Keeps a reference: the string must outlive the writer.
    explicit ByteWriter(std::string& out) : out_(out) {}
    void U32(std::uint32_t v) {
        // Lowest byte first: 0x01020304 becomes 04 03 02 01.
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
    }
    void U64(std::uint64_t v) {
        U32(static_cast<std::uint32_t>(v));
        U32(static_cast<std::uint32_t>(v >> 32));
    }
    void Float(float v) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        U32(bits);
    }
    void Bytes(std::string_view bytes) { out_.append(bytes); }

private:
    std::string& out_;
};

}
