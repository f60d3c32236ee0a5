#include "content/GameSceneContent.h"

#include "content/GameLaunch.h"
#include "content/GameOverContent.h"
#include "content/GameLayers.h"
#include "content/HudContent.h"
#include "content/PlayerContent.h"
#include "content/RoadContent.h"
#include "content/TrafficContent.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraShake.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/bot/Autopilot.h"
#include "game/frame/Startup.h"
#include "game/player/CrashEffects.h"

#include <glm/vec3.hpp>

namespace Korvan::Content {

namespace {
// The road runs along +z from the origin; lanes are centred at x = -3.3, -1.1, 1.1 and 3.3.
// Traffic is placed at the player's spawn height, so its templates are built for that height.
constexpr float kSpawnHeight = 0.1f;  // m, just above the road
constexpr glm::vec3 kPlayerSpawn{1.1f, kSpawnHeight, 50.0f};  // m, second lane from the right, ahead of the origin
constexpr glm::vec3 kRivalSpawn{3.3f, kSpawnHeight, 50.0f};   // m, the outer right lane, beside the player
constexpr glm::vec3 kCameraOffset{0.0f, 3.0f, -10.0f};  // m, where the follow camera sits from the car
constexpr float kCameraPitch = 8.0f;  // degrees down: the road ahead fills the view over the car's roof
// Degrees. As wide as a square screen sees, so a phone held upright still shows the lanes beside
// the car; every landscape screen sees more than this and keeps the camera's own field.
constexpr float kCameraMinWidth = 60.0f;
constexpr int kRoadPoolSize = 10;

// The crash effects' pools, each made once for High's budget. Middle's keeps a software GPU's
// frame: a burning wreck there is about a hundred quads of flame and smoke.
void AddParticles() {
    Engine::ParticleSystem& glow = Engine::CreateObject(GameScene::CrashEffects::kGlow).AddComponent<Engine::ParticleSystem>();
    glow.blend = Engine::BlendMode::Additive;
    glow.budget = {40, 100, 240};
    Engine::ParticleSystem& smoke = Engine::CreateObject(GameScene::CrashEffects::kSmoke).AddComponent<Engine::ParticleSystem>();
    smoke.blend = Engine::BlendMode::Transparent;
    smoke.budget = {80, 200, 480};
}

}

void GameSceneContent::Build(Engine::Scene&) {
    GameLayers::Name();
    Engine::Physics::SetCollisionMatrix(GameLayers::Matrix());
    // First, so that its thumb moves the stick before the joystick view reads it in the same frame.
    if (GameLaunch::autopilot) Engine::CreateObject("Autopilot").AddComponent<GameScene::Bot::Autopilot>();
    Engine::SceneObject& camera = Engine::CreateObject("Camera");
    camera.GetTransform().SetPosition(kPlayerSpawn + kCameraOffset);
    camera.GetTransform().SetLocalEulerAngles({kCameraPitch, 0.0f, 0.0f});
    Engine::Camera& view = camera.AddComponent<Engine::Camera>();
    view.minHorizontalFieldOfView = kCameraMinWidth;
    camera.AddComponent<Engine::CameraShake>();

    Engine::SceneObject& playerSpawn = Engine::CreateObject("PlayerSpawnPosition");
    playerSpawn.GetTransform().SetPosition(kPlayerSpawn);
    Engine::SceneObject& aiSpawn = Engine::CreateObject("AISpawnPosition");
    aiSpawn.GetTransform().SetPosition(kRivalSpawn);

    const PlayerContent::Views playerViews = PlayerContent::BuildViews();

    Engine::SceneObject& root = Engine::CreateObject("Startup");
    GameScene::Startup& startup = root.AddComponent<GameScene::Startup>();
    startup._camera = &view;
    startup._playerSpawnPosition = &playerSpawn.GetTransform();
    startup._aiSpawnPosition = &aiSpawn.GetTransform();
    startup._roadPoolSize = kRoadPoolSize;
    startup._joystickView = playerViews.joystickView;
    startup._countDownView = playerViews.countDownView;
    startup._gameplayMenuView = &HudContent::Build(playerViews.joystickView, playerViews.countDownView);
    startup._gameOverMenuView = GameOverContent::Build();
    RoadContent::Build(startup);
    TrafficContent::Build(startup, kPlayerSpawn.y);
    AddParticles();
}

}
