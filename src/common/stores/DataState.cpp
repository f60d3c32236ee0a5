/*
 * Copies values out of the three records into one ordered JSON object, leaving the records
 * unchanged. The overload without arguments fetches them from the shared Storage and passes them
 * to the other.
 */
#include "common/stores/DataState.h"

#include "common/stores/CarSettings.h"
#include "common/stores/GameData.h"
#include "common/stores/GameSettings.h"
#include "common/stores/Storage.h"

#include <nlohmann/json.hpp>

namespace Korvan::Common::Stores {

nlohmann::ordered_json DataState::Section(const Impls::GameSettings& gameSettings, const Impls::CarSettings& carSettings,
                                          const Impls::GameData& gameData) {
    // Made an array explicitly, because a default JSON value is null and an empty score list would
    // then print as null instead of [].
    nlohmann::ordered_json highScore = nlohmann::ordered_json::array();
    for (const auto& entry : gameData.HighScore()) {
        highScore.push_back({{"type", static_cast<int>(entry.type)}, {"score", entry.score}});
    }
    return {{"currency", gameData.Currency()},
            {"highScore", std::move(highScore)},
            {"carId", carSettings.CarId()},
            {"sound", gameSettings.SoundEnabled()},
            {"quality", static_cast<int>(gameSettings.GraphicsQuality())}};
}

nlohmann::ordered_json DataState::Section() {
    auto& storage = Storage::Instance();
    return Section(storage.GameSettings(), storage.CarSettings(), storage.GameData());
}

}
