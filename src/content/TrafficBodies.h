#pragma once
#include "content/VehicleParts.h"

#include <glm/vec3.hpp>

#include <array>
#include <vector>

namespace Korvan::Content {

// The traffic's body shapes: cars (hatchback, saloon, estate), vans, pick-ups, lorries and buses,
// each built into one mesh per material about the vehicle's origin. TrafficContent assembles them
// with a body, colliders and wheels into templates.
class TrafficBodies final {
public:
    enum class Kind { Hatchback, Saloon, Estate, Van, PickUp, Lorry, Bus };

    struct Model {
        const char* name;
        Kind kind;
        float length, width, height;  // m
        float mass;                   // kg
        float wheelRadius;            // m
    };

    static constexpr std::array<Model, 7> kModels{{
        {"Hatchback", Kind::Hatchback, 3.95f, 1.70f, 1.45f, 1150.0f, 0.30f},
        {"Saloon", Kind::Saloon, 4.70f, 1.78f, 1.42f, 1450.0f, 0.32f},
        {"Estate", Kind::Estate, 4.80f, 1.78f, 1.50f, 1550.0f, 0.32f},
        {"Van", Kind::Van, 5.20f, 1.80f, 2.25f, 2300.0f, 0.34f},
        {"PickUp", Kind::PickUp, 5.30f, 1.80f, 1.80f, 2100.0f, 0.38f},
        {"Lorry", Kind::Lorry, 8.60f, 1.80f, 3.20f, 7500.0f, 0.48f},
        {"Bus", Kind::Bus, 11.00f, 1.80f, 3.05f, 11000.0f, 0.50f},
    }};

    static constexpr float kBumper = 0.05f;     // m that bumpers and lamps stand out at each end
    static constexpr float kTyreWidth = 0.24f;  // m

    struct WheelPlace {
        glm::vec3 center;
        float side;  // -1 left, +1 right: the rim faces that way
    };

    // The parts of one vehicle, grouped by material so that each group is one renderer; the
    // wheels are places for objects of their own, so that they can turn.
    struct Parts : VehicleParts {
        float ground = 0.0f;  // m, the road's height in the car's frame
        std::vector<WheelPlace> wheels;
    };

    static const Model& ModelOf(Kind kind);
    // Shapes model m into parts, its wheels on parts.ground.
    static void Build(Parts& parts, const Model& m);
};

}
