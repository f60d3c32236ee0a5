#pragma once
#include "common/stores/CarUpgradeValues.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Korvan::Engine {
class SceneObject;
}

namespace Korvan::Common::Stores {

// The car catalogue, the asset "PlayerCars" (assets/PlayerCars.json), in catalogue order: the order
// of the cars everywhere.
class PlayerCars {
public:
    struct PlayerCar {
        Engine::SceneObject* car = nullptr;  // the template named carName, once content has built it
        std::string carName;                 // the car template's name
        std::int32_t id = 0;
        bool unlock = false;                 // owned from the first launch
        std::uint32_t price = 0;             // purchase price, also the base of the upgrade prices
        MenuScene::CarUpgradeValues upgradeConfiguration;  // carried by the template's CarUpgradeConfiguration
    };

    static constexpr const char* kAssetName = "PlayerCars";

    std::vector<PlayerCar> cars;

    // assets/PlayerCars.json of the current assets directory.
    static std::filesystem::path AssetPath();

    // Loads and checks the catalogue. A catalogue that is missing, unparseable, empty, has a car
    // without one of its keys, a value outside its range, or an id or template name twice is refused:
    // false and one line in error that says what and where. The game must not start on it.
    static bool Load(const std::filesystem::path& file, PlayerCars& out, std::string& error);
    static bool Parse(std::string_view text, PlayerCars& out, std::string& error);

private:
    static bool ParseCars(std::string_view text, PlayerCars& out, std::string& error);
};

}
