#pragma once
#include <cstdint>

namespace Korvan::GameScene::Data {

// The game types are defined with their values by the game scene (OneWay = 0 ... Multiplayer = 4);
// the records only store them as numbers, and the common layer may not include the game's headers.
enum class GameType : std::int32_t;

}

namespace Korvan::Common::Stores {

inline constexpr int kGameTypeCount = 5;

}
