#pragma once
#include <cstdint>

namespace Korvan::Engine {
class SceneObject;
}

namespace Korvan::Common::Stores::Impls {

// What the player has made of one catalogue car.
struct Car {
    Engine::SceneObject* car = nullptr;  // the car's template (from the catalogue, never from the file)
    std::int32_t id = 0;
    bool unlocked = false;
    std::uint32_t price = 0;
    std::int32_t engineLevel = 0;    // 1..5
    std::int32_t handlingLevel = 0;  // 1..5
    std::int32_t brakeLevel = 0;     // 1..5
    float throttleHelper = 0.0f;     // driving factors, stored as the last upgrade left them
    float steeringHelper = 0.0f;
    float brakingHelper = 0.0f;
};

}
