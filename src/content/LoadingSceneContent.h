#pragma once

namespace Korvan::Engine {
class Scene;
}

namespace Korvan::Content {

// The loading scene: the service proxies (the first ones stay for the whole run, later copies
// remove themselves), a "LOADING" label and the SceneChangerView that moves on.
class LoadingSceneContent final {
public:
    static void Build(Engine::Scene& scene);
};

}
