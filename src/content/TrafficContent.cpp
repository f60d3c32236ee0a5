#include "content/TrafficContent.h"

#include "content/CarShapes.h"
#include "content/GameLayers.h"
#include "game/traffic/TrafficWheels.h"
#include "game/traffic/TwoWayCruise.h"
#include "engine/physics/BodySettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "game/frame/Startup.h"
#include "game/traffic/TrafficCarView.h"

#include <fmt/format.h>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Korvan::Content {

namespace {

enum class Kind { Hatchback, Saloon, Estate, Van, PickUp, Lorry, Bus };

struct Model {
    const char* name;
    Kind kind;
    float length, width, height;  // m
    float mass;                   // kg
    float wheelRadius;            // m
};

constexpr std::array<Model, 7> kModels{{
    {"Hatchback", Kind::Hatchback, 3.95f, 1.70f, 1.45f, 1150.0f, 0.30f},
    {"Saloon", Kind::Saloon, 4.70f, 1.78f, 1.42f, 1450.0f, 0.32f},
    {"Estate", Kind::Estate, 4.80f, 1.78f, 1.50f, 1550.0f, 0.32f},
    {"Van", Kind::Van, 5.20f, 1.80f, 2.25f, 2300.0f, 0.34f},
    {"PickUp", Kind::PickUp, 5.30f, 1.80f, 1.80f, 2100.0f, 0.38f},
    {"Lorry", Kind::Lorry, 8.60f, 1.80f, 3.20f, 7500.0f, 0.48f},
    {"Bus", Kind::Bus, 11.00f, 1.80f, 3.05f, 11000.0f, 0.50f},
}};

struct Paint {
    const char* name;
    glm::vec4 color;  // linear RGBA
    float metallic;
};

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

constexpr Engine::Material kGlass{{0.04f, 0.06f, 0.08f, 1.0f}, 0.0f, 0.95f, false};
constexpr Engine::Material kWheels{{1.0f, 1.0f, 1.0f, 1.0f}, 0.4f, 0.4f, false};
constexpr Engine::Material kTrim{{0.08f, 0.08f, 0.09f, 1.0f}, 0.2f, 0.4f, false};
constexpr Engine::Material kHeadlight{{1.0f, 0.97f, 0.85f, 1.0f}, 0.0f, 0.9f, true};
constexpr Engine::Material kTailLight{{0.80f, 0.02f, 0.02f, 1.0f}, 0.0f, 0.9f, true};

constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 kGrille{0.35f, 0.35f, 0.35f, 1.0f};  // under the trim's own dark colour
constexpr glm::vec4 kTyreColor{0.03f, 0.03f, 0.03f, 1.0f};
constexpr glm::vec4 kRimColor{0.55f, 0.56f, 0.58f, 1.0f};

constexpr float kClearance = 0.18f;                          // m from the road to the underside
constexpr float kColliderClearance = 0.3f;  // m: the collision box stays clear of the asphalt
constexpr float kBumper = 0.05f;            // m that bumpers and lamps stand out at each end
constexpr float kTyreWidth = 0.24f;         // m
constexpr float kArchSpace = 0.05f;         // m between a tyre and its arch

const Model& ModelOf(Kind kind) {
    for (const Model& model : kModels) {
        if (model.kind == kind) return model;
    }
    return kModels[0];
}

Engine::Material PaintMaterial(int index) {
    const Paint& paint = kPaints[static_cast<std::size_t>(index) % kPaints.size()];
    return {paint.color, paint.metallic, 0.7f, false};
}

void AddRenderer(Engine::SceneObject& root, const char* name, const Engine::MeshBuilder& mesh,
                 const Engine::Material& material) {
    if (mesh.Empty()) return;
    Engine::SceneObject& part = Engine::CreateObject(name, &root.GetTransform());
    part.AddComponent<Engine::MeshRenderer>(mesh.Build(), material);
}

struct WheelPlace {
    glm::vec3 center;
    float side;  // -1 left, +1 right: the rim faces that way
};

// The parts of one vehicle, grouped by material so that each group is one renderer; the wheels
// are objects of their own so that they can turn.
struct Parts {
    float ground;  // m, the road's height in the car's frame
    Engine::MeshBuilder paint, second, glass, trim, headlights, tailLights;
    std::vector<WheelPlace> wheels;
};

// One wheel mesh per model and side, about its own centre, shared by every car of the model (so
// that they draw in one call).
using WheelMeshes = std::array<std::array<std::shared_ptr<const Engine::Mesh>, 2>, kModels.size()>;

float WheelX(const Model& m) { return m.width * 0.5f - kTyreWidth * 0.5f - 0.03f; }

void AddWheel(Parts& parts, const Model& m, float z, float side) {
    parts.wheels.push_back({{side * WheelX(m), parts.ground + m.wheelRadius, z}, side});
}

const std::shared_ptr<const Engine::Mesh>& WheelMesh(WheelMeshes& meshes, Kind kind, float side) {
    auto& mesh = meshes[static_cast<std::size_t>(kind)][side < 0.0f ? 0 : 1];
    if (!mesh) {
        Engine::MeshBuilder wheel;
        wheel.Wheel({0.0f, 0.0f, 0.0f}, ModelOf(kind).wheelRadius, kTyreWidth, kTyreColor, kRimColor, side, 20);
        mesh = wheel.Build();
    }
    return mesh;
}

void AddWheelObjects(Engine::SceneObject& root, const Parts& parts, const Model& m, WheelMeshes& meshes) {
    auto& rolling = root.AddComponent<GameScene::TrafficWheels>();
    rolling.radius = m.wheelRadius;
    for (const WheelPlace& place : parts.wheels) {
        if (rolling.wheelCount == GameScene::TrafficWheels::kMaxWheels) break;
        Engine::SceneObject& wheel = Engine::CreateObject("Wheel", &root.GetTransform());
        wheel.GetTransform().SetLocalPosition(place.center);
        wheel.AddComponent<Engine::MeshRenderer>(WheelMesh(meshes, m.kind, place.side), kWheels);
        rolling.wheels[static_cast<std::size_t>(rolling.wheelCount++)] = &wheel.GetTransform();
    }
}

void AddWheels(Parts& parts, const Model& m, float frontZ, float rearZ, bool twinRear) {
    for (float side : {-1.0f, 1.0f}) {
        AddWheel(parts, m, frontZ, side);
        AddWheel(parts, m, rearZ, side);
        if (twinRear) AddWheel(parts, m, rearZ - 2.2f * m.wheelRadius, side);
    }
}

void AddLamps(Parts& parts, const Model& m, float frontHeight, float rearHeight) {
    const float half = m.length * 0.5f;
    const float x = m.width * 0.5f - 0.22f;
    for (float side : {-1.0f, 1.0f}) {
        parts.headlights.AddBox({0.16f, 0.06f, 0.02f}, {side * x, frontHeight, half + 0.02f});
        parts.tailLights.AddBox({0.14f, 0.07f, 0.02f}, {side * x, rearHeight, -half - 0.02f});
    }
}

// Bumpers across both ends, standing out by kBumper, and a grille between the headlamps.
void AddBumpers(Parts& parts, const Model& m, float bottom, float height, float grilleTop) {
    const float half = m.length * 0.5f;
    for (float end : {1.0f, -1.0f}) {
        parts.trim.Box({0.0f, bottom + height * 0.5f, end * (half + kBumper - 0.06f)}, {m.width * 0.5f - 0.01f, height * 0.5f, 0.06f}, kWhite);
    }
    if (grilleTop > bottom + height + 0.05f) {
        parts.trim.Box({0.0f, (bottom + height + grilleTop) * 0.5f, half + 0.005f}, {m.width * 0.5f - 0.44f, (grilleTop - bottom - height) * 0.5f, 0.01f}, kGrille);
    }
}

CarShapes::Side SideOf(const Parts& parts, const Model& m, float bottom, std::vector<glm::vec2> top, float frontZ, float rearZ) {
    CarShapes::Side side;
    side.top = std::move(top);
    side.sill = bottom;
    side.wheels = {{frontZ, parts.ground + m.wheelRadius}, {rearZ, parts.ground + m.wheelRadius}};
    side.archRadius = m.wheelRadius + kArchSpace;
    return side;
}

// The arched lower body in paint, its wheel wells dark.
void AddLowerBody(Parts& parts, const CarShapes::Side& side, float halfWidth) {
    CarShapes::LowerBody(parts.paint, side, halfWidth, kWhite);
    CarShapes::ArchLiners(parts.trim, side, halfWidth, kWhite);
}

// Hatchback, saloon, estate: an arched lower body, a windowed greenhouse, bumpers.
void BuildCar(Parts& parts, const Model& m) {
    const float half = m.length * 0.5f;
    const float bottom = parts.ground + kClearance;
    const float body = m.height - kClearance;
    const float belt = bottom + body * 0.5f;
    const float nose = bottom + body * 0.4f;
    float screenFoot = 0.35f, roofFront = 0.02f, roofRear = -0.45f, deck = -0.7f, tail = 0.5f;
    switch (m.kind) {
        case Kind::Hatchback: screenFoot = 0.45f; roofFront = 0.1f; roofRear = -0.78f; deck = -0.95f; tail = 0.52f; break;
        case Kind::Estate: roofRear = -0.9f; deck = -0.97f; tail = 0.52f; break;
        default: break;
    }
    const float tailY = bottom + body * tail;
    const float frontZ = half * 0.66f, rearZ = -half * 0.64f;
    const float halfWidth = m.width * 0.5f - 0.01f;
    AddLowerBody(parts, SideOf(parts, m, bottom, {{half, nose}, {half * screenFoot, belt}, {half * deck, belt}, {-half, tailY}}, frontZ, rearZ),
                 halfWidth);
    CarShapes::Cabin cabin;
    cabin.footY = belt - 0.01f;
    cabin.roofY = parts.ground + m.height;
    cabin.footFront = half * screenFoot;
    cabin.footRear = half * deck;
    cabin.roofFront = half * roofFront;
    cabin.roofRear = half * roofRear;
    cabin.footHalfWidth = halfWidth * 0.94f;
    cabin.roofHalfWidth = halfWidth * 0.8f;
    CarShapes::Greenhouse(parts.paint, parts.glass, cabin, kWhite, kWhite);
    AddBumpers(parts, m, bottom + 0.02f, 0.14f, nose - 0.08f);
    AddWheels(parts, m, frontZ, rearZ, false);
    AddLamps(parts, m, nose - 0.09f, tailY - 0.09f);
}

// Van: a short bonnet, then one tall body with a windscreen and side windows up front only.
void BuildVan(Parts& parts, const Model& m) {
    const float half = m.length * 0.5f;
    const float bottom = parts.ground + kClearance;
    const float top = parts.ground + m.height;
    const float bonnet = bottom + (m.height - kClearance) * 0.36f;
    const float belt = bottom + (m.height - kClearance) * 0.42f;
    const float screenFoot = half - 0.75f;
    const float frontZ = half * 0.68f, rearZ = -half * 0.66f;
    const float halfWidth = m.width * 0.5f - 0.01f;
    AddLowerBody(parts, SideOf(parts, m, bottom, {{half, bonnet}, {screenFoot, belt}, {-half, belt}}, frontZ, rearZ), halfWidth);
    CarShapes::Cabin cabin;
    cabin.footY = belt - 0.01f;
    cabin.roofY = top;
    cabin.footFront = screenFoot;
    cabin.footRear = -half;
    cabin.roofFront = screenFoot - 0.6f;
    cabin.roofRear = -half;
    cabin.footHalfWidth = halfWidth;
    cabin.roofHalfWidth = halfWidth * 0.95f;
    cabin.sideWindows = false;
    CarShapes::Greenhouse(parts.paint, parts.glass, cabin, kWhite, kWhite);
    AddBumpers(parts, m, bottom + 0.02f, 0.16f, bonnet - 0.1f);
    AddWheels(parts, m, frontZ, rearZ, false);
    AddLamps(parts, m, bonnet - 0.12f, bottom + 0.5f);
}

// Pick-up: a cab up front, an open bed behind.
void BuildPickUp(Parts& parts, const Model& m) {
    const float half = m.length * 0.5f;
    const float bottom = parts.ground + kClearance + 0.1f;
    const float belt = bottom + 0.62f;
    const float nose = belt - 0.08f;
    const float top = parts.ground + m.height;
    const float cabFront = half * 0.38f, cabRear = -half * 0.10f;
    const float frontZ = half * 0.64f, rearZ = -half * 0.6f;
    const float halfWidth = m.width * 0.5f - 0.01f;
    AddLowerBody(parts, SideOf(parts, m, bottom, {{half, nose}, {cabFront, belt}, {-half, belt}}, frontZ, rearZ), halfWidth);
    CarShapes::Cabin cabin;
    cabin.footY = belt - 0.01f;
    cabin.roofY = top;
    cabin.footFront = cabFront;
    cabin.footRear = cabRear;
    cabin.roofFront = half * 0.16f;
    cabin.roofRear = cabRear + 0.05f;
    cabin.footHalfWidth = halfWidth * 0.96f;
    cabin.roofHalfWidth = halfWidth * 0.86f;
    CarShapes::Greenhouse(parts.paint, parts.glass, cabin, kWhite, kWhite);
    // The bed's walls.
    const float bedLength = cabRear + half;
    for (float side : {-1.0f, 1.0f}) {
        parts.paint.Box({side * (halfWidth - 0.05f), belt + 0.2f, cabRear - bedLength * 0.5f}, {0.05f, 0.2f, bedLength * 0.5f}, kWhite);
    }
    parts.paint.Box({0.0f, belt + 0.2f, -half + 0.05f}, {halfWidth, 0.2f, 0.05f}, kWhite);
    parts.trim.Box({0.0f, belt + 0.005f, cabRear - bedLength * 0.5f}, {halfWidth - 0.1f, 0.01f, bedLength * 0.5f - 0.05f}, kWhite);
    AddBumpers(parts, m, bottom - 0.02f, 0.18f, nose - 0.1f);
    AddWheels(parts, m, frontZ, rearZ, false);
    AddLamps(parts, m, nose - 0.1f, belt + 0.1f);
}

// Lorry: a cab and a tall box behind it on twin rear axles.
void BuildLorry(Parts& parts, const Model& m) {
    const float half = m.length * 0.5f;
    const float cabLength = 2.1f;
    const float cabBottom = parts.ground + 0.45f;
    const float cabTop = parts.ground + 2.85f;
    const float cabMid = half - cabLength * 0.5f;
    const float halfWidth = m.width * 0.5f - 0.01f;
    parts.paint.RoundedBox({0.0f, (cabTop + cabBottom) * 0.5f, cabMid}, {halfWidth, (cabTop - cabBottom) * 0.5f, cabLength * 0.5f}, 0.08f, 4, kWhite);
    const glm::vec3 inside{0.0f, (cabTop + cabBottom) * 0.5f, cabMid};
    const float glassLow = cabTop - 1.15f, glassHigh = cabTop - 0.22f;
    CarShapes::Panel(parts.glass, {halfWidth, glassLow, half}, {-halfWidth, glassLow, half}, {-halfWidth, glassHigh, half},
                     {halfWidth, glassHigh, half}, {0.06f, 0.94f}, {0.0f, 1.0f}, inside, kWhite);
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * halfWidth;
        CarShapes::Panel(parts.glass, {x, glassLow, half - cabLength}, {x, glassLow, half}, {x, glassHigh, half},
                         {x, glassHigh, half - cabLength}, {0.55f, 0.95f}, {0.2f, 1.0f}, inside, kWhite);
    }
    const float boxBottom = parts.ground + 1.0f;
    const float boxTop = parts.ground + m.height;
    const float boxFront = half - cabLength - 0.25f;
    const float boxHalf = (boxFront + half) * 0.5f;
    parts.second.Box({0.0f, (boxTop + boxBottom) * 0.5f, boxFront - boxHalf}, {halfWidth, (boxTop - boxBottom) * 0.5f, boxHalf}, kWhite);
    parts.trim.Box({0.0f, boxBottom - 0.2f, -cabLength * 0.5f}, {m.width * 0.42f, 0.15f, (half - cabLength) * 0.98f}, kWhite);
    AddBumpers(parts, m, cabBottom - 0.1f, 0.28f, cabBottom + 0.9f);
    AddWheels(parts, m, half - cabLength * 0.5f, -half * 0.55f, true);
    AddLamps(parts, m, cabBottom + 0.3f, boxBottom - 0.1f);
}

