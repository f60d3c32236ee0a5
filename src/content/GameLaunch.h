#pragma once
#include "game/frame/GameType.h"

#include <string>
#include <string_view>
#include <vector>

namespace Korvan::Content {

// What the command line asks of the game scene: which run to start, with which car, and whether
// the bot drives.
class GameLaunch final {
public:
    // The names --mode takes, in game-type order: "one-way" ... "duel".
    static const std::vector<std::string>& ModeNames();
    static bool ParseMode(std::string_view name, GameScene::Data::GameType& out);
    static const char* ModeName(GameScene::Data::GameType type);

    // Writes the next run into GameSceneParameters as the menu would: the type, the car (carId, or
    // the stored selected car when carId is 0) and its rival by the rival rule. An id that names no
    // catalogue car is refused: false and one line in error. Needs the car templates built.
    static bool Apply(GameScene::Data::GameType type, int carId, std::string& error);

    // The game scene gets the autopilot in every build while this is set.
    static inline bool autopilot = false;
};

}
