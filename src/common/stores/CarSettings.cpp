/*
 * Merges the saved car record with the catalogue and converts it to and from JSON. The catalogue
 * decides which cars exist, their order, templates and prices; the file supplies unlocks, levels,
 * driving factors and free upgrades. The constructor runs the merge, fills in missing ids, indexes
 * the cars and checks the selection, in that order. Later changes are made in memory, and the
 * unlock and free-upgrade methods save them. _carsDict points into _cars and _carNames runs
 * parallel to it, so the three have to stay in step.
 */
#include "common/stores/CarSettings.h"

#include "common/extensions/SaturatingMath.h"
#include "common/stores/JsonFieldReader.h"
#include "common/stores/JsonTextWriter.h"
#include "common/stores/PlayerCars.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace Korvan::Common::Stores::Impls {

namespace {

// Builds a car with no saved progress: levels start at 1 and each driving factor is the base value
// divided by its upgrade maximum, so those maxima must not be zero.
Car NewCar(const PlayerCars::PlayerCar& entry) {
    const auto& config = entry.upgradeConfiguration;
    Car car;
    car.car = entry.car;
    car.id = entry.id;
    car.unlocked = entry.unlock;
    car.price = entry.price;
    car.engineLevel = 1;
    car.handlingLevel = 1;
    car.brakeLevel = 1;
    car.throttleHelper = config.speed / config.maxUpgradeSpeed;
    car.brakingHelper = config.braking / config.maxUpgradeBrake;
    car.steeringHelper = config.handling / config.maxUpgradeHandling;
    return car;
}

// Brings a stored level into 1..5 and logs the change: 0 becomes 1 and 7 becomes 5. The name and
// id serve only the log line.
void ClampLevel(std::int32_t& level, const char* name, std::int32_t id) {
    const std::int32_t clamped = std::clamp(level, 1, 5);
    if (clamped == level) return;
    Engine::Log::Warn("CarSettings: car {} had {} level {}; using {}", id, name, level, clamped);
    level = clamped;
}

}

CarSettings::CarSettings(std::filesystem::path path, const PlayerCars& playerCars) : FileStore(std::move(path)) {
    // The order matters: MigrationCars needs the merged list, InitCarsDict needs the final ids as
    // keys, and SelectKnownCar looks the selection up in that index.
    LoadData(playerCars);
    MigrationCars();
    InitCarsDict();
    SelectKnownCar();
}

void CarSettings::LoadData(const PlayerCars& playerCars) {
    std::vector<Car> stored;
    if (auto record = ReadFromStore()) {
        _carId = record->_carId;
        stored = std::move(record->_cars);
        _freeUpgrades = std::move(record->_freeUpgrades);
        _unknownFreeUpgrades = std::move(record->_unknownFreeUpgrades);
    } else {
        _carId = 1;
        _freeUpgrades.clear();
        _unknownFreeUpgrades.clear();
    }

    // An empty stored list and no list give the same result: every car new from the catalogue.
    _cars.clear();
    _cars.reserve(playerCars.cars.size());
    _carNames.clear();
    _carNames.reserve(playerCars.cars.size());
    // Walking the catalogue rather than the file sets the order and drops cars no longer offered.
    // With catalogue ids 1, 2, 3 and stored ids 3, 1 the result is 1, a new 2, then 3. If the file
    // repeats an id, its first entry counts.
    for (const auto& entry : playerCars.cars) {
        const auto found = std::find_if(stored.begin(), stored.end(), [&](const Car& car) { return car.id == entry.id; });
        if (found == stored.end()) {
            _cars.push_back(NewCar(entry));
        } else {
            Car car = *found;
            // Template and price are taken from the catalogue, so a changed price also reaches
            // players with an older file.
            car.car = entry.car;
            car.price = entry.price;
            ClampLevel(car.engineLevel, "engine", car.id);
            ClampLevel(car.handlingLevel, "handling", car.id);
            ClampLevel(car.brakeLevel, "brake", car.id);
            _cars.push_back(car);
        }
        _carNames.push_back(entry.carName);
    }
}

