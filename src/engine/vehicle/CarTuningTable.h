#pragma once
#include "engine/vehicle/CarTuning.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Korvan::Engine {

// Car tunings by car template name, read from a JSON file of {"defaults": {...}, "cars": {NAME: {...}}}.
// Keys carry their unit ("mass_kg"); a car names only what differs from the defaults. The game
// names the file and keeps the table.
class CarTuningTable final {
public:
    // A file that cannot be read, is not a JSON object or has no "cars" object is refused with one
    // line, and false; the table keeps what it held. A bad value is logged and keeps its default.
    bool LoadFile(const std::filesystem::path& path);
    bool LoadText(std::string_view json, std::string_view source = "car tuning");

    bool Has(std::string_view name) const;
    // The named car, or the defaults when there is no such car (logged once per name, and not at
    // all once a refused file has said that every car drives with the defaults).
    const CarTuning& Get(std::string_view name) const;
    std::vector<std::string> Names() const;
    const CarTuning& Defaults() const { return defaults_; }

private:
    bool Refuse(std::string_view source, std::string_view why);

    CarTuning defaults_;
    std::map<std::string, CarTuning, std::less<>> cars_;
    bool refused_ = false;                                 // no cars: a refused file said so once
    mutable std::set<std::string, std::less<>> warned_;    // names whose lookup has been logged
};

}
