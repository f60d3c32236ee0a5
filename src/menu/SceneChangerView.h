#pragma once
#include "engine/scene/BehaviourOf.h"

namespace Korvan::Engine {
class Text;
}

namespace Korvan::LoadingScene {

// The loading scene's one task: once the localisation is ready it hides the banner, makes sure
// the records exist and loads the target of SceneLoader in the background (the menu on the
// first start).
class SceneChangerView final : public Engine::BehaviourOf<SceneChangerView> {
public:
    static void Fields(auto& field) { field(&Self::_loadingLabel); }
    void Start() override;

    // Shows "loading" in the player's language once the texts are there.
    Engine::Text* _loadingLabel = nullptr;

private:
    Engine::Routine ChangeScene();
};

}
