#pragma once
#include "common/stores/PlayerCars.h"
#include "engine/scene/PersistentService.h"

#include <memory>

namespace Korvan::Common::Stores {

namespace Impls {
class CarSettings;
class GameData;
class GameSettings;
}

// The one owner of the three records for the life of the process, on a scene object kept across
// loads. The first Storage wins: a second one destroys its own object.
class Storage final : public Engine::PersistentService<Storage> {
public:
    static constexpr const char* playerCarsPath = PlayerCars::kAssetName;

    // Creates the object "Storage" and its records on first use; never fails.
    static Storage& Instance() { return Made(); }

    Impls::GameSettings& GameSettings() { return *_gameSettings; }
    Impls::CarSettings& CarSettings() { return *_carSettings; }
    Impls::GameData& GameData() { return *_gameData; }
    // The catalogue, with each car's template found by name.
    const PlayerCars& GetPlayerCars() const { return _playerCars; }
    // GameSettings, then CarSettings, then GameData.
    void SaveAll();

    Storage();
    ~Storage() override;
    void Inspect(Engine::Readout& out) const override;
    // A copy is a new Storage: it has no records of its own and, once awake, gives way to the first.
    static void Fields(auto&) {}

private:
    // Loads the catalogue and the records; Instance runs it at once when Awake has to wait for a
    // scene being built.
    void Claimed() override;
    void RestoreTopSpeeds();

    PlayerCars _playerCars;
    std::unique_ptr<Impls::GameSettings> _gameSettings;
    std::unique_ptr<Impls::CarSettings> _carSettings;
    std::unique_ptr<Impls::GameData> _gameData;
};

}
