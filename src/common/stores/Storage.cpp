#include "common/stores/Storage.h"

#include "common/stores/CarSettings.h"
#include "common/stores/CarUpgradeConfiguration.h"
#include "common/stores/CarUpgradeRule.h"
#include "common/stores/GameData.h"
#include "common/stores/GameSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/vehicle/CarController.h"

namespace Korvan::Common::Stores {

Storage::Storage() = default;
Storage::~Storage() = default;

void Storage::Claimed() {
    std::string error;
    if (!PlayerCars::Load(PlayerCars::AssetPath(), _playerCars, error)) {
        // main refuses to start on such a catalogue; here it can only mean the file changed since.
        Engine::Log::Error("{}; the game has no cars", error);
    }
    for (auto& car : _playerCars.cars) {
        car.car = Engine::Templates::Find(car.carName);
        if (!car.car) Engine::Log::Error("car {}: no car template named {}", car.id, car.carName);
    }

    Engine::Paths::EnsureDataDir();
    const auto dir = Engine::Paths::DataDir();
    // The records come up together or not at all: the game never sees a Storage without one (a
    // throw gives the place back). Each record handles its own file's faults; only running out of
    // memory gets here.
    auto carSettings = std::make_unique<Impls::CarSettings>(dir, _playerCars);
    auto gameSettings = std::make_unique<Impls::GameSettings>(dir);
    auto gameData = std::make_unique<Impls::GameData>(dir);
    _carSettings = std::move(carSettings);
    _gameSettings = std::move(gameSettings);
    _gameData = std::move(gameData);
    RestoreTopSpeeds();
}

void Storage::RestoreTopSpeeds() {
    // Bought engine levels keep their top speed after a restart, as they do in the run that bought
    // them; a car at level 1 keeps the catalogue's speed.
    for (const auto& car : _carSettings->GetCars()) {
        if (!car.car || car.engineLevel <= 1) continue;
        auto* controller = car.car->GetComponent<Engine::CarController>();
        auto* config = car.car->GetComponent<MenuScene::CarUpgradeConfiguration>();
        if (controller && config) controller->SetMaxSpeed(CarUpgradeRule::TopSpeed(*config, car.engineLevel));
    }
}

void Storage::SaveAll() {
    _gameSettings->Save();
    _carSettings->Save();
    _gameData->Save();
}

void Storage::Inspect(Engine::Readout& out) const {
    if (!_gameData) return;
    out.Add("currency", static_cast<double>(_gameData->Currency()));
    out.Add("carId", _carSettings->CarId());
}

}
