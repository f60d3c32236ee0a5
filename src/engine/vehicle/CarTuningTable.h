#pragma once
#include "engine/vehicle/CarTuning.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Korvan::Engine {

// Car tunings by car template name, read from a JSON file of {"defaults": {...}, "cars": {NAME: {...}}}.
// Keys carry their unit ("mass_kg"); a car names only what differs from the defaults.
class CarTuningTable final {
public:
    // An unreadable file or a bad value is logged; the table keeps what it could read.
    bool LoadFile(const std::filesystem::path& path);
    bool LoadText(std::string_view json, std::string_view source = "car tuning");

    bool Has(std::string_view name) const;
    // The named car, or the defaults (logged) when there is no such car.
    const CarTuning& Get(std::string_view name) const;
    std::vector<std::string> Names() const;
    const CarTuning& Defaults() const { return defaults_; }

    // assets/CarTuning.json, loaded once.
    static const CarTuningTable& Shared();

private:
    CarTuning defaults_;
    std::map<std::string, CarTuning, std::less<>> cars_;
};

}
