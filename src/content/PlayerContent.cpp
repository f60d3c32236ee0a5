#include "content/PlayerContent.h"

#include "common/stores/CarTunings.h"
#include "common/stores/PlayerCars.h"
#include "content/CarShapes.h"
#include "content/VehicleParts.h"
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

#include <glm/common.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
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

enum class Extra { None, Lip, Scoop, RoofLamps, Ducktail, Wing };

// How each catalogue car is drawn, in shares of its collision box: heights from the bottom (0)
// to the top (1), lengths from the tail (-1) to the nose (1), widths of the half width.
struct Style {
    std::string_view car;
    float nose, belt, tail, roof;              // heights
    float screenFoot, roofFront, roofRear, deck;  // lengths: windscreen foot, roof, rear window foot
    float roofWidth;
    float lampWidth;  // m, half of a headlamp's width
    Extra extra;
    float endTaper;      // share of the half width given up at nose and tail: a wedge up the list
    float shoulderTuck;  // m the body's top edge stands in from its flanks
    bool lightBar;       // the tail lamps joined by a bar across the tail
};

constexpr std::array<Style, 8> kStyles{{
    {"CarCompact", 0.46f, 0.50f, 0.52f, 1.00f, 0.58f, 0.26f, -0.78f, -0.93f, 0.84f, 0.12f, Extra::None, 0.12f, 0.05f, false},
    {"CarHatch", 0.44f, 0.50f, 0.52f, 0.98f, 0.48f, 0.12f, -0.70f, -0.94f, 0.82f, 0.15f, Extra::Lip, 0.10f, 0.05f, false},
    {"CarSaloon", 0.42f, 0.50f, 0.52f, 0.98f, 0.38f, 0.06f, -0.42f, -0.68f, 0.82f, 0.17f, Extra::None, 0.08f, 0.05f, false},
    {"CarCoupe", 0.38f, 0.48f, 0.50f, 0.96f, 0.30f, -0.06f, -0.38f, -0.84f, 0.78f, 0.18f, Extra::Ducktail, 0.14f, 0.06f, true},
    {"CarMuscle", 0.48f, 0.56f, 0.56f, 0.96f, 0.14f, -0.18f, -0.46f, -0.70f, 0.80f, 0.12f, Extra::Scoop, 0.05f, 0.04f, false},
    {"CarRally", 0.44f, 0.50f, 0.52f, 0.94f, 0.46f, 0.14f, -0.68f, -0.92f, 0.82f, 0.13f, Extra::RoofLamps, 0.10f, 0.05f, false},
    {"CarGT", 0.34f, 0.50f, 0.52f, 0.97f, 0.26f, -0.12f, -0.44f, -0.86f, 0.76f, 0.20f, Extra::Ducktail, 0.16f, 0.07f, true},
    {"CarHyper", 0.30f, 0.50f, 0.54f, 0.84f, 0.52f, 0.16f, -0.26f, -0.78f, 0.70f, 0.20f, Extra::Wing, 0.22f, 0.08f, true},
}};

// The player's cars colour their glass and trim in the mesh, so these materials stay white.
constexpr Engine::Material kGlass{{1.0f, 1.0f, 1.0f, 1.0f}, 0.0f, 0.95f, false};
constexpr Engine::Material kTrim{{1.0f, 1.0f, 1.0f, 1.0f}, 0.3f, 0.5f, false};

constexpr glm::vec4 kWhite = VehicleParts::kWhite;
constexpr glm::vec4 kGlassColor{0.05f, 0.07f, 0.09f, 1.0f};
constexpr glm::vec4 kBlack{0.04f, 0.04f, 0.045f, 1.0f};
constexpr glm::vec4 kGrille{0.015f, 0.015f, 0.018f, 1.0f};
constexpr glm::vec4 kRimColor{0.62f, 0.63f, 0.66f, 1.0f};
constexpr glm::vec4 kStripe{0.85f, 0.85f, 0.82f, 1.0f};

