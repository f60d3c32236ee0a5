#pragma once
#include "engine/scene/BehaviourOf.h"

#include <cstdint>
#include <map>

namespace Korvan::Common::Stores::Impls {
class CarSettings;
struct Car;
}

namespace Korvan::Engine {
class SceneObject;
class Transform;
}

namespace Korvan::MenuScene {

class CarUpgradeConfiguration;

// The stage behind the menu panels: one car on show, the id of that car and a browsing position in
// the catalogue. The garage steps through the owned cars, the showroom through the others; the car
// on show becomes the selected car only through SelectCar.
class CarSelectionView final : public Engine::BehaviourOf<CarSelectionView> {
public:
    using Car = Common::Stores::Impls::Car;
    using Condition = bool (*)(const Car&);

    Engine::Transform* _carSpawnPosition = nullptr;

    const std::map<std::int32_t, Car*>& Cars();
    // The car on show.
    Car& SelectedCar();
    // The upgrade configuration of the car object on the stage.
    const CarUpgradeConfiguration* UpgradeConfiguration();
    Engine::SceneObject* CarObject() const { return _car; }
    std::int32_t CurrentSelectedCarId() const { return _currentSelectedCarId; }
    std::int32_t CurrentSelectedCarIndex() const { return _currentSelectedCarIndex; }

    void NextCarGarage();
    void PrevCarGarage();
    void NextCarShowroom();
    void PrevCarShowroom();
    void RespawnSelectedCar();
    void SelectCar();
    void NextCar(int step, Condition condition);
    void SpawnCar();

    // A copy has the spawn point; its car, records and position start afresh.
    static void Fields(auto& field) {
        field(&Self::_carSpawnPosition);
        field.Shown(&Self::_currentSelectedCarId, "carId");
        field.Shown(&Self::_currentSelectedCarIndex, "carIndex");
    }
    void Start() override;

private:
    // The panels may ask before the stage's first frame: it starts then.
    void EnsureStarted();

    Engine::SceneObject* _car = nullptr;
    Common::Stores::Impls::CarSettings* _settings = nullptr;
    std::int32_t _currentSelectedCarId = 0;
    std::int32_t _currentSelectedCarIndex = 0;
};

}
