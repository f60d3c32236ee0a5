/*
 * Fills a table of car tunings from JSON and answers lookups by name. LoadFile passes its text to
 * LoadText, which checks the document's shape, lays "defaults" over defaults_, and then lays each
 * car's keys over a copy of the result. Apply does both layers by matching keys against tables of
 * member pointers. A bad value costs only itself, while a refused document changes no tuning.
 * Refuse and Get share refused_, so a table left without cars logs the refusal and not every
 * lookup after it.
 */
#include "engine/vehicle/CarTuningTable.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace Korvan::Engine {

namespace {

using json = nlohmann::json;

// Ties a JSON key to the float member it sets, so a new float setting needs only a row in kFloats.
// A key missing there is reported as unknown.
struct FloatKey {
    const char* key;
    float CarTuning::*field;
    float min, max;
};

// Each key with its unit and the range a sane car lies in.
const FloatKey kFloats[] = {
    {"mass_kg", &CarTuning::mass, 50.0f, 100000.0f},
    {"wheelRadius_m", &CarTuning::wheelRadius, 0.1f, 2.0f},
    {"wheelTrack_m", &CarTuning::wheelTrack, 0.5f, 4.0f},
    {"frontAxle_m", &CarTuning::frontAxle, -10.0f, 10.0f},
    {"rearAxle_m", &CarTuning::rearAxle, -10.0f, 10.0f},
    {"wheelConnectionHeight_m", &CarTuning::wheelConnectionHeight, 0.0f, 3.0f},
    {"suspensionRestLength_m", &CarTuning::suspensionRestLength, 0.01f, 2.0f},
    {"suspensionTravel_m", &CarTuning::suspensionTravel, 0.01f, 2.0f},
    {"suspensionStiffness_N_per_m_kg", &CarTuning::suspensionStiffness, 1.0f, 1000.0f},
    {"suspensionCompression_Ns_per_m_kg", &CarTuning::suspensionCompression, 0.0f, 100.0f},
    {"suspensionRelaxation_Ns_per_m_kg", &CarTuning::suspensionRelaxation, 0.0f, 100.0f},
    {"suspensionMaxForce_N", &CarTuning::suspensionMaxForce, 100.0f, 1e7f},
    {"tyreFriction", &CarTuning::tyreFriction, 0.1f, 20.0f},
    {"rollInfluence", &CarTuning::rollInfluence, 0.0f, 1.0f},
    {"tiltInertiaScale", &CarTuning::tiltInertiaScale, 1.0f, 100.0f},
    {"tiltDamping_per_s", &CarTuning::tiltDamping, 0.0f, 100.0f},
    {"topSpeed_kmh", &CarTuning::topSpeed, 10.0f, 1000.0f},
    {"maxDriveForce_N", &CarTuning::maxDriveForce, 0.0f, 1e6f},
    {"enginePower_kW", &CarTuning::enginePower, 1.0f, 100000.0f},
    {"dragArea_m2", &CarTuning::dragArea, 0.0f, 20.0f},
    {"rollingResistance_N", &CarTuning::rollingResistance, 0.0f, 1e5f},
    {"boostForce_N", &CarTuning::boostForce, 0.0f, 1e6f},
    {"boostTopSpeedGain_kmh", &CarTuning::boostTopSpeedGain, 0.0f, 500.0f},
    {"shiftTime_s", &CarTuning::shiftTime, 0.0f, 2.0f},
    {"gasCutTime_s", &CarTuning::gasCutTime, 0.0f, 2.0f},
    {"idleRpm", &CarTuning::idleRpm, 100.0f, 20000.0f},
    {"maxRpm", &CarTuning::maxRpm, 200.0f, 30000.0f},
    {"reverseTopSpeed_kmh", &CarTuning::reverseTopSpeed, 1.0f, 200.0f},
    {"brakeForce_N", &CarTuning::brakeForce, 0.0f, 1e6f},
    {"handbrakeForce_N", &CarTuning::handbrakeForce, 0.0f, 1e6f},
    {"maxSteer_deg", &CarTuning::maxSteer, 0.0f, 80.0f},
    {"steerFadeSpeed_m_s", &CarTuning::steerFadeSpeed, 0.1f, 1000.0f},
    {"idleEngineVolume", &CarTuning::idleEngineVolume, 0.0f, 1.0f},
    {"maxEngineVolume", &CarTuning::maxEngineVolume, 0.0f, 1.0f},
    {"damageImpactSpeed_m_s", &CarTuning::damageImpactSpeed, 0.0f, 1000.0f},
    {"damagePerImpactSpeed_per_m_s", &CarTuning::damagePerImpactSpeed, 0.0f, 1.0f},
    {"damagePowerLoss", &CarTuning::damagePowerLoss, 0.0f, 1.0f},
};

struct VectorKey {
    const char* key;
    glm::vec3 CarTuning::*field;
    float min, max;  // each component; a double beyond a float would become infinite
};

// One range serves all three components, so half extents stay positive while the two positions may
// be negative.
const VectorKey kVectors[] = {
    {"bodyHalfExtents_m", &CarTuning::bodyHalfExtents, 0.05f, 50.0f},
    {"bodyCenter_m", &CarTuning::bodyCenter, -50.0f, 50.0f},
    {"centerOfMass_m", &CarTuning::centerOfMass, -50.0f, 50.0f},
};

// Reads the keys present in `object` over `tuning`; a bad value is logged and left as it was.
void Apply(const json& object, CarTuning& tuning, std::string_view where) {
    // Only keys that are present are visited, so whatever the object leaves out keeps the value
    // `tuning` came in with.
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        for (const FloatKey& f : kFloats) {
            if (key != f.key) continue;
            known = true;
            // The type test comes first because get<double>() throws on a value that is not a
            // number. The range is checked as a double, before narrowing to float could turn a
            // huge number into infinity.
            if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < f.min ||
                value.get<double>() > f.max) {
                Log::Error("{}: \"{}\" must be a number from {} to {}; keeping {}", where, key, f.min, f.max,
                           tuning.*f.field);
            } else {
                tuning.*f.field = value.get<float>();
            }
        }
        for (const VectorKey& v : kVectors) {
            if (key != v.key) continue;
            known = true;
            bool good = value.is_array() && value.size() == 3;
            // `good` in the loop condition keeps value[i] from being read unless the value is an
            // array of three, and stops at the first bad component. The vector is then written
            // whole or not at all.
            for (std::size_t i = 0; good && i < 3; ++i) {
                good = value[i].is_number() && std::isfinite(value[i].get<double>()) && value[i].get<double>() >= v.min &&
                       value[i].get<double>() <= v.max;
            }
            if (!good) {
                Log::Error("{}: \"{}\" must be an array of three numbers from {} to {}; keeping the value it had", where,
                           key, v.min, v.max);
            } else {
                tuning.*v.field = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
            }
        }
        if (key == "gears") {
            known = true;
            // Read wide (a whole number from 0 up is unsigned): one beyond an int would wrap into the range.
            const std::uint64_t gears = value.is_number_unsigned() ? value.get<std::uint64_t>() : 0;
            // The 0 above stands for whatever is not an unsigned whole number, so -1, 5.0 and "5"
            // are all turned down here.
            if (gears < 1 || gears > 12) {
                Log::Error("{}: \"gears\" must be a whole number from 1 to 12; keeping {}", where, tuning.gears);
            } else {
                tuning.gears = static_cast<int>(gears);
            }
        }
        if (key == "drive") {
            known = true;
            const std::string text = value.is_string() ? value.get<std::string>() : "";
            if (text == "rear") tuning.drive = CarTuning::Drive::Rear;
            else if (text == "front") tuning.drive = CarTuning::Drive::Front;
            else if (text == "all") tuning.drive = CarTuning::Drive::All;
            else Log::Error("{}: \"drive\" must be \"rear\", \"front\" or \"all\"; keeping the value it had", where);
        }
        // A key that starts with an underscore passes without a warning, so it can hold a note.
        if (!known && !key.empty() && key[0] != '_') Log::Warn("{}: unknown key \"{}\" ignored", where, key);
    }
    // Checked after the loop because it depends on two keys, and a car may give just one. With
    // defaults of 900 and 6800, a car that sets only idleRpm to 7000 ends with maxRpm 8000.
    // CarController::EngineVolume divides by the difference.
    if (tuning.maxRpm <= tuning.idleRpm) {
        Log::Error("{}: maxRpm must lie above idleRpm; using idle + 1000", where);
        tuning.maxRpm = tuning.idleRpm + 1000.0f;
    }
}

}

