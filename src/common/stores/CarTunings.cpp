/*
 * Locates the tuning asset and hands out one shared table loaded from it.
 */
#include "common/stores/CarTunings.h"

#include "engine/core/Paths.h"
#include "engine/vehicle/CarTuningTable.h"

namespace Korvan::Common::Stores {

std::filesystem::path CarTunings::AssetPath() { return Engine::Paths::AssetsDir() / kAssetName; }

const Engine::CarTuningTable& CarTunings::Shared() {
    // A local static is initialized once, even with several threads calling; later edits to the
    // file go unnoticed until restart.
    static const Engine::CarTuningTable table = [] {
        Engine::CarTuningTable loaded;
        loaded.LoadFile(AssetPath());
        return loaded;
    }();
    return table;
}

}
