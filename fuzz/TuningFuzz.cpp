// libFuzzer target: the car tuning table. Whatever the bytes, a table is refused or reads cars whose
// values stay inside the ranges the loader keeps (a bad value keeps the default), so a car built from
// it is a car.
#include "engine/core/Log.h"
#include "engine/vehicle/CarTuningTable.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

using Korvan::Engine::CarTuning;
using Korvan::Engine::CarTuningTable;

#define CHECK(condition) \
    if (!(condition)) std::abort()

namespace {

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void CheckCar(const CarTuning& t) {
    CHECK(t.mass >= 50.0f && t.mass <= 100000.0f);
    CHECK(t.wheelRadius >= 0.1f && t.wheelRadius <= 2.0f);
    CHECK(t.tyreFriction >= 0.1f && t.tyreFriction <= 20.0f);
    CHECK(t.topSpeed >= 10.0f && t.topSpeed <= 1000.0f);
    CHECK(t.gears >= 1 && t.gears <= 12);
    CHECK(t.maxRpm > t.idleRpm);
    CHECK(Finite(t.bodyHalfExtents) && t.bodyHalfExtents.x > 0 && t.bodyHalfExtents.y > 0 && t.bodyHalfExtents.z > 0);
    CHECK(Finite(t.bodyCenter) && Finite(t.centerOfMass));
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Korvan::Engine::Log::SetLevel(Korvan::Engine::Log::Level::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CarTuningTable table;
    const bool loaded = table.LoadText(text);
    if (!loaded) CHECK(table.Names().empty());
    CheckCar(table.Defaults());
    for (const auto& name : table.Names()) {
        CHECK(table.Has(name));
        CheckCar(table.Get(name));
    }
    CheckCar(table.Get("no such car"));
    return 0;
}
