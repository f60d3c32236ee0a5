/*
 * Builds, drives and tears down one run of the game scene. Start makes the world and the shared
 * data, fills the data from GameSceneParameters and the scene's own fields, then fills and
 * initialises three system groups in turn, which all work on that one world and that one data
 * object. After that Update and FixedUpdate each hand control to one group, while the init group
 * is done once Start returns. OnDestroy releases the groups first, then the world, then the data,
 * because the groups refer to both. The static worldsGeneration_ counter tells holders of a cached
 * Startup lookup when to look again.
 */
#include "game/frame/Startup.h"

#include "common/services/MobileAdsProxy.h"

#include "engine/core/Log.h"
#include "engine/ecs/Systems.h"
#include "engine/ecs/World.h"
#include "engine/scene/Readout.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/frame/ClearSystem.h"
#include "game/frame/Components.h"
#include "game/frame/GameSceneParameters.h"
#include "game/frame/SceneData.h"
#include "game/frame/WorldOriginSystem.h"
#include "game/player/CameraFollowSystem.h"
#include "game/player/CameraShakeSystem.h"
#include "game/player/PlayerHornSystem.h"
#include "game/player/PlayerInitSystem.h"
#include "game/player/PlayerInputSystem.h"
#include "game/player/PlayerMoveSystem.h"
#include "game/player/StartEngineSystem.h"
#include "game/rival/AICarInitSystem.h"
#include "game/rival/AICarMoveSystem.h"
#include "game/rules/BombAttackSystem.h"
#include "game/rules/ContinueGameSystem.h"
#include "game/rules/GameOverSystem.h"
#include "game/rules/GameplayInfoSystem.h"
#include "game/rules/MultiplayerSystem.h"
#include "game/rules/RunEndBrakeSystem.h"
#include "game/rules/TimeAttackSystem.h"
#include "game/rules/UnbreakableSystem.h"
#include "game/traffic/CollisionCheckSystem.h"
#include "game/traffic/RespawnSystem.h"
#include "game/traffic/RoadPoolSystem.h"
#include "game/traffic/TrafficCarInitSystem.h"
#include "game/traffic/TrafficCarLineChangeSystem.h"
#include "game/traffic/TrafficCarMoveSystem.h"
#include "game/ui/GameOverMenuView.h"
#include "game/ui/GameplayMenuInitSystem.h"
#include "game/ui/GameplayMenuSystem.h"
#include "game/ui/GameplayMenuView.h"
#include "game/ui/PauseMenuView.h"

