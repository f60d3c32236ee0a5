#pragma once

namespace Korvan::Engine {
class World;
}

namespace Korvan::GameScene {
class Startup;
}

namespace Korvan::Console {

// Finds the running run from outside the game scene's systems: the console, the run summary.
class GameSceneProbe final {
public:
    // The live Startup of the active scene whose world exists, or nullptr.
    static GameScene::Startup* FindStartup();
    // The running world, or nullptr.
    static Engine::World* FindWorld();
    // The player's and the rival's entities, or -1.
    static int PlayerEntity(Engine::World& world);
    static int RivalEntity(Engine::World& world);
};

}
