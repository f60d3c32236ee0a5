#pragma once
#include "game/frame/GameType.h"

#include <glm/vec3.hpp>

#include <vector>

namespace Korvan::Engine {
class Camera;
class SceneObject;
}

namespace Korvan::GameScene {
class CountDownView;
class GameOverMenuView;
class GameplayMenuView;
class JoystickView;
class RoadLineView;
}

namespace Korvan::GameScene::Data {

// The set-up of one run, shared by every system group of the game scene. Filled by Startup before
// any group exists; no system writes to it. The pointers are the scene's objects, not owned.
class SceneData {
public:
    GameType gameType = GameType::OneWay;
    float timeAttack = 100.0f;  // s, length of a timed run and of the duel
    Engine::Camera* camera = nullptr;
    int carSelectedId = 0;
    int aiSelectedId = 0;
    glm::vec3 playerSpawnPosition{0.0f};  // copied when the scene starts; moving the marker later does nothing
    glm::vec3 aiSpawnPosition{0.0f};
    int roadPoolSize = 0;                              // how many times the road templates are laid
    std::vector<Engine::SceneObject*> roadPoolItems;   // road-piece templates
    std::vector<RoadLineView*> roadLines;              // the lanes, by increasing x
    std::vector<Engine::SceneObject*> trafficCars;     // traffic car templates
    JoystickView* joystickView = nullptr;
    GameplayMenuView* gameplayMenuView = nullptr;
    GameOverMenuView* gameOverMenuView = nullptr;
    CountDownView* countDownView = nullptr;
};

}
