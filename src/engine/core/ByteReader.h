#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>

namespace Korvan::Engine {

// Reads a little-endian binary file's fields in order; any read past the end fails it for good,
// and every later read gives zeros and empty views.
class ByteReader final {
public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
    bool Ok() const { return ok_; }
    bool AtEnd() const { return at_ == bytes_.size(); }
    std::size_t Left() const { return bytes_.size() - at_; }
    void Fail() { ok_ = false; }

    std::string_view Take(std::size_t n) {
        if (!ok_ || bytes_.size() - at_ < n) {
            ok_ = false;
            return {};
        }
        const std::string_view taken = bytes_.substr(at_, n);
        at_ += n;
        return taken;
    }
    std::uint32_t U32() {
        const std::string_view b = Take(4);
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < b.size(); ++i) v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[i])) << (8 * i);
        return v;
    }
    std::uint64_t U64() {
        const std::uint64_t low = U32();
        return low | (static_cast<std::uint64_t>(U32()) << 32);
    }
    float Float() {
        const std::uint32_t bits = U32();
        float v = 0.0f;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

}
