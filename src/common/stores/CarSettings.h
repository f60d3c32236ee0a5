#pragma once
#include "common/stores/Car.h"
#include "common/stores/FileStore.h"
#include "common/stores/UpgradeType.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Korvan::Common::Stores {
class PlayerCars;
}

namespace Korvan::Common::Stores::Impls {

// The selected car, the player's cars in catalogue order and the free upgrades won, in the file
// "CarSettings". Rebuilt at every launch from the file merged with the current catalogue.
class CarSettings final : public Abstractions::FileStore<CarSettings> {
public:
    static constexpr const char* kFileName = "CarSettings";

    // Loads and merges; does not save.
    CarSettings(std::filesystem::path path, const PlayerCars& playerCars);

    std::int32_t CarId() const { return _carId; }
    void SetCarId(std::int32_t value);
    std::int32_t CarIndex() const { return _carIndex; }
    void SetCarIndex(std::int32_t value);
    // Id to car; the same Car objects as GetCars().
    const std::map<std::int32_t, Car*>& Cars() const { return _carsDict; }
    std::vector<Car>& GetCars() { return _cars; }
    const std::vector<Car>& GetCars() const { return _cars; }
    const std::map<UpgradeType, std::int32_t>& FreeUpgrades() const { return _freeUpgrades; }

    void UnlockLowestCar();
    void AddFreeUpgrades(UpgradeType upgradeType, std::int32_t amount);
    void UseFreeUpgrade(UpgradeType upgradeType);
    // 0 when no car has the id, the same as for the first car.
    std::int32_t CarIdToIndex(std::int32_t id) const;

    static std::unique_ptr<CarSettings> FromText(std::string_view text, std::string& error);
    static void ToText(const CarSettings& data, std::string& out);

private:
    CarSettings() = default;
    void LoadData(const PlayerCars& playerCars);
    void MigrationCars();
    void InitCarsDict();
    void SelectKnownCar();

    std::int32_t _carIndex = 0;
    std::vector<Car> _cars;
    std::map<UpgradeType, std::int32_t> _freeUpgrades;
    std::int32_t _carId = 0;
    std::map<std::int32_t, Car*> _carsDict;
    std::vector<std::string> _carNames;  // template name of each car, written as its "car" key
    std::vector<std::string> _unknownFreeUpgrades;  // entries of upgrade types this version lacks, as read
};

}