bool CarTuningTable::LoadFile(const std::filesystem::path& path) {
    std::string text;
    std::string error;
    switch (Files::ReadAll(path, text, error)) {
        case Files::ReadStatus::Ok: return LoadText(text, path.string());
        case Files::ReadStatus::Missing: return Refuse("car tuning " + path.string(), "it is missing");
        case Files::ReadStatus::Refused:
        case Files::ReadStatus::Failed: return Refuse("car tuning " + path.string(), error);
    }
    return false;
}

bool CarTuningTable::LoadText(std::string_view text, std::string_view source) {
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // which the next line refuses.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return Refuse(source, "not a JSON object");
    const auto cars = root.find("cars");
    if (cars == root.end() || !cars->is_object()) return Refuse(source, "it has no \"cars\" object");
    // Set back only once the document has the right shape; from here on, lookups of unknown names
    // are logged again.
    refused_ = false;
    // Must come before the cars, since each one starts as a copy of defaults_. The keys are laid
    // over the defaults already held, so a second load builds on the first, and cars read earlier
    // keep the values they were copied with.
    if (root.contains("defaults")) {
        if (root["defaults"].is_object()) Apply(root["defaults"], defaults_, std::string(source) + " defaults");
        else Log::Error("{}: \"defaults\" is not an object; ignored", source);
    }
    for (const auto& [name, car] : cars->items()) {
        if (!car.is_object()) {
            Log::Error("{}: car \"{}\" is not an object; ignored", source, name);
            continue;
        }
        // A car that gives only "mass_kg" gets every other value from the defaults.
        CarTuning tuning = defaults_;
        tuning.name = name;
        Apply(car, tuning, std::string(source) + " " + name);
        // A car of the same name from an earlier load is replaced in place. Nothing erases entries
        // and map nodes do not move, so references returned by Get stay valid as long as the
        // table, and show the new values.
        cars_[name] = tuning;
    }
    return true;
}

// Always returns false, so a loader can return its result directly. With cars already in the table
// refused_ stays as it was, because a missing name is then still worth logging.
bool CarTuningTable::Refuse(std::string_view source, std::string_view why) {
    // One line for the file; the lookups that follow then say nothing more.
    if (cars_.empty()) refused_ = true;
    Log::Error("{} is refused ({}); {}", source, why,
               cars_.empty() ? "every car drives with the default tuning" : "the cars read before stay");
    return false;
}

bool CarTuningTable::Has(std::string_view name) const { return cars_.find(name) != cars_.end(); }

const CarTuning& CarTuningTable::Get(std::string_view name) const {
    const auto it = cars_.find(name);
    if (it != cars_.end()) return it->second;
    // The order matters: while refused_ is set, names are not put into warned_, so they can still
    // be logged after a later load succeeds. emplace reports true only for a name not seen before.
    if (!refused_ && warned_.emplace(name).second) {
        Log::Error("no car tuning is named \"{}\"; using the default tuning", name);
    }
    return defaults_;
}

// The names come out sorted, as the map keeps them.
std::vector<std::string> CarTuningTable::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, tuning] : cars_) names.push_back(name);
    return names;
}

}