namespace Korvan::GameScene {

using namespace Components;
using Systems::AICarInitSystem;
using Systems::AICarMoveSystem;
using Systems::BombAttackSystem;
using Systems::CameraFollowSystem;
using Systems::CameraShakeSystem;
using Systems::ClearSystem;
using Systems::ContinueGameSystem;
using Systems::CollisionCheckSystem;
using Systems::GameOverSystem;
using Systems::GameplayInfoSystem;
using Systems::GameplayMenuInitSystem;
using Systems::GameplayMenuSystem;
using Systems::PlayerHornSystem;
using Systems::MultiplayerSystem;
using Systems::PlayerInitSystem;
using Systems::PlayerInputSystem;
using Systems::PlayerMoveSystem;
using Systems::RespawnSystem;
using Systems::RoadPoolSystem;
using Systems::RunEndBrakeSystem;
using Systems::StartEngineSystem;
using Systems::TimeAttackSystem;
using Systems::TrafficCarInitSystem;
using Systems::TrafficCarLineChangeSystem;
using Systems::TrafficCarMoveSystem;
using Systems::UnbreakableSystem;
using Systems::WorldOriginSystem;

// Defined here, where World, Systems and SceneData are complete types: the header only declares
// them, and the unique_ptr members need the full types to delete what they hold.
Startup::Startup() = default;

// A Startup that goes without ever having started must make cached lookups stale too. One that
// runs its full course moves the counter three times, in Start, in OnDestroy and here: from 0 to
// 1, 2 and 3.
Startup::~Startup() { ++worldsGeneration_; }

void Startup::Start() {
    _world = std::make_unique<Engine::World>();
    ++worldsGeneration_;
    _sceneData = std::make_unique<Data::SceneData>();
    // Has to come before the groups' Init calls, which read the shared data: CameraFollowSystem
    // takes its camera from there.
    FillSceneData();

    // No system has run yet, so the view receives a world that does not hold the player's entity.
    if (_gameOverMenuView) {
        _gameOverMenuView->SetWorld(_world.get());
        _gameOverMenuView->Prepare();
    } else {
        Engine::Log::Error("Startup: no game-over screen; a run that ends stays on the road");
    }
    // The pause menu's first opening binds its buttons: done now, not in the middle of a run.
    if (_gameplayMenuView && _gameplayMenuView->_pauseMenu) Engine::Wake(_gameplayMenuView->_pauseMenu->GetSceneObject());

    // Each group is filled and initialised before the next one is made, so the Init of an update
    // or fixed system already finds what the init group spawned. The groups get a bare pointer to
    // the data, so _sceneData has to outlive them.
    _initSystems = std::make_unique<Engine::Systems>(*_world, _sceneData.get());
    AddInitSystems(*_initSystems);
    _initSystems->Init();

    _updateSystems = std::make_unique<Engine::Systems>(*_world, _sceneData.get());
    AddUpdateSystems(*_updateSystems);
    _updateSystems->Init();

    _fixedUpdateSystems = std::make_unique<Engine::Systems>(*_world, _sceneData.get());
    AddFixedUpdateSystems(*_fixedUpdateSystems);
    // This last Init has to precede the reservation below, which is sized from the ids handed out
    // so far: with an IdLimit of 200 it asks for room for 264.
    _fixedUpdateSystems->Init();
    // Every entity of the run exists now but the short-lived ones (collisions, a continue).
    _world->Reserve(_world->IdLimit() + kSpareEntities);

    // The loading scene keeps the proxy; a game scene opened without it (scene tests) has no banner.
    if (Common::MobileAdsProxy::Exists()) {
        Common::MobileAdsProxy::Instance().ShowBanner();
    } else {
        Engine::Log::Info("Startup: no advertising proxy, so no banner");
    }
}

// Runs once per Start, so a change to these fields or to GameSceneParameters during a run does not
// pass through here again.
void Startup::FillSceneData() {
    Data::SceneData& data = *_sceneData;
    data.gameType = GameSceneParameters::gameType;
    data.carSelectedId = GameSceneParameters::carSelectedId;
    // The second car chosen for the scene is the one the rival drives.
    data.aiSelectedId = GameSceneParameters::secondCarSelectedId;
    data.camera = _camera;
    // The marker's position is read once, at the start. Without a marker the error is logged, the
    // data keeps the value it was constructed with, and the start goes on.
    if (_playerSpawnPosition) {
        data.playerSpawnPosition = _playerSpawnPosition->Position();
    } else {
        Engine::Log::Error("Startup: no player spawn marker; the player starts at the origin");
    }
    data.roadPoolSize = _roadPoolSize;
    data.roadPoolItems = _roads;
    data.roadLines = _roadLines;
    data.trafficCars = _trafficCars;
    data.joystickView = _joystickView;
    data.gameplayMenuView = _gameplayMenuView;
    data.gameOverMenuView = _gameOverMenuView;
    data.countDownView = _countDownView;
    if (_aiSpawnPosition) {
        data.aiSpawnPosition = _aiSpawnPosition->Position();
    } else {
        Engine::Log::Error("Startup: no rival spawn marker; the rival starts at the origin");
    }
}

// The schedule. Order matters: a later system sees what earlier ones did in the same pass. A
// commented name is a system still to be written; it goes in at exactly that line.

void Startup::AddInitSystems(Engine::Systems& systems) {
    // This group gets Init and Destroy but no Run, so a system that has to act during the run
    // belongs in one of the two groups below.
    systems.Add<PlayerInitSystem>();
    systems.Add<AICarInitSystem>();  // rival spawn, duel only
    systems.Add<TrafficCarInitSystem>();  // traffic spawn
    systems.Add<GameplayMenuInitSystem>();  // heads-up display wiring
}

// The order here holds for both passes: Init once from Start, then Run once a frame.
void Startup::AddUpdateSystems(Engine::Systems& systems) {
    systems.Add<WorldOriginSystem>();  // first: the rest see the world where it now stands
    systems.Add<RoadPoolSystem>();  // also init: lays the road
    systems.Add<PlayerInputSystem>();
    systems.Add<PlayerHornSystem>();
    // Follows the origin move, so the camera is placed from the car's new position: a car at z
    // 12300 has been moved to 4108, and the camera goes to 4098.
    systems.Add<CameraFollowSystem>();  // also init: makes the camera entity
    systems.Add<CameraShakeSystem>();  // on top of where the follow rule put the camera
    systems.Add<RespawnSystem>();
    systems.Add<GameplayInfoSystem>();
    systems.Add<GameplayMenuSystem>();
    systems.Add<CollisionCheckSystem>();
    systems.Add<TimeAttackSystem>();
    systems.Add<GameOverSystem>();
    systems.Add<BombAttackSystem>();
    systems.Add<MultiplayerSystem>();
    systems.Add<StartEngineSystem>();
    systems.Add<UnbreakableSystem>();
    systems.Add<ContinueGameSystem>();
    // The two clears close the pass. Any earlier, the rules after them would miss the marker; left
    // out, the next pass would meet the same contact or continue again.
    systems.Add<ClearSystem<CollisionComponent>>();
    systems.Add<ClearSystem<ContinueGameComponent>>();
}

// These run per physics step, not per frame. RunEndBrakeSystem stands after both driven-car moves,
// so what it does to a car comes later in the step than their driving.
void Startup::AddFixedUpdateSystems(Engine::Systems& systems) {
    systems.Add<PlayerMoveSystem>();
    systems.Add<AICarMoveSystem>();
    systems.Add<RunEndBrakeSystem>();  // the car that lost the run stops
    systems.Add<TrafficCarMoveSystem>();
    systems.Add<TrafficCarLineChangeSystem>();
}

// The group is null before Start and after OnDestroy, and a frame then does nothing.
void Startup::Update() {
    if (_updateSystems) _updateSystems->Run();
}

void Startup::FixedUpdate() {
    if (_fixedUpdateSystems) _fixedUpdateSystems->Run();
}

// Every group gets its Destroy while all three groups, the world and the data still exist; only
// then is anything freed.
void Startup::OnDestroy() {
    for (auto* group : {&_initSystems, &_updateSystems, &_fixedUpdateSystems}) {
        // Null when the scene ends without Start having run.
        if (*group) (*group)->Destroy();
    }
    _initSystems.reset();
    _updateSystems.reset();
    _fixedUpdateSystems.reset();
    _world.reset();
    // Raised once GetWorld returns null, so a lookup made again from here on sees the ended state.
    ++worldsGeneration_;
    _sceneData.reset();
}

// The world pointer doubles as the started flag, so this reads false with 0 entities both before
// Start and after OnDestroy.
void Startup::Inspect(Engine::Readout& out) const {
    out.Add("started", _world != nullptr);
    out.Add("entities", _world ? _world->AliveCount() : 0);
}

}