constexpr std::array<const char*, 4> kWheelNames{"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
constexpr float kTyreWidth = 0.22f;      // m
constexpr float kLampDepth = 0.02f;      // m, half the lamps' depth
constexpr float kSideInset = 0.015f;     // m the paint keeps inside the box's sides

const Style& StyleOf(std::string_view car) {
    for (const Style& style : kStyles) {
        if (style.car == car) return style;
    }
    return kStyles[2];
}

Engine::Material PaintOf(std::string_view car) {
    for (const Paint& paint : kPaints) {
        if (paint.car == car) return {paint.color, paint.metallic, 0.7f, false};
    }
    return {{0.5f, 0.5f, 0.5f, 1.0f}, 0.3f, 0.6f, false};
}

Engine::SceneObject* FindChild(Engine::SceneObject& root, std::string_view name) {
    for (Engine::Transform* child : root.GetTransform().Children()) {
        if (child->GetSceneObject().Name() == name) return &child->GetSceneObject();
    }
    return nullptr;
}

// Where the wheel's centre rides at rest, in the car's frame: on the road, within its travel.
float WheelCentreHeight(const Engine::CarTuning& tuning) {
    return std::clamp(tuning.wheelRadius, tuning.wheelConnectionHeight - tuning.suspensionRestLength,
                      tuning.wheelConnectionHeight);
}

// The tyre and rim of one wheel, its face outward (+1 or -1 along the wheel's own x).
std::shared_ptr<const Engine::Mesh> WheelMesh(float radius, float outward) {
    return VehicleParts::Wheel(radius, kTyreWidth, kRimColor, outward, 24);
}

// The body's measures in the frame of the body object, which sits at the centre of the collision
// box: heights and lengths are given in the style's shares.
struct Frame {
    glm::vec3 half;
    float bottom, nose, tail, halfWidth, endHalfWidth, wheelY, belt, lampY, lampX;

    Frame(const Engine::CarTuning& tuning, const Style& style)
        : half(tuning.bodyHalfExtents),
          bottom(-half.y),
          nose(half.z - 2.0f * kLampDepth),
          tail(-nose),
          halfWidth(half.x - kSideInset),
          endHalfWidth(halfWidth * (1.0f - style.endTaper)),
          wheelY(WheelCentreHeight(tuning) - tuning.bodyCenter.y),
          belt(Height(style.belt)),
          lampY(Height(style.nose) - 0.09f),
          // Within the narrowed nose, with room for the housing round each lamp.
          lampX(endHalfWidth - style.lampWidth - 0.05f) {}

    float Height(float share) const { return bottom + 2.0f * half.y * share; }
    float Along(float share) const { return share * half.z; }
};

// The lower body with its wheel arches, and the greenhouse over it.
CarShapes::Cabin AddShell(VehicleParts& parts, const Frame& f, const Engine::CarTuning& tuning, const Style& style) {
    CarShapes::Side side;
    side.top = {{f.nose, f.Height(style.nose)}, {f.Along(style.screenFoot), f.belt}, {f.Along(style.deck), f.belt}, {f.tail, f.Height(style.tail)}};
    side.sill = f.bottom;
    side.archRadius = tuning.wheelRadius + VehicleParts::kArchSpace;
    side.wheels = {{tuning.frontAxle - tuning.bodyCenter.z, f.wheelY}, {tuning.rearAxle - tuning.bodyCenter.z, f.wheelY}};
    side.endTaper = style.endTaper;
    side.shoulderTuck = style.shoulderTuck;
    CarShapes::LowerBody(parts.paint, side, f.halfWidth, kWhite);
    CarShapes::ArchLiners(parts.trim, side, f.halfWidth, kBlack);

    CarShapes::Cabin cabin;
    cabin.footY = f.belt - 0.01f;
    cabin.roofY = f.Height(style.roof);
    cabin.footFront = f.Along(style.screenFoot);
    cabin.footRear = f.Along(style.deck);
    cabin.roofFront = f.Along(style.roofFront);
    cabin.roofRear = f.Along(style.roofRear);
    cabin.footHalfWidth = f.halfWidth - style.shoulderTuck;
    cabin.roofHalfWidth = f.halfWidth * style.roofWidth;
    CarShapes::Greenhouse(parts.paint, parts.glass, cabin, kWhite, kGlassColor);
    return cabin;
}

// Bumpers, sills and the grille in dark trim, and mirrors at the windscreen's foot.
void AddTrim(VehicleParts& parts, const Frame& f, const Style& style, const CarShapes::Cabin& cabin) {
    const float bumperTop = f.bottom + std::min(0.16f, (f.Height(style.nose) - f.bottom) * 0.4f);
    for (float end : {1.0f, -1.0f}) {
        parts.trim.Box({0.0f, (f.bottom + bumperTop) * 0.5f + 0.02f, end * (f.half.z - 0.05f)}, {f.endHalfWidth + 0.01f, (bumperTop - f.bottom) * 0.5f, 0.05f}, kBlack);
    }
    const float grilleTop = f.lampY + 0.02f;
    parts.trim.Box({0.0f, (bumperTop + grilleTop) * 0.5f, f.nose + 0.005f}, {std::max(0.1f, f.lampX - style.lampWidth - 0.04f), (grilleTop - bumperTop) * 0.5f - 0.01f, 0.01f}, kGrille);
    for (float x : {-1.0f, 1.0f}) {
        parts.trim.Box({x * (f.half.x - 0.05f), f.belt + 0.07f, cabin.footFront - 0.12f}, {0.05f, 0.04f, 0.05f}, kBlack);
    }
}

// A dark sill under each flank between the arches: the body reads as standing on its wheels.
void AddSills(VehicleParts& parts, const Frame& f, const Engine::CarTuning& tuning) {
    const float arch = tuning.wheelRadius + VehicleParts::kArchSpace + 0.02f;
    const float front = tuning.frontAxle - tuning.bodyCenter.z - arch;
    const float rear = tuning.rearAxle - tuning.bodyCenter.z + arch;
    if (front <= rear) return;
    for (float x : {-1.0f, 1.0f}) {
        parts.trim.Box({x * (f.halfWidth - 0.025f), f.bottom + 0.035f, 0.5f * (front + rear)}, {0.02f, 0.035f, 0.5f * (front - rear)}, kBlack);
    }
}

// Clusters at both ends: each lamp in a dark housing with a smaller lamp beside it (a side
// lamp in front, a reversing lamp behind), and a bar across the tail where the style has one.
void AddLamps(VehicleParts& parts, const Frame& f, const Style& style) {
    const glm::vec3 lampHalf{style.lampWidth, 0.05f, kLampDepth};
    const float lampZ = f.half.z - kLampDepth;
    const float tailY = f.Height(style.tail) - 0.08f;
    const glm::vec3 tailHalf{style.lampWidth * 1.1f, 0.045f, kLampDepth};
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * f.lampX;
        parts.trim.Box({x, f.lampY, lampZ - 0.008f}, lampHalf + glm::vec3(0.03f, 0.025f, 0.0f), kGrille);
        parts.headlights.Box({x + side * style.lampWidth * 0.25f, f.lampY, lampZ}, {style.lampWidth * 0.7f, 0.045f, kLampDepth}, kWhite);
        parts.headlights.Box({x - side * style.lampWidth * 0.78f, f.lampY + 0.01f, lampZ}, {style.lampWidth * 0.18f, 0.03f, kLampDepth}, kWhite);
        parts.trim.Box({x, tailY, -lampZ + 0.008f}, tailHalf + glm::vec3(0.025f, 0.02f, 0.0f), kGrille);
        parts.tailLights.Box({x + side * tailHalf.x * 0.2f, tailY, -lampZ}, {tailHalf.x * 0.78f, tailHalf.y, kLampDepth}, kWhite);
        parts.headlights.Box({x - side * tailHalf.x * 0.8f, tailY, -lampZ}, {tailHalf.x * 0.17f, tailHalf.y * 0.7f, kLampDepth}, kWhite);
    }
    if (style.lightBar) {
        const float inner = f.lampX - tailHalf.x - 0.03f;
        if (inner > 0.05f) parts.tailLights.Box({0.0f, tailY + 0.015f, -lampZ}, {inner, 0.012f, kLampDepth * 0.8f}, kWhite);
    }
}

