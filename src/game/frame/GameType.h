#pragma once
#include <cstdint>

namespace Korvan::GameScene::Data {

enum class GameType : std::int32_t {
    OneWay = 0,       // endless, all traffic drives with the player; a crash ends the run
    TwoWay = 1,       // endless, oncoming traffic on part of the lanes; a crash ends the run
    TimeAttack = 2,   // against the clock of SceneData::timeAttack
    BombAttack = 3,   // a bomb gauge drains when slow or on collisions
    Multiplayer = 4,  // duel against the rival car
};

}
