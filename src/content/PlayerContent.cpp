#include "content/PlayerContent.h"

#include "common/stores/PlayerCars.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/vehicle/CarTuningTable.h"
#include "game/player/CarView.h"
#include "game/player/CountDownView.h"
#include "game/player/JoystickView.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <memory>
#include <string_view>

namespace Korvan::Content {

namespace {

struct Paint {
    std::string_view car;
    glm::vec4 color;  // linear RGBA
    float metallic;
};

// Each catalogue car in a colour of its own, brighter and shinier up the price list.
constexpr std::array<Paint, 8> kPaints{{
    {"CarCompact", {0.80f, 0.42f, 0.08f, 1.0f}, 0.1f},
    {"CarHatch", {0.10f, 0.45f, 0.75f, 1.0f}, 0.2f},
    {"CarSaloon", {0.55f, 0.56f, 0.58f, 1.0f}, 0.5f},
    {"CarCoupe", {0.75f, 0.06f, 0.06f, 1.0f}, 0.4f},
    {"CarMuscle", {0.05f, 0.05f, 0.06f, 1.0f}, 0.6f},
    {"CarRally", {0.95f, 0.85f, 0.10f, 1.0f}, 0.3f},
    {"CarGT", {0.06f, 0.35f, 0.20f, 1.0f}, 0.7f},
    {"CarHyper", {0.90f, 0.90f, 0.92f, 1.0f}, 0.8f},
}};

constexpr Engine::Material kGlass{{0.05f, 0.07f, 0.09f, 1.0f}, 0.0f, 0.95f, false};
constexpr Engine::Material kTyre{{0.03f, 0.03f, 0.03f, 1.0f}, 0.0f, 0.2f, false};
constexpr Engine::Material kHeadlight{{1.0f, 0.97f, 0.85f, 1.0f}, 0.0f, 0.9f, true};
constexpr Engine::Material kTailLight{{0.8f, 0.02f, 0.02f, 1.0f}, 0.0f, 0.9f, true};

constexpr std::array<const char*, 4> kWheelNames{"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
constexpr float kTyreHalfWidth = 0.11f;  // m
constexpr float kLampDepth = 0.02f;      // m, half the lamps' depth
constexpr float kShoulderShare = 0.55f;  // of the body's height below the windows
constexpr float kCabinWidthShare = 0.86f;
constexpr float kCabinLengthShare = 0.52f;
constexpr float kCabinBackShift = 0.12f;  // of the body's half length; cabins sit a little back

Engine::Material PaintOf(std::string_view car) {
    for (const Paint& paint : kPaints) {
        if (paint.car == car) return {paint.color, paint.metallic, 0.7f, false};
    }
    return {{0.5f, 0.5f, 0.5f, 1.0f}, 0.3f, 0.6f, false};
}

void AddPart(Engine::SceneObject& parent, const char* name, const Engine::MeshBuilder& shape,
             const Engine::Material& material) {
    Engine::SceneObject& part = Engine::CreateObject(name, &parent.GetTransform());
    part.AddComponent<Engine::MeshRenderer>(shape.Build(), material);
}

Engine::SceneObject* FindChild(Engine::SceneObject& root, std::string_view name) {
    for (Engine::Transform* child : root.GetTransform().Children()) {
        if (child->GetSceneObject().Name() == name) return &child->GetSceneObject();
    }
    return nullptr;
}

// Three slabs turned 60 degrees apart about the axle: round enough to roll, every corner within
// 4 % of the radius.
std::shared_ptr<const Engine::Mesh> TyreMesh(float radius) {
    Engine::MeshBuilder tyre;
    const glm::vec3 slab{kTyreHalfWidth, radius * 0.9f, radius * 0.52f};
    for (float degrees : {0.0f, 60.0f, 120.0f}) {
        tyre.AddBox(slab, glm::vec3(0.0f), glm::angleAxis(glm::radians(degrees), glm::vec3(1.0f, 0.0f, 0.0f)));
    }
    return tyre.Build();
}

// Shell, cabin and lamps under the body object, which sits at the centre of the collision box;
// one renderer per material.
void BuildBody(Engine::SceneObject& body, const Engine::CarTuning& tuning, const Engine::Material& paint) {
    const glm::vec3 half = tuning.bodyHalfExtents;
    const float bottom = -half.y;
    const float shoulder = bottom + 2.0f * half.y * kShoulderShare;
    const float top = half.y;

    // A little short of the box's ends, so that the lamps stand proud of the paint.
    const glm::vec3 lowerHalf{half.x, (shoulder - bottom) * 0.5f, half.z - kLampDepth};
    AddPart(body, "Shell", Engine::MeshBuilder().AddBox(lowerHalf, {0.0f, bottom + lowerHalf.y, 0.0f}), paint);

    const glm::vec3 cabinHalf{half.x * kCabinWidthShare, (top - shoulder) * 0.5f, half.z * kCabinLengthShare};
    const glm::vec3 cabinCentre{0.0f, shoulder + cabinHalf.y, -half.z * kCabinBackShift};
    AddPart(body, "Cabin", Engine::MeshBuilder().AddBox(cabinHalf, cabinCentre), kGlass);

    const glm::vec3 lampHalf{0.16f, 0.06f, kLampDepth};
    const float lampY = shoulder - 0.12f;
    const float lampX = half.x - 0.22f;
    const float lampZ = half.z - lampHalf.z;  // flush with the nose and the tail
    AddPart(body, "Headlights",
            Engine::MeshBuilder().AddBox(lampHalf, {-lampX, lampY, lampZ}).AddBox(lampHalf, {lampX, lampY, lampZ}),
            kHeadlight);
    AddPart(body, "TailLights",
            Engine::MeshBuilder().AddBox(lampHalf, {-lampX, lampY, -lampZ}).AddBox(lampHalf, {lampX, lampY, -lampZ}),
            kTailLight);
}

}

PlayerContent::Views PlayerContent::BuildViews() {
    Engine::SceneObject& joystick = Engine::CreateObject("JoystickView");
    joystick.AddComponent<Engine::OnScreenJoystick>();
    GameScene::JoystickView& joystickView = joystick.AddComponent<GameScene::JoystickView>();

    Engine::SceneObject& countDown = Engine::CreateObject("CountDownView");
    GameScene::CountDownView& countDownView = countDown.AddComponent<GameScene::CountDownView>();
    return {&joystickView, &countDownView};
}

void PlayerContent::AddCarBodies(const Common::Stores::PlayerCars& playerCars) {
    const Engine::CarTuningTable& tunings = Engine::CarTuningTable::Shared();
    for (const auto& car : playerCars.cars) {
        Engine::SceneObject* root = Engine::Templates::Find(car.carName);
        if (!root || root->GetComponent<GameScene::CarView>()) continue;
        const Engine::CarTuning& tuning = tunings.Get(car.carName);
        // The car's builder made the body at the centre of the collision box and the wheels that
        // its controller turns; a template without them gets a body of its own.
        Engine::SceneObject* body = FindChild(*root, "Body");
        if (!body) {
            body = &Engine::CreateObject("Body", &root->GetTransform());
            body->GetTransform().SetLocalPosition(tuning.bodyCenter);
        }
        BuildBody(*body, tuning, PaintOf(car.carName));
        const std::shared_ptr<const Engine::Mesh> tyre = TyreMesh(tuning.wheelRadius);
        for (const char* wheel : kWheelNames) {
            if (Engine::SceneObject* found = FindChild(*root, wheel)) found->AddComponent<Engine::MeshRenderer>(tyre, kTyre);
        }
        root->AddComponent<GameScene::CarView>().car = body;
    }
}

}
