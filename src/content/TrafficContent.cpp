#include "content/TrafficContent.h"

#include "content/GameLayers.h"
#include "content/TwoWayCruise.h"
#include "engine/physics/BodySettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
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
#include <string>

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
constexpr Engine::Material kTyre{{0.03f, 0.03f, 0.03f, 1.0f}, 0.0f, 0.2f, false};
constexpr Engine::Material kTrim{{0.08f, 0.08f, 0.09f, 1.0f}, 0.2f, 0.4f, false};
constexpr Engine::Material kHeadlight{{1.0f, 0.97f, 0.85f, 1.0f}, 0.0f, 0.9f, true};
constexpr Engine::Material kTailLight{{0.80f, 0.02f, 0.02f, 1.0f}, 0.0f, 0.9f, true};

constexpr float kClearance = 0.18f;                          // m from the road to the underside
constexpr float kColliderClearance = 0.3f;  // m: the collision box stays clear of the asphalt
constexpr float kBumper = 0.05f;            // m that bumpers and lamps stand out at each end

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

// The parts of one vehicle, grouped by material so that each group is one renderer.
struct Parts {
    float ground;  // m, the road's height in the car's frame
    Engine::MeshBuilder paint, second, glass, trim, tyres, headlights, tailLights;
};

void AddWheels(Parts& parts, const Model& m, float frontZ, float rearZ, bool twinRear) {
    const float r = m.wheelRadius;
    const float x = m.width * 0.5f - 0.14f;
    for (float z : {frontZ, rearZ}) {
        for (float side : {-1.0f, 1.0f}) parts.tyres.AddBox({0.12f, r, r}, {side * x, parts.ground + r, z});
    }
    if (twinRear) {
        for (float side : {-1.0f, 1.0f}) parts.tyres.AddBox({0.12f, r, r}, {side * x, parts.ground + r, rearZ - 2.2f * r});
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

// Hatchback, saloon, estate: a lower shell, a glass cabin with a painted roof, bumpers.
void BuildCar(Parts& parts, const Model& m) {
    const float half = m.length * 0.5f;
    const float bottom = parts.ground + kClearance;
    const float shoulder = bottom + (m.height - kClearance) * 0.5f;
    const float top = parts.ground + m.height;
    parts.paint.AddBox({m.width * 0.5f, (shoulder - bottom) * 0.5f, half}, {0.0f, (bottom + shoulder) * 0.5f, 0.0f});
    float cabinFront = 0.0f;
    float cabinRear = 0.0f;
    switch (m.kind) {
        case Kind::Hatchback: cabinFront = half * 0.25f; cabinRear = -half * 0.95f; break;
        case Kind::Estate: cabinFront = half * 0.20f; cabinRear = -half * 0.96f; break;
        default: cabinFront = half * 0.22f; cabinRear = -half * 0.62f; break;
    }
    const float cabinHalfLength = (cabinFront - cabinRear) * 0.5f;
    const float cabinMid = (cabinFront + cabinRear) * 0.5f;
    const float roof = 0.05f;
    parts.glass.AddBox({m.width * 0.44f, (top - shoulder - roof) * 0.5f, cabinHalfLength},
                       {0.0f, (shoulder + top - roof) * 0.5f, cabinMid});
    parts.paint.AddBox({m.width * 0.45f, roof * 0.5f, cabinHalfLength * 0.92f}, {0.0f, top - roof * 0.5f, cabinMid});
    for (float end : {1.0f, -1.0f}) {
        parts.trim.AddBox({m.width * 0.5f, 0.07f, kBumper}, {0.0f, bottom + 0.12f, end * half});
    }
    AddWheels(parts, m, half * 0.66f, -half * 0.64f, false);
    AddLamps(parts, m, shoulder - 0.12f, shoulder - 0.1f);
}

// Van: one tall body with a windscreen band and side windows up front.
void BuildVan(Parts& parts, const Model& m) {
    const float half = m.length * 0.5f;
    const float bottom = parts.ground + kClearance;
    const float top = parts.ground + m.height;
    const float noseLength = 0.7f;
    const float bonnet = bottom + (m.height - kClearance) * 0.42f;
    parts.paint.AddBox({m.width * 0.5f, (top - bottom) * 0.5f, half - noseLength * 0.5f},
                       {0.0f, (top + bottom) * 0.5f, -noseLength * 0.5f});
    parts.paint.AddBox({m.width * 0.5f, (bonnet - bottom) * 0.5f, noseLength * 0.5f},
                       {0.0f, (bonnet + bottom) * 0.5f, half - noseLength * 0.5f});
    parts.glass.AddBox({m.width * 0.46f, (top - bonnet) * 0.32f, 0.04f},
                       {0.0f, bonnet + (top - bonnet) * 0.45f, half - noseLength + 0.02f});
    parts.glass.AddBox({m.width * 0.505f, (top - bonnet) * 0.28f, 0.5f},
                       {0.0f, bonnet + (top - bonnet) * 0.45f, half - noseLength - 0.55f});
    AddWheels(parts, m, half * 0.68f, -half * 0.66f, false);
    AddLamps(parts, m, bonnet - 0.1f, bottom + 0.5f);
}

// Pick-up: a cab up front, an open bed behind.
void BuildPickUp(Parts& parts, const Model& m) {
    const float half = m.length * 0.5f;
    const float bottom = parts.ground + kClearance + 0.1f;
    const float shoulder = bottom + 0.6f;
    const float top = parts.ground + m.height;
    const float cabRear = -half * 0.10f;
    parts.paint.AddBox({m.width * 0.5f, (shoulder - bottom) * 0.5f, half}, {0.0f, (bottom + shoulder) * 0.5f, 0.0f});
    const float cabFront = half * 0.38f;
    parts.glass.AddBox({m.width * 0.45f, (top - shoulder) * 0.5f, (cabFront - cabRear) * 0.5f},
                       {0.0f, (top + shoulder) * 0.5f, (cabFront + cabRear) * 0.5f});
    parts.paint.AddBox({m.width * 0.46f, 0.03f, (cabFront - cabRear) * 0.46f},
                       {0.0f, top - 0.03f, (cabFront + cabRear) * 0.5f});
    // The bed's walls.
    const float bedLength = cabRear + half;
    for (float side : {-1.0f, 1.0f}) {
        parts.paint.AddBox({0.05f, 0.2f, bedLength * 0.5f}, {side * (m.width * 0.5f - 0.05f), shoulder + 0.2f, cabRear - bedLength * 0.5f});
    }
    parts.paint.AddBox({m.width * 0.5f, 0.2f, 0.05f}, {0.0f, shoulder + 0.2f, -half + 0.05f});
    parts.trim.AddBox({m.width * 0.5f, 0.09f, kBumper}, {0.0f, bottom + 0.05f, half});
    AddWheels(parts, m, half * 0.64f, -half * 0.6f, false);
    AddLamps(parts, m, shoulder - 0.12f, shoulder + 0.1f);
}

// Lorry: a cab and a tall box behind it on twin rear axles.
void BuildLorry(Parts& parts, const Model& m) {
    const float half = m.length * 0.5f;
    const float cabLength = 2.1f;
    const float cabBottom = parts.ground + 0.45f;
    const float cabTop = parts.ground + 2.85f;
    const float cabMid = half - cabLength * 0.5f;
    parts.paint.AddBox({m.width * 0.5f, (cabTop - cabBottom) * 0.5f, cabLength * 0.5f}, {0.0f, (cabTop + cabBottom) * 0.5f, cabMid});
    parts.glass.AddBox({m.width * 0.45f, 0.42f, 0.03f}, {0.0f, cabTop - 0.7f, half + 0.005f});
    const float boxBottom = parts.ground + 1.0f;
    const float boxTop = parts.ground + m.height;
    const float boxFront = half - cabLength - 0.25f;
    const float boxHalf = (boxFront + half) * 0.5f;
    parts.second.AddBox({m.width * 0.5f, (boxTop - boxBottom) * 0.5f, boxHalf}, {0.0f, (boxTop + boxBottom) * 0.5f, boxFront - boxHalf});
    parts.trim.AddBox({m.width * 0.42f, 0.15f, (half - cabLength) * 0.98f}, {0.0f, boxBottom - 0.2f, -cabLength * 0.5f});
    AddWheels(parts, m, half - cabLength * 0.5f, -half * 0.55f, true);
    AddLamps(parts, m, cabBottom + 0.3f, boxBottom - 0.1f);
}

// Bus: a long tall body with a band of windows along it and a stripe below them.
void BuildBus(Parts& parts, const Model& m) {
    const float half = m.length * 0.5f;
    const float bottom = parts.ground + 0.3f;
    const float top = parts.ground + m.height;
    parts.paint.AddBox({m.width * 0.5f, (top - bottom) * 0.5f, half}, {0.0f, (top + bottom) * 0.5f, 0.0f});
    const float windowsLow = bottom + 1.05f;
    const float windowsHigh = top - 0.35f;
    parts.glass.AddBox({m.width * 0.505f, (windowsHigh - windowsLow) * 0.5f, half * 0.9f},
                       {0.0f, (windowsLow + windowsHigh) * 0.5f, -half * 0.05f});
    parts.glass.AddBox({m.width * 0.46f, (windowsHigh - windowsLow) * 0.55f, 0.03f},
                       {0.0f, (windowsLow + windowsHigh) * 0.5f, half + 0.005f});
    parts.second.AddBox({m.width * 0.505f, 0.1f, half * 0.96f}, {0.0f, windowsLow - 0.2f, 0.0f});
    AddWheels(parts, m, half * 0.62f, -half * 0.5f, false);
    AddLamps(parts, m, bottom + 0.45f, bottom + 0.6f);
}

std::string TemplateName(int index, const Vehicle& vehicle) {
    return fmt::format("Traffic {:02} {} {}", index, kPaints[static_cast<std::size_t>(vehicle.paint)].name,
                       ModelOf(vehicle.kind).name);
}

Engine::SceneObject& BuildTemplate(int index, const Vehicle& vehicle, float ground) {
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
    root.AddComponent<TwoWayCruise>();

    Parts parts{ground, {}, {}, {}, {}, {}, {}, {}};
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
    AddRenderer(root, "Tyres", parts.tyres, kTyre);
    AddRenderer(root, "Headlights", parts.headlights, kHeadlight);
    AddRenderer(root, "TailLights", parts.tailLights, kTailLight);
    return root;
}

}

void TrafficContent::Build(GameScene::Startup& startup, float originHeight) {
    startup._trafficCars.clear();
    for (int i = 0; i < kTemplateCount; ++i) {
        const Vehicle& vehicle = kFleet[static_cast<std::size_t>(i)];
        // Stored templates outlive the scene: the next run reuses them.
        Engine::SceneObject* found = Engine::Templates::Find(TemplateName(i, vehicle));
        Engine::SceneObject& root = found ? *found : BuildTemplate(i, vehicle, -originHeight);
        startup._trafficCars.push_back(&root);
    }
}

}