// What sets the car apart: a spoiler, a scoop and stripes, roof lamps, a ducktail or a wing.
void AddExtra(VehicleParts& parts, const Frame& f, const Style& style, const CarShapes::Cabin& cabin) {
    const float deckY = f.Height(style.tail);
    switch (style.extra) {
        case Extra::None: break;
        case Extra::Lip:  // a small spoiler over the tailgate
            parts.paint.Box({0.0f, cabin.roofY - 0.02f, cabin.roofRear - 0.06f}, {cabin.roofHalfWidth * 0.95f, 0.02f, 0.08f}, kWhite);
            break;
        case Extra::Scoop: {  // a scoop on the bonnet and a stripe along each flank
            const float z = f.Along(0.5f * (style.screenFoot + 1.0f));
            const float share = (z - f.Along(style.screenFoot)) / (f.nose - f.Along(style.screenFoot));
            const float bonnetY = glm::mix(f.belt, f.Height(style.nose), share);
            parts.paint.Box({0.0f, bonnetY + 0.02f, z}, {0.22f, 0.05f, f.half.z * 0.14f}, kWhite);
            parts.trim.Box({0.0f, bonnetY + 0.05f, z + f.half.z * 0.1f}, {0.16f, 0.025f, 0.01f}, kGrille);
            for (float x : {-1.0f, 1.0f}) {
                parts.trim.Box({x * (f.halfWidth + 0.003f), f.belt - 0.07f, 0.0f}, {0.003f, 0.025f, f.nose * 0.9f}, kStripe);
            }
            break;
        }
        case Extra::RoofLamps:  // a lamp pod on the roof and a roof spoiler
            parts.trim.Box({0.0f, cabin.roofY + 0.03f, cabin.roofFront - 0.12f}, {0.34f, 0.03f, 0.05f}, kBlack);
            for (float x : {-0.24f, -0.08f, 0.08f, 0.24f}) parts.headlights.Box({x, cabin.roofY + 0.03f, cabin.roofFront - 0.065f}, {0.06f, 0.025f, 0.006f}, kWhite);
            parts.paint.Box({0.0f, cabin.roofY - 0.02f, cabin.roofRear - 0.06f}, {cabin.roofHalfWidth, 0.02f, 0.1f}, kWhite);
            break;
        case Extra::Ducktail:  // the boot lid kicks up at the tail
            parts.paint.Box({0.0f, deckY + 0.025f, f.tail + 0.12f}, {f.endHalfWidth * 0.95f, 0.025f, 0.12f}, kWhite);
            break;
        case Extra::Wing: {  // a wing on two stands over the tail
            const float wingY = std::min(f.half.y - 0.02f, deckY + 0.22f);
            parts.trim.Box({0.0f, wingY, f.tail + 0.18f}, {f.halfWidth * 0.92f, 0.02f, 0.15f}, kBlack);
            for (float x : {-0.45f, 0.45f}) parts.trim.Box({x, (deckY + wingY) * 0.5f, f.tail + 0.2f}, {0.02f, (wingY - deckY) * 0.5f, 0.06f}, kBlack);
            break;
        }
    }
}

