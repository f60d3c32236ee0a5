#pragma once
#include <filesystem>
#include <string>

namespace Korvan::Engine {

// Where the game keeps its records and finds its assets.
class Paths final {
public:
    // $XDG_DATA_HOME/korvan, else ~/.local/share/korvan, unless overridden. Not created here.
    static std::filesystem::path DataDir();
    static void SetDataDir(std::filesystem::path dir);
    // Creates the data directory when missing; false (and an error line) when it cannot.
    static bool EnsureDataDir();
    // The same, saying why in error instead of the log.
    static bool EnsureDataDir(std::string& error);

    // --assets, else the installed assets beside the binary, else the source tree's assets.
    static std::filesystem::path AssetsDir();
    static void SetAssetsDir(std::filesystem::path dir);

    // Back to the defaults (tests).
    static void Reset();

private:
    static inline std::filesystem::path dataDir_;
    static inline std::filesystem::path assetsDir_;
};

}
