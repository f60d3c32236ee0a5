#pragma once
#include "engine/scene/BehaviourOf.h"

#include <memory>
#include <vector>

namespace Korvan::Engine {
class Camera;
class SceneObject;
class Systems;
class Transform;
class World;
}

namespace Korvan::GameScene {

class CountDownView;
class GameOverMenuView;
class GameplayMenuView;
class JoystickView;
class RoadLineView;

namespace Data {
class SceneData;
}

// The game scene's one owner of the ECS world. When the scene starts it builds the world, the
// shared scene data and the three system groups; every frame it runs the update group and every
// physics step the fixed group; when the scene ends it destroys the groups, then the world.
class Startup final : public Engine::BehaviourOf<Startup> {
public:
    Startup();
    // A copy carries the scene content only; its world and groups are built when it starts.
    ~Startup() override;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    // A copy takes the scene's content; its world and systems are made when it starts.
    static void Fields(auto& field) {
        field(&Self::_camera);
        field(&Self::_playerSpawnPosition);
        field(&Self::_aiSpawnPosition);
        field(&Self::_roadPoolSize);
        field(&Self::_roads);
        field(&Self::_roadLines);
        field(&Self::_trafficCars);
        field(&Self::_joystickView);
        field(&Self::_gameplayMenuView);
        field(&Self::_gameOverMenuView);
        field(&Self::_countDownView);
    }
    void Inspect(Engine::Readout& out) const override;

    // The running run's world and data; nullptr before the scene starts and after it ends.
    Engine::World* GetWorld() const { return _world.get(); }
    const Data::SceneData* GetSceneData() const { return _sceneData.get(); }
    Engine::Systems* InitSystems() const { return _initSystems.get(); }
    Engine::Systems* UpdateSystems() const { return _updateSystems.get(); }
    Engine::Systems* FixedUpdateSystems() const { return _fixedUpdateSystems.get(); }
    // Changes whenever any Startup's world is made or ended, or a Startup goes: a lookup of the
    // running Startup stays good while this stays the same.
    static int WorldsGeneration() { return worldsGeneration_; }

    // Scene content, set by the scene's build before the scene starts.
    Engine::Camera* _camera = nullptr;
    Engine::Transform* _playerSpawnPosition = nullptr;
    Engine::Transform* _aiSpawnPosition = nullptr;
    int _roadPoolSize = 10;
    std::vector<Engine::SceneObject*> _roads;  // templates
    std::vector<RoadLineView*> _roadLines;
    std::vector<Engine::SceneObject*> _trafficCars;  // templates
    JoystickView* _joystickView = nullptr;
    GameplayMenuView* _gameplayMenuView = nullptr;
    GameOverMenuView* _gameOverMenuView = nullptr;
    CountDownView* _countDownView = nullptr;

private:
    // Room for entities made during a run beyond those its start made.
    static constexpr int kSpareEntities = 64;
    void FillSceneData();
    void AddInitSystems(Engine::Systems& systems);
    void AddUpdateSystems(Engine::Systems& systems);
    void AddFixedUpdateSystems(Engine::Systems& systems);

    std::unique_ptr<Engine::World> _world;
    std::unique_ptr<Engine::Systems> _initSystems;
    std::unique_ptr<Engine::Systems> _updateSystems;
    std::unique_ptr<Engine::Systems> _fixedUpdateSystems;
    std::unique_ptr<Data::SceneData> _sceneData;
    static inline int worldsGeneration_ = 0;
};

}
