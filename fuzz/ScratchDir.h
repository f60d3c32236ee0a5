#pragma once
// A directory of this process's own for targets whose inputs go through files: in memory where
// there is one (each input saves, and on a disk its fsyncs would cost more than the rest of the
// input), removed when the process ends.
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace Korvan::Fuzz {

struct ScratchDir {
    std::filesystem::path path;
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// The first call names the directory; later calls return the same one.
inline const std::filesystem::path& OwnScratchDir(const std::string& prefix) {
    static const ScratchDir dir{[&prefix] {
        std::error_code ec;
        const auto base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                        : std::filesystem::temp_directory_path();
        auto path = base / (prefix + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }()};
    return dir.path;
}

}
