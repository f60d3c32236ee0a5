// libFuzzer target: the car catalogue loader. A catalogue it accepts has cars with distinct ids
// and templates and values inside their ranges, and its first-launch car records write a
// CarSettings file that reads back.
#include "common/stores/CarSettings.h"
#include "common/stores/PlayerCars.h"
#include "engine/core/Log.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>

using namespace Korvan::Common::Stores;

#define CHECK(condition) \
    if (!(condition)) std::abort()

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Korvan::Engine::Log::SetLevel(Korvan::Engine::Log::Level::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    PlayerCars cars;
    std::string error;
    if (!PlayerCars::Parse(text, cars, error)) {
        CHECK(!error.empty() && cars.cars.empty());
        return 0;
    }
    CHECK(!cars.cars.empty());
    std::set<std::int32_t> ids;
    std::set<std::string> names;
    for (const auto& car : cars.cars) {
        CHECK(ids.insert(car.id).second && names.insert(car.carName).second && !car.carName.empty());
        const auto& c = car.upgradeConfiguration;
        CHECK(c.speed >= 160 && c.speed <= 600 && c.maxUpgradeSpeed >= 200 && c.maxUpgradeSpeed <= 600);
        CHECK(c.handling >= 0 && c.handling <= 10 && c.braking >= 0 && c.braking <= 10);
        CHECK(c.maxUpgradeHandling >= 1 && c.maxUpgradeHandling <= 10 && c.maxUpgradeBrake >= 1 && c.maxUpgradeBrake <= 10);
    }
    // A directory that does not exist: the first launch reads nothing and writes nothing.
    Impls::CarSettings settings(std::filesystem::path("/nonexistent-korvan-fuzz"), cars);
    for (const auto& car : settings.GetCars()) {
        CHECK(std::isfinite(car.throttleHelper) && std::isfinite(car.steeringHelper) && std::isfinite(car.brakingHelper));
    }
    std::string file;
    Impls::CarSettings::ToText(settings, file);
    CHECK(Impls::CarSettings::FromText(file, error));
    return 0;
}
