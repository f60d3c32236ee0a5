#pragma once
#include <filesystem>

namespace Korvan::Engine {
class CarTuningTable;
}

namespace Korvan::Common::Stores {

// The driving tunings of the catalogue's cars, by car template name: the asset "CarTuning.json"
// (assets/CarTuning.json), read once, on first use.
class CarTunings final {
public:
    static constexpr const char* kAssetName = "CarTuning.json";

    static std::filesystem::path AssetPath();
    // A file that cannot be used is refused in one line and every car drives with the defaults.
    static const Engine::CarTuningTable& Shared();
};

}
