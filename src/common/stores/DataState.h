#pragma once
// Narrow header with nlohmann-json: include it only from .cpp files (the console's wiring).
#include <nlohmann/json.hpp>

namespace Korvan::Common::Stores {

namespace Impls {
class CarSettings;
class GameData;
class GameSettings;
}

// The console's `data` section of `state`:
// {"currency":…,"highScore":[{"type":…,"score":…},…],"carId":…,"sound":…,"quality":…}
class DataState final {
public:
    static nlohmann::ordered_json Section(const Impls::GameSettings& gameSettings, const Impls::CarSettings& carSettings,
                                          const Impls::GameData& gameData);
    // Of Storage::Instance() (created if needed).
    static nlohmann::ordered_json Section();
};

}