void CarSettings::MigrationCars() {
    std::int32_t next = 1;
    for (auto& car : _cars) {
        // The counter advances only for cars without an id: three cars with id 0 become 1, 2 and
        // 3.
        if (car.id == 0) car.id = next++;
    }
    if (_carId == 0) _carId = 1;
}

void CarSettings::InitCarsDict() {
    _carsDict.clear();
    // These pointers go into _cars, so adding, removing or reordering cars there breaks the index
    // until it is rebuilt. If two cars share an id, the later one is kept.
    for (auto& car : _cars) _carsDict[car.id] = &car;
}

void CarSettings::SelectKnownCar() {
    // The catalogue may have dropped the selected car; the spawn and the menus need one that exists.
    if (_cars.empty() || _carsDict.contains(_carId)) return;
    Engine::Log::Warn("CarSettings: the selected car {} is not in the catalogue; selecting car {}", _carId,
                      _cars.front().id);
    // Assigned directly, without a save, in keeping with the constructor's promise not to write
    // the file.
    _carId = _cars.front().id;
}

void CarSettings::SetCarId(std::int32_t value) { UpdateField(_carId, value); }

void CarSettings::SetCarIndex(std::int32_t value) { UpdateField(_carIndex, value); }

void CarSettings::UnlockLowestCar() {
    // "Lowest" means the first locked car in catalogue order, not the cheapest. When all are
    // unlocked nothing changes, but the save still happens.
    const auto car = std::find_if(_cars.begin(), _cars.end(), [](const Car& c) { return !c.unlocked; });
    if (car != _cars.end()) car->unlocked = true;
    Save();
}

void CarSettings::AddFreeUpgrades(UpgradeType upgradeType, std::int32_t amount) {
    // Indexing creates a missing entry with count 0, so a first award of 3 gives 3.
    auto& count = _freeUpgrades[upgradeType];
    count = Extensions::SaturatingMath::Add(count, amount);
    Save();
}

void CarSettings::UseFreeUpgrade(UpgradeType upgradeType) {
    const auto it = _freeUpgrades.find(upgradeType);
    // With nothing to use, this returns without writing the file. A count that drops from 1 to 0
    // keeps its entry.
    if (it == _freeUpgrades.end() || it->second == 0) return;
    it->second = Extensions::SaturatingMath::Add(it->second, -1);
    Save();
}

std::int32_t CarSettings::CarIdToIndex(std::int32_t id) const {
    for (std::size_t i = 0; i < _cars.size(); ++i) {
        if (_cars[i].id == id) return static_cast<std::int32_t>(i);
    }
    return 0;
}

