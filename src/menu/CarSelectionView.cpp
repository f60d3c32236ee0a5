/*
 * Keeps the one car object on the stage in step with a browsed id and index. Methods that need the
 * stored settings go through EnsureStarted first, so panels can call them before Start has run.
 * The garage and showroom steps differ only in direction and filter: NextCar searches, then
 * SpawnCar replaces the object. Browsing stays local until SelectCar writes the id to the
 * settings.
 */
#include "menu/CarSelectionView.h"

#include "common/DisplayCar.h"
#include "common/stores/CarSettings.h"
#include "common/stores/CarUpgradeConfiguration.h"
#include "common/stores/Storage.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Korvan::MenuScene {

void CarSelectionView::Start() { EnsureStarted(); }

void CarSelectionView::EnsureStarted() {
    if (_settings) return;
    // Must be set before SpawnCar, which calls EnsureStarted again: the non-null pointer ends that
    // recursion.
    _settings = &Common::Stores::Storage::Instance().CarSettings();
    _currentSelectedCarId = _settings->CarId();
    // A legacy field that is always 0: browsing starts at the catalogue's first car whichever is on show.
    _currentSelectedCarIndex = _settings->CarIndex();
    SpawnCar();
}

const std::map<std::int32_t, CarSelectionView::Car*>& CarSelectionView::Cars() {
    EnsureStarted();
    return _settings->Cars();
}

CarSelectionView::Car& CarSelectionView::SelectedCar() {
    EnsureStarted();
    return *_settings->Cars().at(_currentSelectedCarId);
}

const CarUpgradeConfiguration* CarSelectionView::UpgradeConfiguration() {
    EnsureStarted();
    return _car ? _car->GetComponentInChildren<CarUpgradeConfiguration>(true) : nullptr;
}

void CarSelectionView::NextCarGarage() {
    NextCar(+1, [](const Car& car) { return car.unlocked; });
}

void CarSelectionView::PrevCarGarage() {
    NextCar(-1, [](const Car& car) { return car.unlocked; });
}

void CarSelectionView::NextCarShowroom() {
    NextCar(+1, [](const Car& car) { return !car.unlocked; });
}

void CarSelectionView::PrevCarShowroom() {
    NextCar(-1, [](const Car& car) { return !car.unlocked; });
}

void CarSelectionView::RespawnSelectedCar() {
    EnsureStarted();
    // Only the id goes back to the stored one; the index stays, so the next step continues from
    // where browsing stopped.
    _currentSelectedCarId = _settings->CarId();
    SpawnCar();
}

void CarSelectionView::SelectCar() {
    EnsureStarted();
    _settings->SetCarId(_currentSelectedCarId);
}

void CarSelectionView::NextCar(int step, Condition condition) {
    EnsureStarted();
    const auto& cars = _settings->GetCars();
    const int count = static_cast<int>(cars.size());
    int p = _currentSelectedCarIndex;
    // Every car is tried once, the starting position last.
    for (int tried = 0; tried < count; ++tried) {
        p += step;
        // Wraps at both ends: with 5 cars, +1 from 4 gives 5, then 0; -1 from 0 gives -1, then 4.
        if (p >= count) p = 0;
        if (p < 0) p = count - 1;
        const Car& car = *_settings->Cars().at(cars[static_cast<std::size_t>(p)].id);
        if (condition(car)) {
            _currentSelectedCarIndex = p;
            _currentSelectedCarId = car.id;
            break;
        }
    }
    // Runs without a match too: id and index are then unchanged and the same car is built anew.
    SpawnCar();
}

void CarSelectionView::SpawnCar() {
    EnsureStarted();
    if (_car) Engine::Destroy(*_car);
    // Cleared before the early return below, so CarObject gives null when nothing is spawned.
    _car = nullptr;
    const Car& car = SelectedCar();
    if (!car.car || !_carSpawnPosition) return;
    // Turned to face the camera's side of the stage, whatever the spawn point's own turn.
    const glm::quat turned = Engine::Transform::FromEuler({0.0f, 180.0f, 0.0f});
    _car = &Common::DisplayCar::Spawn(*car.car, _carSpawnPosition->Position(), turned);
}

}
