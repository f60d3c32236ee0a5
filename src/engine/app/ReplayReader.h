#pragma once
#include "engine/app/Replay.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace Korvan::Engine {

// Reads a whole replay and checks every part of it before anything plays: a file that is cut,
// of another format version, or not a replay at all is refused with one sentence saying why.
class ReplayReader final {
public:
    static bool Parse(std::string_view bytes, Replay& out, std::string& error);
    static bool ReadFile(const std::filesystem::path& file, Replay& out, std::string& error);
    // Whether this game can play it: the same game version, the same content, hashes of as many
    // parts as the game's.
    static bool Fits(const Replay& replay, std::string_view gameVersion, std::uint64_t contentHash, int digestParts,
                     std::string& error);
};

}
