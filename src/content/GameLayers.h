#pragma once
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/LayerMask.h"

namespace Korvan::Content {

// The physics layers of the game scene and which of them collide.
class GameLayers final {
public:
    static constexpr int Road = 8;      // asphalt and shoulders
    static constexpr int Rails = 9;     // guard rails
    static constexpr int Traffic = 10;  // traffic cars
    static constexpr int Player = 11;   // the player's car
    static constexpr int Rival = 12;    // the rival's car in the duel
    static constexpr int Display = 30;  // display copies of cars on panels, away from the game's view

    // Gives the layers their names (idempotent).
    static void Name();
    // Cars hit the road, the rails and each other; the fixed road and rails never test each other.
    static Engine::CollisionMatrix Matrix();
    // What a traffic car's view counts as a crash: the driven cars.
    static Engine::LayerMask TrafficCrashMask() { return Engine::LayerMask::Of(Player) | Engine::LayerMask::Of(Rival); }
    // What a driven car's collision checker counts: traffic, and in the duel the other driven car.
    // Both driven layers are in it: a car never touches itself and the other exists only in the
    // duel, so one mask on the shared car templates serves every run.
    static Engine::LayerMask CheckerMask() { return Engine::LayerMask::Of(Traffic) | TrafficCrashMask(); }
};

}
