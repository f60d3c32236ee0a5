#pragma once
#include "engine/ecs/Pool.h"
#include "engine/scene/BehaviourOf.h"
#include "game/frame/components/CountDownComponent.h"
#include "game/frame/components/StartEngineComponent.h"

namespace Korvan::GameScene {

// The start countdown on screen: "3", "2", "1", a second each of game time, then CountDownEnd
// releases the run. The player spawn sets the pools and the entity.
class CountDownView final : public Engine::BehaviourOf<CountDownView> {
public:
    static constexpr float kSeconds = 3.0f;  // s of game time the display lasts

    void Update() override;
    // The end of the display: takes the countdown marker off the player, posts the engine-start
    // marker and hides the display. Called once, by the display itself.
    void CountDownEnd();
    // What the display shows now: "3", "2" or "1".
    const char* Text() const;
    float SecondsLeft() const;
    static void Fields(auto& field) {
        field(&Self::countDownPool);
        field(&Self::startEnginePool);
        field(&Self::playerEntity);
        field.Shown(&Self::_ended, "ended");
    }
    void Inspect(Engine::Readout& out) const override;

    Engine::Pool<Components::CountDownComponent>* countDownPool = nullptr;
    Engine::Pool<Components::StartEngineComponent>* startEnginePool = nullptr;
    int playerEntity = 0;

private:
    double _elapsed = 0.0;  // s of game time since the display began
    int _beeps = 0;  // digits announced so far
    bool _ended = false;
};

}
