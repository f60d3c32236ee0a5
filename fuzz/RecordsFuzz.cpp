// libFuzzer target: the three record loaders. Whatever the bytes, a loader either refuses them with
// a reason or gives a record that writes a file it reads back to the same text and that keeps every
// entry of its arrays (those of unknown types too); and a CarSettings file merged with the catalogue
// always gives levels 1..5 and a selected car that exists.
#include "common/stores/CarSettings.h"
#include "common/stores/GameData.h"
#include "common/stores/GameSettings.h"
#include "common/stores/PlayerCars.h"
#include "ScratchDir.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace Korvan::Common::Stores;
using namespace Korvan::Common::Stores::Impls;

namespace {

#define CHECK(condition) \
    if (!(condition)) std::abort()

template <class T>
void RoundTrip(std::string_view text) {
    std::string error;
    const auto record = T::FromText(text, error);
    if (!record) {
        CHECK(!error.empty());
        return;
    }
    std::string once;
    T::ToText(*record, once);
    const auto again = T::FromText(once, error);
    CHECK(again);
    std::string twice;
    T::ToText(*again, twice);
    CHECK(once == twice);
}

// An accepted file loses no entry of the array under key on its way through a save, be its type
// known to this version or not.
template <class T>
void KeepsEveryEntry(std::string_view text, const char* key) {
    std::string error;
    const auto record = T::FromText(text, error);
    if (!record) return;
    const auto read = nlohmann::json::parse(text, nullptr, false);
    CHECK(read.is_object());
    const auto entries = read.find(key);
    if (entries == read.end() || !entries->is_array()) return;
    std::string once;
    T::ToText(*record, once);
    const auto written = nlohmann::json::parse(once, nullptr, false);
    CHECK(written.is_object() && written.at(key).size() == entries->size());
}

const PlayerCars& Catalogue() {
    static const PlayerCars catalogue = [] {
        PlayerCars cars;
        for (int id : {1, 2, 3}) {
            PlayerCars::PlayerCar car;
            car.carName = "Car" + std::to_string(id);
            car.id = id;
            car.unlock = id == 1;
            car.price = 1000u * static_cast<std::uint32_t>(id);
            car.upgradeConfiguration.speed = 160;
            cars.cars.push_back(car);
        }
        return cars;
    }();
    return catalogue;
}

const std::filesystem::path& Dir() { return Korvan::Fuzz::OwnScratchDir("korvan-fuzz-"); }

void Merge(std::string_view text) {
    const auto& dir = Dir();
    std::ofstream(dir / "CarSettings", std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
    {
        CarSettings settings(dir, Catalogue());
        CHECK(settings.GetCars().size() == Catalogue().cars.size());
        CHECK(settings.Cars().contains(settings.CarId()));
        for (const auto& car : settings.GetCars()) {
            CHECK(car.engineLevel >= 1 && car.engineLevel <= 5);
            CHECK(car.handlingLevel >= 1 && car.handlingLevel <= 5);
            CHECK(car.brakeLevel >= 1 && car.brakeLevel <= 5);
        }
    }
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove(entry.path(), ec);
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Korvan::Engine::Log::SetLevel(Korvan::Engine::Log::Level::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    RoundTrip<GameData>(text);
    RoundTrip<GameSettings>(text);
    RoundTrip<CarSettings>(text);
    KeepsEveryEntry<GameData>(text, "_highScore");
    KeepsEveryEntry<CarSettings>(text, "_freeUpgrades");
    Merge(text);
    return 0;
}
