#pragma once
#include "engine/scene/BehaviourOf.h"

namespace Korvan::Engine {
class Text;
}

namespace Korvan::GameScene {
class CountDownView;
}

namespace Korvan::GameScene {

// Shows the start countdown's digit in big type on the heads-up display, and goes when the
// countdown does.
class CountDownLabel final : public Engine::BehaviourOf<CountDownLabel> {
public:
    void Update() override;
    static void Fields(auto& field) {
        field(&Self::countDown);
        field(&Self::text);
    }

    const GameScene::CountDownView* countDown = nullptr;
    Engine::Text* text = nullptr;
};

}
