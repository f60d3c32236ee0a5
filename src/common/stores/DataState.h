#pragma once
// Declares with nlohmann-json's forward header; the .cpp files that use the sections include json.hpp.
#include <nlohmann/json_fwd.hpp>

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
