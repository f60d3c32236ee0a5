#pragma once
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace Korvan::Console {

// The saved files a run starts from (the three records and the preferences, each with its
// backup), as a replay carries them: a run replays from the saves it started with, not from
// the ones it left behind.
class SavedFiles final {
public:
    using Files = std::vector<std::pair<std::string, std::string>>;

    // Those of them that exist in dir, by name.
    static Files Read(const std::filesystem::path& dir);
    // Writes them into dir; false with error for a name the game does not keep or a failed write.
    static bool Write(const std::filesystem::path& dir, const Files& files, std::string& error);
};

}
