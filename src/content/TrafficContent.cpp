/*
 * Turns a fixed fleet table into reusable car templates and hands startup the list of them. Each
 * row is first looked up by its template name. Only when nothing is found does the code make a
 * root with body, collider and driving components, shape the vehicle's meshes, and hang a child
 * under the root for each material in use and each wheel. Wheel meshes are cached by model and
 * side for the length of one build. The name is the only link between a row and its stored
 * template, so the row's index, paint and model all take part in the lookup.
 */
#include "content/TrafficContent.h"

#include "content/GameLayers.h"
#include "content/TrafficBodies.h"
#include "engine/physics/BodySettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "game/frame/Startup.h"
#include "game/traffic/TrafficCarView.h"
#include "game/traffic/TrafficWheels.h"
#include "game/traffic/TwoWayCruise.h"

#include <fmt/format.h>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <memory>
#include <string>

namespace Korvan::Content {

namespace {

using Kind = TrafficBodies::Kind;
using Model = TrafficBodies::Model;
using Parts = TrafficBodies::Parts;
constexpr const auto& kModels = TrafficBodies::kModels;

struct Paint {
    const char* name;
    glm::vec4 color;  // linear RGBA
    float metallic;
};

// Fleet rows pick a paint by its position here, so inserting or reordering entries repaints
// existing vehicles; append new ones at the end. The names also become part of the template names.
constexpr std::array<Paint, 14> kPaints{{
    {"Red", {0.62f, 0.05f, 0.04f, 1.0f}, 0.4f},       {"Blue", {0.06f, 0.18f, 0.52f, 1.0f}, 0.4f},
    {"White", {0.82f, 0.82f, 0.80f, 1.0f}, 0.1f},     {"Silver", {0.55f, 0.56f, 0.58f, 1.0f}, 0.8f},
    {"Green", {0.06f, 0.26f, 0.12f, 1.0f}, 0.3f},     {"Black", {0.03f, 0.03f, 0.035f, 1.0f}, 0.5f},
    {"Yellow", {0.85f, 0.66f, 0.06f, 1.0f}, 0.2f},    {"Grey", {0.26f, 0.27f, 0.28f, 1.0f}, 0.5f},
    {"Teal", {0.05f, 0.38f, 0.40f, 1.0f}, 0.5f},      {"Burgundy", {0.30f, 0.03f, 0.07f, 1.0f}, 0.5f},
    {"Orange", {0.85f, 0.32f, 0.04f, 1.0f}, 0.2f},    {"Navy", {0.03f, 0.06f, 0.20f, 1.0f}, 0.5f},
    {"Beige", {0.62f, 0.55f, 0.42f, 1.0f}, 0.2f},     {"Sky", {0.35f, 0.58f, 0.80f, 1.0f}, 0.3f},
}};

struct Vehicle {
    Kind kind;
    int paint;   // index into kPaints
    int second;  // a lorry's box, a bus's stripe
};

// Cars are the common sight; vans, pick-ups, lorries and buses break the rhythm.
constexpr std::array<Vehicle, TrafficContent::kTemplateCount> kFleet{{
    {Kind::Saloon, 0, 0},     {Kind::Hatchback, 1, 0},  {Kind::Van, 2, 0},        {Kind::Estate, 3, 0},
    {Kind::PickUp, 4, 0},     {Kind::Lorry, 1, 2},      {Kind::Saloon, 5, 0},     {Kind::Hatchback, 6, 0},
    {Kind::Bus, 10, 2},       {Kind::Estate, 11, 0},    {Kind::Saloon, 7, 0},     {Kind::Van, 0, 0},
    {Kind::Hatchback, 4, 0},  {Kind::PickUp, 2, 0},     {Kind::Lorry, 0, 7},      {Kind::Saloon, 2, 0},
    {Kind::Estate, 9, 0},     {Kind::Hatchback, 3, 0},  {Kind::Van, 1, 0},        {Kind::Saloon, 8, 0},
    {Kind::Bus, 4, 2},        {Kind::PickUp, 10, 0},    {Kind::Hatchback, 5, 0},  {Kind::Estate, 12, 0},
}};

// The traffic colours its glass and trim in the material: its meshes are white.
constexpr Engine::Material kGlass{{0.04f, 0.06f, 0.08f, 1.0f}, 0.0f, 0.95f, false};
constexpr Engine::Material kTrim{{0.08f, 0.08f, 0.09f, 1.0f}, 0.2f, 0.4f, false};
constexpr glm::vec4 kRimColor{0.55f, 0.56f, 0.58f, 1.0f};

constexpr float kColliderClearance = 0.3f;  // m: the collision box stays clear of the asphalt

// The index wraps round the table, so 14 would give Red again; the rows of kFleet stay below that.
Engine::Material PaintMaterial(int index) {
    const Paint& paint = kPaints[static_cast<std::size_t>(index) % kPaints.size()];
    return {paint.color, paint.metallic, 0.7f, false};
}

// One wheel mesh per model and side, about its own centre, shared by every car of the model (so
// that they draw in one call).
using WheelMeshes = std::array<std::array<std::shared_ptr<const Engine::Mesh>, 2>, kModels.size()>;

// Makes the mesh on first request and returns a reference into the cache. Left wheels (side -1)
// use slot 0 and right ones slot 1, since the rim must face outward on both sides. The kind serves
// directly as the row number, so the Kind enumerators and kModels have to keep the same order.
const std::shared_ptr<const Engine::Mesh>& WheelMesh(WheelMeshes& meshes, Kind kind, float side) {
    auto& mesh = meshes[static_cast<std::size_t>(kind)][side < 0.0f ? 0 : 1];
    if (!mesh) {
        mesh = VehicleParts::Wheel(TrafficBodies::ModelOf(kind).wheelRadius, TrafficBodies::kTyreWidth, kRimColor, side, 20);
    }
    return mesh;
}

void AddWheelObjects(Engine::SceneObject& root, const Parts& parts, const Model& m, WheelMeshes& meshes) {
    auto& rolling = root.AddComponent<GameScene::TrafficWheels>();
    rolling.radius = m.wheelRadius;
    for (const TrafficBodies::WheelPlace& place : parts.wheels) {
        // The component has room for kMaxWheels transforms. Places beyond that get no object at
        // all, so nothing is written past its array.
        if (rolling.wheelCount == GameScene::TrafficWheels::kMaxWheels) break;
        Engine::SceneObject& wheel = Engine::CreateObject("Wheel", &root.GetTransform());
        wheel.GetTransform().SetLocalPosition(place.center);
        wheel.AddComponent<Engine::MeshRenderer>(WheelMesh(meshes, m.kind, place.side), VehicleParts::kWheels);
        rolling.wheels[static_cast<std::size_t>(rolling.wheelCount++)] = &wheel.GetTransform();
    }
}

// Row 5 becomes "Traffic 05 Blue Lorry". The leading index keeps names distinct even if two rows
// share paint and model, which the lookup in Build relies on. The paint index is used without
// wrapping, so a row must stay within kPaints, 0 to 13.
std::string TemplateName(int index, const Vehicle& vehicle) {
    return fmt::format("Traffic {:02} {} {}", index, kPaints[static_cast<std::size_t>(vehicle.paint)].name,
                       TrafficBodies::ModelOf(vehicle.kind).name);
}

Engine::SceneObject& BuildTemplate(int index, const Vehicle& vehicle, float ground, WheelMeshes& wheelMeshes) {
    const Model& m = TrafficBodies::ModelOf(vehicle.kind);
    Engine::SceneObject& root = Engine::Templates::Create(TemplateName(index, vehicle));
    root.SetLayer(GameLayers::Traffic);

    Engine::BodySettings body;
    body.mass = m.mass;
    // Held at its height and upright: it never touches the road, yet spins and slides when hit.
    body.useGravity = false;
    body.freezePosition = {false, true, false};
    body.freezeRotation = {true, false, true};
    body.linearDamping = 0.0f;  // the rules and the cruise set the pace; drag would only offset it
    body.angularDamping = 0.3f;
    body.friction = 0.4f;
    body.restitution = 0.1f;
    // A fast car can cover more than a thin obstacle's depth in one physics step; continuous
    // detection catches contacts that a test at the end positions alone would miss.
    body.continuousCollision = true;
    root.AddComponent<Engine::RigidBody>(body);
    // With the origin 0.5 m above the road, ground is -0.5, and a saloon 1.42 m high gets a box
    // from -0.2 to 0.92: centre 0.36, height 1.12. Its length is 4.70 + 2 × 0.05 = 4.80 m, so the
    // bumpers are covered too.
    const float colliderBottom = ground + kColliderClearance;
    const float colliderTop = ground + m.height;
    root.AddComponent<Engine::BoxCollider>(glm::vec3(0.0f, (colliderBottom + colliderTop) * 0.5f, 0.0f),
                                           glm::vec3(m.width, colliderTop - colliderBottom, m.length + 2.0f * TrafficBodies::kBumper));
    root.AddComponent<GameScene::TrafficCarView>().collisionMask = GameLayers::TrafficCrashMask();
    root.AddComponent<GameScene::TwoWayCruise>();

    Parts parts;
    // Must be set before Build, which puts the wheels on this height. The renderers come after
    // Build, because they turn the filled builders into meshes.
    parts.ground = ground;
    parts.wheels.reserve(GameScene::TrafficWheels::kMaxWheels);
    TrafficBodies::Build(parts, m);
    VehicleParts::AddRenderer(root, "Body", parts.paint, PaintMaterial(vehicle.paint));
    // A vehicle whose second builder stays empty gets no child here, and its second paint index
    // then has no effect.
    VehicleParts::AddRenderer(root, "Second", parts.second, PaintMaterial(vehicle.second));
    VehicleParts::AddRenderer(root, "Glass", parts.glass, kGlass);
    VehicleParts::AddRenderer(root, "Trim", parts.trim, kTrim);
    AddWheelObjects(root, parts, m, wheelMeshes);
    VehicleParts::AddRenderer(root, "Headlights", parts.headlights, VehicleParts::kHeadlight);
    VehicleParts::AddRenderer(root, "TailLights", parts.tailLights, VehicleParts::kTailLight);
    return root;
}

}

// Clearing first means a repeated call replaces the list instead of appending the fleet twice. The
// list follows the order of kFleet.
void TrafficContent::Build(GameScene::Startup& startup, float originHeight) {
    startup._trafficCars.clear();
    WheelMeshes wheelMeshes;
    for (int i = 0; i < kTemplateCount; ++i) {
        const Vehicle& vehicle = kFleet[static_cast<std::size_t>(i)];
        // Stored templates outlive the scene: the next run reuses them.
        Engine::SceneObject* found = Engine::Templates::Find(TemplateName(i, vehicle));
        // The road lies originHeight below the car's origin, hence the minus sign. A template that
        // is found keeps the height it was built with, so a different originHeight in a later call
        // does not reach it.
        Engine::SceneObject& root = found ? *found : BuildTemplate(i, vehicle, -originHeight, wheelMeshes);
        startup._trafficCars.push_back(&root);
    }
}

}
