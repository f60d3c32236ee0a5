#pragma once

namespace Korvan::Engine {
class Scene;
}

namespace Korvan::Content {

// The game scene's objects: the Startup that runs the run, the camera and the spawn markers.
class GameSceneContent final {
public:
    static void Build(Engine::Scene& scene);
};

}
