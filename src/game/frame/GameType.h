#pragma once
#include "common/stores/GameType.h"

#include <cstdint>

namespace Korvan::GameScene::Data {

enum class GameType : std::int32_t {
    OneWay = 0,       // endless, all traffic drives with the player; a crash ends the run
    TwoWay = 1,       // endless, oncoming traffic on part of the lanes; a crash ends the run
    TimeAttack = 2,   // against the clock of SceneData::timeAttack
    BombAttack = 3,   // a bomb gauge drains when slow or on collisions
    Multiplayer = 4,  // duel against the rival car; stays the last
};

// The records keep one high score per type, counted by the common layer that cannot see this enum.
static_assert(static_cast<int>(GameType::Multiplayer) + 1 == Common::Stores::kGameTypeCount,
              "kGameTypeCount counts the game types");

}
