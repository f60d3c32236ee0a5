#pragma once
#include "engine/core/Paths.h"
#include "support/TempDir.h"

namespace Korvan::Testing {

// While it lives the game's data directory is a fresh temporary one, so that a scene that opens
// the records never reads or writes the user's.
class TempDataDir {
public:
    TempDataDir() { Engine::Paths::SetDataDir(dir_.Path()); }
    ~TempDataDir() { Engine::Paths::Reset(); }
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    const std::filesystem::path& Path() const { return dir_.Path(); }

private:
    TempDir dir_;
};

}