// Bus: a long tall body with a band of windows along it between pillars, a stripe below them.
void BuildBus(Parts& parts, const Model& m) {
    const float half = m.length * 0.5f;
    const float bottom = parts.ground + 0.3f;
    const float top = parts.ground + m.height;
    const float halfWidth = m.width * 0.5f - 0.01f;
    parts.paint.RoundedBox({0.0f, (top + bottom) * 0.5f, 0.0f}, {halfWidth, (top - bottom) * 0.5f, half}, 0.1f, 4, kWhite);
    const float windowsLow = bottom + 1.05f;
    const float windowsHigh = top - 0.35f;
    const glm::vec3 inside{0.0f, (top + bottom) * 0.5f, 0.0f};
    constexpr int kPanes = 8;
    const float paneLength = (2.0f * half * 0.9f) / kPanes;
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * halfWidth;
        for (int i = 0; i < kPanes; ++i) {
            const float z0 = -half * 0.95f + static_cast<float>(i) * paneLength;
            CarShapes::Panel(parts.glass, {x, windowsLow, z0}, {x, windowsLow, z0 + paneLength}, {x, windowsHigh, z0 + paneLength},
                             {x, windowsHigh, z0}, {0.05f, 0.95f}, {0.0f, 1.0f}, inside, kWhite);
        }
    }
    CarShapes::Panel(parts.glass, {halfWidth, windowsLow - 0.25f, half}, {-halfWidth, windowsLow - 0.25f, half}, {-halfWidth, windowsHigh, half},
                     {halfWidth, windowsHigh, half}, {0.05f, 0.95f}, {0.0f, 1.0f}, inside, kWhite);
    CarShapes::Panel(parts.glass, {-halfWidth, windowsLow, -half}, {halfWidth, windowsLow, -half}, {halfWidth, windowsHigh, -half},
                     {-halfWidth, windowsHigh, -half}, {0.1f, 0.9f}, {0.1f, 1.0f}, inside, kWhite);
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * halfWidth;
        CarShapes::Panel(parts.second, {x, windowsLow - 0.28f, -half}, {x, windowsLow - 0.28f, half}, {x, windowsLow - 0.1f, half},
                         {x, windowsLow - 0.1f, -half}, {0.02f, 0.98f}, {0.0f, 1.0f}, inside, kWhite);
    }
    AddBumpers(parts, m, bottom - 0.05f, 0.22f, bottom + 0.3f);
    AddWheels(parts, m, half * 0.62f, -half * 0.5f, false);
    AddLamps(parts, m, bottom + 0.45f, bottom + 0.6f);
}

