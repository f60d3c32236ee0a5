#pragma once
#include "engine/scene/BehaviourOf.h"

namespace Korvan {

// Pays, when the menu scene starts, the daily item and the wheel segment a run counted but did
// not live to pay (the process was killed mid-reveal).
class PendingPrizes final : public Engine::BehaviourOf<PendingPrizes> {
public:
    static void Fields(auto&) {}
    void Awake() override;
};

}
