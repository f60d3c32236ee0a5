#pragma once
#include "engine/scene/BehaviourOf.h"

namespace Korvan::GameScene {

// The keys, told once: at the start of the first run, for a few seconds, unless the screen has been
// touched (a phone needs none). Remembered in the preferences, so no later run shows it again.
class KeysHintView final : public Engine::BehaviourOf<KeysHintView> {
public:
    static constexpr const char* KEYS_HINT_SHOWN = "keys_hint_shown";

    float _seconds = 8.0f;  // s of game time it stays: the countdown and the first metres

    static void Fields(auto& field) {
        field(&Self::_seconds);
        field.Shown(&Self::_shownFor, "shownFor");
    }
    void Start() override;
    void Update() override;

private:
    float _shownFor = 0.0f;  // s of game time
};

}
