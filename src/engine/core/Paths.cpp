/*
 * Works out where the game's data and assets live: an override that has been set wins, else the
 * environment or the running binary's position decides. Nothing is cached, so a changed override
 * shows at the next call. Only EnsureDataDir creates anything on disk.
 */
#include "engine/core/Paths.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <system_error>

namespace Korvan::Engine {

namespace fs = std::filesystem;

fs::path Paths::DataDir() {
    if (!dataDir_.empty()) return dataDir_;
    // An empty or relative value counts as unset, since a relative path would move with the
    // working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute()) {
        return fs::path(xdg) / "korvan";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return fs::path(home) / ".local" / "share" / "korvan";
    }
    return fs::current_path() / "korvan-data";
}

void Paths::SetDataDir(fs::path dir) { dataDir_ = std::move(dir); }

bool Paths::EnsureDataDir() {
    std::string error;
    if (EnsureDataDir(error)) return true;
    Log::Error("{}", error);
    return false;
}

bool Paths::EnsureDataDir(std::string& error) {
    std::error_code ec;
    const fs::path dir = DataDir();
    fs::create_directories(dir, ec);
    // A directory that is already there is no error, so repeated calls are fine.
    if (ec || !fs::is_directory(dir)) {
        error = fmt::format("cannot create the data directory {}: {}", dir.string(),
                            ec ? ec.message() : std::string("a file of that name is in the way"));
        return false;
    }
    return true;
}

fs::path Paths::AssetsDir() {
    if (!assetsDir_.empty()) return assetsDir_;
    std::error_code ec;
    // With the binary at /opt/game/bin/korvan this tries /opt/game/bin/assets, then
    // /opt/game/share/korvan. If the link cannot be read, the source tree's path is returned.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Beside the binary (a portable folder), then an install prefix's (bin/ and share/korvan/),
        // so an installed or moved prefix finds its own assets.
        for (const fs::path& installed : {exe.parent_path() / "assets", exe.parent_path().parent_path() / "share" / "korvan"}) {
            if (fs::is_directory(installed, ec)) return installed;
        }
    }
    return fs::path(KORVAN_SOURCE_ASSETS);
}

void Paths::SetAssetsDir(fs::path dir) { assetsDir_ = std::move(dir); }

void Paths::Reset() {
    dataDir_.clear();
    assetsDir_.clear();
}

}