// Shell, greenhouse, trim and lamps under the body object; one renderer per material.
void BuildBody(Engine::SceneObject& body, const Engine::CarTuning& tuning, const Engine::Material& paint,
               const Style& style) {
    const Frame frame(tuning, style);
    VehicleParts parts;
    const CarShapes::Cabin cabin = AddShell(parts, frame, tuning, style);
    AddTrim(parts, frame, style, cabin);
    AddSills(parts, frame, tuning);
    AddLamps(parts, frame, style);
    AddExtra(parts, frame, style, cabin);

    VehicleParts::AddRenderer(body, "Shell", parts.paint, paint);
    VehicleParts::AddRenderer(body, "Glass", parts.glass, kGlass);
    VehicleParts::AddRenderer(body, "Trim", parts.trim, kTrim);
    VehicleParts::AddRenderer(body, "Headlights", parts.headlights, VehicleParts::kHeadlight);
    VehicleParts::AddRenderer(body, "TailLights", parts.tailLights, VehicleParts::kTailLight);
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
    const Engine::CarTuningTable& tunings = Common::Stores::CarTunings::Shared();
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
        BuildBody(*body, tuning, PaintOf(car.carName), StyleOf(car.carName));
        // A wheel's own x stays the car's +x as it spins and steers: the -x wheels face their own -x.
        const std::shared_ptr<const Engine::Mesh> left = WheelMesh(tuning.wheelRadius, -1.0f);
        const std::shared_ptr<const Engine::Mesh> right = WheelMesh(tuning.wheelRadius, 1.0f);
        for (std::size_t i = 0; i < kWheelNames.size(); ++i) {
            Engine::SceneObject* found = FindChild(*root, kWheelNames[i]);
            if (found) found->AddComponent<Engine::MeshRenderer>(i % 2 == 0 ? left : right, VehicleParts::kWheels);
        }
        root->AddComponent<GameScene::CarView>().car = body;
    }
}

}
