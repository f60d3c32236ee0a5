#pragma once
#include "engine/core/ByteReader.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace Korvan::Engine {

// The start every file baked at build time shares: eight bytes naming its kind, a format number
// and the key of the sources it was made from, so that a stale or foreign file can be refused.
class BakedHeader final {
public:
    BakedHeader() = default;
    BakedHeader(const BakedHeader&) = delete;  // the reader looks into the bytes held here
    BakedHeader& operator=(const BakedHeader&) = delete;

    // Begins a file's bytes with the header; the kind's own fields follow.
    static std::string StartBytes(std::string_view magic, std::uint32_t format, std::uint64_t key);

    // Reads the whole file and its header, leaving In() at the kind's own fields. False with
    // `error` set when the file is missing or unreadable, or is not of this kind (`notThisKind`).
    // A file cut short within the header opens, with In() failed: the caller says so.
    bool Open(const std::filesystem::path& file, std::string_view magic, std::string_view notThisKind,
              std::string& error);

    ByteReader& In() { return in_; }
    std::uint32_t Format() const { return format_; }
    std::uint64_t Key() const { return key_; }

private:
    std::string bytes_;
    ByteReader in_{std::string_view{}};
    std::uint32_t format_ = 0;
    std::uint64_t key_ = 0;
};

}