std::string TemplateName(int index, const Vehicle& vehicle) {
    return fmt::format("Traffic {:02} {} {}", index, kPaints[static_cast<std::size_t>(vehicle.paint)].name,
                       ModelOf(vehicle.kind).name);
}

Engine::SceneObject& BuildTemplate(int index, const Vehicle& vehicle, float ground, WheelMeshes& wheelMeshes) {
    const Model& m = ModelOf(vehicle.kind);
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
    body.continuousCollision = true;
    root.AddComponent<Engine::RigidBody>(body);
    const float colliderBottom = ground + kColliderClearance;
    const float colliderTop = ground + m.height;
    root.AddComponent<Engine::BoxCollider>(glm::vec3(0.0f, (colliderBottom + colliderTop) * 0.5f, 0.0f),
                                           glm::vec3(m.width, colliderTop - colliderBottom, m.length + 2.0f * kBumper));
    root.AddComponent<GameScene::TrafficCarView>().collisionMask = GameLayers::TrafficCrashMask();
    root.AddComponent<GameScene::TwoWayCruise>();

    Parts parts{ground, {}, {}, {}, {}, {}, {}, {}};
    parts.wheels.reserve(GameScene::TrafficWheels::kMaxWheels);
    switch (vehicle.kind) {
        case Kind::Van: BuildVan(parts, m); break;
        case Kind::PickUp: BuildPickUp(parts, m); break;
        case Kind::Lorry: BuildLorry(parts, m); break;
        case Kind::Bus: BuildBus(parts, m); break;
        default: BuildCar(parts, m); break;
    }
    AddRenderer(root, "Body", parts.paint, PaintMaterial(vehicle.paint));
    AddRenderer(root, "Second", parts.second, PaintMaterial(vehicle.second));
    AddRenderer(root, "Glass", parts.glass, kGlass);
    AddRenderer(root, "Trim", parts.trim, kTrim);
    AddWheelObjects(root, parts, m, wheelMeshes);
    AddRenderer(root, "Headlights", parts.headlights, kHeadlight);
    AddRenderer(root, "TailLights", parts.tailLights, kTailLight);
    return root;
}

}

void TrafficContent::Build(GameScene::Startup& startup, float originHeight) {
    startup._trafficCars.clear();
    WheelMeshes wheelMeshes;
    for (int i = 0; i < kTemplateCount; ++i) {
        const Vehicle& vehicle = kFleet[static_cast<std::size_t>(i)];
        // Stored templates outlive the scene: the next run reuses them.
        Engine::SceneObject* found = Engine::Templates::Find(TemplateName(i, vehicle));
        Engine::SceneObject& root = found ? *found : BuildTemplate(i, vehicle, -originHeight, wheelMeshes);
        startup._trafficCars.push_back(&root);
    }
}

}
