#pragma once
#include <string_view>

namespace Korvan::Common {

// The captions of the game scene and the loading scene, from the "Game Texts" table in the player's
// language.
struct GameTexts {
    static constexpr const char* kTable = "Game Texts";
    static std::string_view Get(std::string_view key);
};

}
