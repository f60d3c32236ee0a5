#pragma once
#include "game/frame/GameType.h"

#include <vector>

namespace Korvan::GameScene {

// What the menu hands to the next run. Never reset: a restart reuses the last run's values, and
// a game scene loaded first of all gets a one-way run with car 1 for both cars.
struct GameSceneParameters {
    static inline Data::GameType gameType = Data::GameType::OneWay;
    static inline int carSelectedId = 1;        // catalogue id of the player's car
    static inline int secondCarSelectedId = 1;  // catalogue id of the rival's car (duel only)

    // The rival of carId: the car before it in the catalogue's order, or car 1 when carId is the
    // first car or is not in the list at all.
    static int RivalCarId(const std::vector<int>& orderedCarIds, int carId);
};

}
