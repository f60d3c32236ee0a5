#pragma once
#include "engine/scene/BehaviourOf.h"

namespace Korvan {

// Marks the rate prompt's content; it has nothing of its own.
class RateGameMenu final : public Engine::BehaviourOf<RateGameMenu> {
public:
    static void Fields(auto&) {}
};

}
