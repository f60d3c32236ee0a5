#pragma once
#include "engine/scene/BehaviourOf.h"

namespace Korvan::LoadingScene {

// The loading scene's one task: once the localisation is ready it hides the banner, makes sure
// the records exist and loads the target of SceneLoader in the background (the menu on the
// first start).
class SceneChangerView final : public Engine::BehaviourOf<SceneChangerView> {
public:
    static void Fields(auto&) {}
    void Start() override;

private:
    Engine::Routine ChangeScene();
};

}
