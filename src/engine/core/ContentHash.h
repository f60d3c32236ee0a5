#pragma once
#include <cstdint>
#include <filesystem>

namespace Korvan::Engine {

// One 64-bit digest of every file under a directory: their paths below it, sizes and bytes, in
// path order. Two asset folders with the same digest give the game the same data.
class ContentHash final {
public:
    static std::uint64_t Of(const std::filesystem::path& dir);
};

}
