#pragma once

namespace Korvan::Engine {
class SceneManager;
}

namespace Korvan::Content {

// Registers every scene of the game by its SceneIndexes number and name.
void RegisterScenes(Engine::SceneManager& scenes);

}
