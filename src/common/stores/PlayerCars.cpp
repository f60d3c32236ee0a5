/*
 * Reads the car catalogue from JSON and accepts it whole or not at all. Load turns the file into
 * text and hands it to Parse, which wraps ParseCars so that a refusal leaves no half-read cars
 * behind. ParseCars walks the array, lets ParseCar check each entry alone, and then checks ids and
 * template names across the entries. The first fault stops the reading, and its message travels up
 * through error, with Load putting the file's path in front.
 */
#include "common/stores/PlayerCars.h"

#include "common/stores/JsonFieldReader.h"
#include "engine/core/Files.h"
#include "engine/core/Paths.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <set>

namespace Korvan::Common::Stores {

using json = RecordJson;

namespace {

// One checked float of the upgrade configuration: its JSON key, the member it lands in and the
// limits it must keep. The pointer to member lets one loop read and check the whole table.
struct Bounds {
    const char* key;
    float MenuScene::CarUpgradeValues::*field;
    float lo;
    float hi;
};

// Both limits are allowed values: a speed of 160 or 600 passes, 159.5 is refused. A row added here
// makes its key mandatory in each car.
constexpr Bounds kConfigurationBounds[] = {
    {"speed", &MenuScene::CarUpgradeValues::speed, 160.0f, 600.0f},
    {"handling", &MenuScene::CarUpgradeValues::handling, 0.0f, 10.0f},
    {"braking", &MenuScene::CarUpgradeValues::braking, 0.0f, 10.0f},
    {"maxUpgradeSpeed", &MenuScene::CarUpgradeValues::maxUpgradeSpeed, 200.0f, 600.0f},
    {"maxUpgradeHandling", &MenuScene::CarUpgradeValues::maxUpgradeHandling, 1.0f, 10.0f},
    {"maxUpgradeBrake", &MenuScene::CarUpgradeValues::maxUpgradeBrake, 1.0f, 10.0f},
};

// Stops at the first absent key, in the order given, so the message names that key before any
// typed read is tried.
bool RequireKeys(const json& object, std::initializer_list<const char*> keys, JsonFieldReader& reader) {
    for (const char* key : keys) {
        if (!object.contains(key)) return reader.Fail(fmt::format("\"{}\" is missing", key));
    }
    return true;
}

// Fills car field by field and may leave it partly filled on failure; the caller discards it then.
bool ParseCar(const json& item, std::size_t index, PlayerCars::PlayerCar& car, std::string& error) {
    JsonFieldReader fields(item, fmt::format("cars[{}]", index), error);
    if (!item.is_object()) return fields.Fail("not an object");
    if (!RequireKeys(item, {"car", "id", "unlock", "price", "upgradeConfiguration"}, fields)) return false;
    if (!fields.String("car", car.carName) || !fields.Int32("id", car.id) || !fields.Bool("unlock", car.unlock) ||
        !fields.UInt32("price", car.price)) {
        return false;
    }
    if (car.carName.empty()) return fields.Fail("\"car\" names no template");

    // A const lookup cannot add a missing key, so this relies on RequireKeys having passed above.
    const json& config = item["upgradeConfiguration"];
    // The id has been read by now, so messages from here on can name the car by index and id, such
    // as "cars[2] (id 7).upgradeConfiguration".
    JsonFieldReader values(config, fmt::format("cars[{}] (id {}).upgradeConfiguration", index, car.id), error);
    if (!config.is_object()) return values.Fail("not an object");
    for (const auto& bound : kConfigurationBounds) {
        if (!config.contains(bound.key)) return values.Fail(fmt::format("\"{}\" is missing", bound.key));
        // Binds to the member this row points at, so the read below stores straight into the car.
        float& value = car.upgradeConfiguration.*bound.field;
        if (!values.Float(bound.key, value)) return false;
        if (value < bound.lo || value > bound.hi) {
            return values.Fail(fmt::format("\"{}\" is {}, outside {}..{}", bound.key, value, bound.lo, bound.hi));
        }
    }
    return true;
}

}

std::filesystem::path PlayerCars::AssetPath() {
    return Engine::Paths::AssetsDir() / (std::string(kAssetName) + ".json");
}

bool PlayerCars::Parse(std::string_view text, PlayerCars& out, std::string& error) {
    // Cleared first as well, so cars from an earlier parse never mix with the new ones.
    out.cars.clear();
    if (ParseCars(text, out, error)) return true;
    out.cars.clear();
    return false;
}

bool PlayerCars::ParseCars(std::string_view text, PlayerCars& out, std::string& error) {
    json root;
    if (!JsonFieldReader::ParseObject(text, root, error)) return false;
    JsonFieldReader fields(root, {}, error);
    const json* cars = fields.Array("cars");
    // A message already set is kept; only without one does the general "has no cars" below apply.
    if (!error.empty()) return false;
    if (!cars || cars->empty()) return fields.Fail("has no cars");

    std::set<std::int32_t> ids;
    std::set<std::string> names;
    // Sized once up front, so entry i of the array becomes car i and catalogue order is kept.
    out.cars.resize(cars->size());
    for (std::size_t i = 0; i < cars->size(); ++i) {
        auto& car = out.cars[i];
        if (!ParseCar((*cars)[i], i, car, error)) return false;
        // insert reports false in second when the id is already there: for ids 1, 2, 1 the fault
        // is reported at cars[2], the later of the pair.
        if (!ids.insert(car.id).second) return fields.Fail(fmt::format("cars[{}]: the id {} is taken twice", i, car.id));
        if (!names.insert(car.carName).second) {
            return fields.Fail(fmt::format("cars[{}]: the template \"{}\" is used twice", i, car.carName));
        }
    }
    return true;
}

bool PlayerCars::Load(const std::filesystem::path& file, PlayerCars& out, std::string& error) {
    out.cars.clear();
    std::string text;
    std::string reason;
    switch (Engine::Files::ReadAll(file, text, reason)) {
        case Engine::Files::ReadStatus::Missing:
            error = fmt::format("the car catalogue {} is missing", file.string());
            return false;
        case Engine::Files::ReadStatus::Refused:
        case Engine::Files::ReadStatus::Failed:
            error = fmt::format("the car catalogue cannot be read: {}", reason);
            return false;
        case Engine::Files::ReadStatus::Ok: break;
    }
    if (!Parse(text, out, reason)) {
        error = fmt::format("the car catalogue {} is refused: {}", file.string(), reason);
        return false;
    }
    return true;
}

}
