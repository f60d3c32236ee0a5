#pragma once
#include <cstdint>

namespace Korvan::Common {

// The scenes' build numbers; scenes are loaded by these.
enum class SceneIndexes : std::int32_t {
    Loading = 0,
    Menu = 1,
    Game = 2,
};

}
