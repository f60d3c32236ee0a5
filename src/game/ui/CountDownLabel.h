#pragma once
#include "engine/scene/BehaviourOf.h"

#include <string>

namespace Korvan::Engine {
class Text;
}

namespace Korvan::GameScene {
class CountDownView;
}

namespace Korvan::GameScene {

// Shows the start countdown's digit in big type on the heads-up display, then the word that sends
// the player off for a moment, and goes.
class CountDownLabel final : public Engine::BehaviourOf<CountDownLabel> {
public:
    static constexpr float kGoSeconds = 0.6f;  // s of game time the word stays

    void Update() override;
    static void Fields(auto& field) {
        field(&Self::countDown);
        field(&Self::text);
        field(&Self::go);
    }

    const GameScene::CountDownView* countDown = nullptr;
    Engine::Text* text = nullptr;
    std::string go;  // in the player's language; none skips straight to hiding

private:
    float goShown_ = 0.0f;  // s the word has been up
};

}