// Reads a whole record or none: the first bad field returns null with the reason in error. The
// result has no templates, names or index; LoadData takes the lists from it and supplies those.
std::unique_ptr<CarSettings> CarSettings::FromText(std::string_view text, std::string& error) {
    RecordJson root;
    if (!JsonFieldReader::ParseObject(text, root, error)) return nullptr;
    // The default constructor is private, out of reach of std::make_unique, hence the plain new.
    std::unique_ptr<CarSettings> record(new CarSettings());
    JsonFieldReader fields(root, {}, error);
    if (!fields.Int32("_carIndex", record->_carIndex) || !fields.Int32("_carId", record->_carId)) return nullptr;

    const RecordJson* cars = fields.Array("_cars");
    // A null list without an error means the key is absent, which is accepted; only a reported
    // error rejects the record.
    if (!error.empty()) return nullptr;
    if (cars) {
        record->_cars.resize(cars->size());
        for (std::size_t i = 0; i < cars->size(); ++i) {
            const auto& item = (*cars)[i];
            // The prefix, such as "_cars[2]", lets an error name the entry at fault.
            JsonFieldReader car(item, fmt::format("_cars[{}]", i), error);
            if (!item.is_object()) {
                car.Fail("not an object");
                return nullptr;
            }
            // "car" names the template and is never read: the template comes from the catalogue.
            Car& c = record->_cars[i];
            if (!car.Int32("id", c.id) || !car.Bool("unlocked", c.unlocked) || !car.UInt32("price", c.price) ||
                !car.Int32("engineLevel", c.engineLevel) || !car.Int32("handlingLevel", c.handlingLevel) ||
                !car.Int32("brakeLevel", c.brakeLevel) || !car.Float("throttleHelper", c.throttleHelper) ||
                !car.Float("steeringHelper", c.steeringHelper) || !car.Float("brakingHelper", c.brakingHelper)) {
                return nullptr;
            }
        }
    }

    const RecordJson* free = fields.Array("_freeUpgrades");
    if (!error.empty()) return nullptr;
    if (free) {
        for (std::size_t i = 0; i < free->size(); ++i) {
            const auto& item = (*free)[i];
            JsonFieldReader entry(item, fmt::format("_freeUpgrades[{}]", i), error);
            if (!item.is_object()) {
                entry.Fail("not an object");
                return nullptr;
            }
            std::int32_t type = 0;
            std::int32_t count = 0;
            if (!entry.Int32("type", type)) return nullptr;
            if (type < 0 || type >= kUpgradeTypeCount) {
                // An upgrade type of a newer version: kept for it, unused here.
                record->_unknownFreeUpgrades.push_back(JsonFieldReader::Compact(item));
                continue;
            }
            if (!entry.Int32("count", count)) return nullptr;
            // emplace does not overwrite, so a repeated type is detected here and rejects the
            // record instead of one count silently winning.
            if (!record->_freeUpgrades.emplace(static_cast<UpgradeType>(type), count).second) {
                entry.Fail(fmt::format("the type {} is listed twice", type));
                return nullptr;
            }
        }
    }
    return record;
}

void CarSettings::ToText(const CarSettings& data, std::string& out) {
    JsonTextWriter json(out);
    json.BeginObject();
    json.Key("_carIndex");
    json.Int(data._carIndex);
    json.Key("_cars");
    json.BeginArray();
    for (std::size_t i = 0; i < data._cars.size(); ++i) {
        const Car& car = data._cars[i];
        json.BeginObject();
        json.Key("car");
        // A record that comes straight from FromText has cars but no names; the bound check writes
        // an empty string for them.
        json.String(i < data._carNames.size() ? std::string_view(data._carNames[i]) : std::string_view());
        json.Key("id");
        json.Int(car.id);
        json.Key("unlocked");
        json.Bool(car.unlocked);
        json.Key("price");
        json.UInt(car.price);
        json.Key("engineLevel");
        json.Int(car.engineLevel);
        json.Key("handlingLevel");
        json.Int(car.handlingLevel);
        json.Key("brakeLevel");
        json.Int(car.brakeLevel);
        json.Key("throttleHelper");
        json.Float(car.throttleHelper);
        json.Key("steeringHelper");
        json.Float(car.steeringHelper);
        json.Key("brakingHelper");
        json.Float(car.brakingHelper);
        json.EndObject();
    }
    json.EndArray();
    json.Key("_freeUpgrades");
    json.BeginArray();
    for (const auto& [type, count] : data._freeUpgrades) {
        json.BeginObject();
        json.Key("type");
        json.Int(static_cast<std::int32_t>(type));
        json.Key("count");
        json.Int(count);
        json.EndObject();
    }
    // Entries of unknown types go back as the text they were read from, after the known ones, so
    // saving does not lose them.
    for (const auto& entry : data._unknownFreeUpgrades) json.Raw(entry);
    json.EndArray();
    json.Key("_carId");
    json.Int(data._carId);
    json.EndObject();
}

}
