#include "content/RoadContent.h"

#include "content/GameLayers.h"
#include "game/traffic/RoadMarkings.h"
#include "content/RoadScenery.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/frame/Startup.h"
#include "game/traffic/RoadLineView.h"

#include <glm/vec3.hpp>

#include <string>

namespace Korvan::Content {

namespace {

constexpr float L = RoadContent::kPieceLength;
constexpr float kHalfLength = L * 0.5f;
constexpr float kShoulderEdge = 5.6f;   // m, where the shoulders end
constexpr float kVergeEdge = 30.0f;     // m, how far the verge reaches
// m, how far the flat fields beyond reach: past the draw distance of the highest level at the
// widest view (21:9), so the ground never ends before the fog has swallowed it.
constexpr float kFieldEdge = 800.0f;
constexpr float kMarkHeight = 0.004f;   // m, paint above the asphalt
constexpr float kDashPeriod = 10.0f;    // m; divides the piece length so dashes run on across pieces
constexpr float kDashLength = 3.0f;     // m
constexpr float kPostSpacing = 4.0f;    // m between guard-rail posts

constexpr Engine::Material kAsphalt{{0.09f, 0.09f, 0.10f, 1.0f}, 0.0f, 0.25f, false};
constexpr Engine::Material kShoulder{{0.22f, 0.21f, 0.20f, 1.0f}, 0.0f, 0.2f, false};
constexpr Engine::Material kWhitePaint{{0.85f, 0.85f, 0.82f, 1.0f}, 0.0f, 0.4f, false};
constexpr Engine::Material kYellowPaint{{0.85f, 0.62f, 0.08f, 1.0f}, 0.0f, 0.4f, false};
constexpr Engine::Material kSteel{{0.55f, 0.57f, 0.60f, 1.0f}, 0.8f, 0.6f, false};
constexpr Engine::Material kGrass{{0.13f, 0.30f, 0.09f, 1.0f}, 0.0f, 0.1f, false};
constexpr Engine::Material kDryGrass{{0.30f, 0.32f, 0.12f, 1.0f}, 0.0f, 0.1f, false};
constexpr Engine::Material kLampHead{{1.0f, 0.86f, 0.6f, 1.0f}, 0.0f, 0.9f, true};

Engine::SceneObject& AddRenderer(Engine::SceneObject& piece, const char* name, const Engine::MeshBuilder& mesh,
                                 const Engine::Material& material) {
    Engine::SceneObject& part = Engine::CreateObject(name, &piece.GetTransform());
    part.AddComponent<Engine::MeshRenderer>(mesh.Build(), material);
    return part;
}

// Flat parts lie on the ground: they take shadows and throw none worth a place in the shadow pass.
Engine::SceneObject& AddFlat(Engine::SceneObject& piece, const char* name, const Engine::MeshBuilder& mesh,
                             const Engine::Material& material) {
    Engine::SceneObject& part = AddRenderer(piece, name, mesh, material);
    part.GetComponent<Engine::MeshRenderer>()->castShadows = false;
    return part;
}

void AddMarkings(Engine::SceneObject& piece) {
    Engine::MeshBuilder white;
    for (float side : {-1.0f, 1.0f}) {
        white.AddBox({0.075f, kMarkHeight * 0.5f, kHalfLength}, {side * (RoadContent::kHalfWidth - 0.15f), kMarkHeight * 0.5f, kHalfLength});
    }
    auto addDashes = [](Engine::MeshBuilder& mesh, float x) {
        for (float z = 0.0f; z < L; z += kDashPeriod) {
            mesh.AddBox({0.06f, kMarkHeight * 0.5f, kDashLength * 0.5f}, {x, kMarkHeight * 0.5f, z + kDashLength * 0.5f});
        }
    };
    // Dashes between the lanes of one direction.
    addDashes(white, -2.2f);
    addDashes(white, 2.2f);
    AddFlat(piece, "Markings", white, kWhitePaint);

    // Both centre lines are made; the piece shows the one its run needs.
    Engine::MeshBuilder dashed;
    addDashes(dashed, 0.0f);
    Engine::MeshBuilder solid;
    for (float x : {-0.1f, 0.1f}) solid.AddBox({0.05f, kMarkHeight * 0.5f, kHalfLength}, {x, kMarkHeight * 0.5f, kHalfLength});
    auto& markings = piece.AddComponent<GameScene::RoadMarkings>();
    markings.oneWayLine = &AddFlat(piece, "CentreLine", dashed, kWhitePaint);
    markings.twoWayLine = &AddFlat(piece, "DoubleCentreLine", solid, kYellowPaint);
}

void AddRails(Engine::SceneObject& piece) {
    Engine::MeshBuilder steel;
    for (float side : {-1.0f, 1.0f}) {
        steel.AddBox({0.04f, 0.17f, kHalfLength}, {side * (RoadContent::kRailX - 0.08f), 0.6f, kHalfLength});
        for (float z = kPostSpacing * 0.5f; z < L; z += kPostSpacing) {
            steel.AddBox({0.05f, 0.4f, 0.05f}, {side * RoadContent::kRailX, 0.4f, z});
        }
    }
    AddRenderer(piece, "Rails", steel, kSteel);
    for (float side : {-1.0f, 1.0f}) {
        Engine::SceneObject& rail = Engine::CreateObject(side < 0.0f ? "LeftRail" : "RightRail", &piece.GetTransform());
        rail.SetLayer(GameLayers::Rails);
        rail.AddComponent<Engine::BoxCollider>(glm::vec3(side * RoadContent::kRailX, 0.6f, kHalfLength),
                                               glm::vec3(0.3f, 1.2f, L));
    }
}

void AddVerges(Engine::SceneObject& piece, const Engine::Material& grass) {
    Engine::MeshBuilder verge;
    const float halfWidth = (kVergeEdge - kShoulderEdge) * 0.5f;
    for (float side : {-1.0f, 1.0f}) {
        verge.AddBox({halfWidth, 0.1f, kHalfLength}, {side * (kShoulderEdge + halfWidth), -0.15f, kHalfLength});
        // A little lower than the verge, so the hills that High lays over it always cover it.
        const float fieldHalf = (kFieldEdge - kVergeEdge) * 0.5f;
        verge.AddBox({fieldHalf, 0.1f, kHalfLength}, {side * (kVergeEdge + fieldHalf), -0.4f, kHalfLength});
    }
    AddFlat(piece, "Verges", verge, grass);
}

// Road A: lamp posts on the left.
void AddLamps(Engine::SceneObject& piece) {
    Engine::MeshBuilder poles;
    Engine::MeshBuilder heads;
    for (float z : {10.0f, 30.0f}) {
        const float x = -(RoadContent::kRailX + 0.8f);
        poles.AddBox({0.08f, 4.0f, 0.08f}, {x, 4.0f, z});
        poles.AddBox({0.9f, 0.06f, 0.06f}, {x + 0.9f, 7.95f, z});
        heads.AddBox({0.35f, 0.08f, 0.18f}, {x + 1.6f, 7.85f, z});
    }
    AddRenderer(piece, "LampPoles", poles, kSteel);
    AddRenderer(piece, "LampHeads", heads, kLampHead);
}

Engine::SceneObject& MakePiece(const char* name, bool trees) {
    Engine::SceneObject& piece = Engine::CreateObject(name);
    piece.SetLayer(GameLayers::Road);
    Engine::MeshBuilder asphalt;
    asphalt.AddBox({RoadContent::kHalfWidth, 0.1f, kHalfLength}, {0.0f, -0.1f, kHalfLength});
    piece.AddComponent<Engine::MeshRenderer>(asphalt.Build(), kAsphalt).castShadows = false;

    Engine::MeshBuilder shoulders;
    const float halfShoulder = (kShoulderEdge - RoadContent::kHalfWidth) * 0.5f;
    for (float side : {-1.0f, 1.0f}) {
        shoulders.AddBox({halfShoulder, 0.1f, kHalfLength}, {side * (RoadContent::kHalfWidth + halfShoulder), -0.1f, kHalfLength});
    }
    AddFlat(piece, "Shoulders", shoulders, kShoulder);
    // One drive surface over asphalt and shoulders, its top at y = 0.
    piece.AddComponent<Engine::BoxCollider>(glm::vec3(0.0f, -0.5f, kHalfLength), glm::vec3(2.0f * kShoulderEdge, 1.0f, L));
    AddMarkings(piece);
    AddRails(piece);
    AddVerges(piece, trees ? kGrass : kDryGrass);
    if (!trees) AddLamps(piece);
    RoadScenery::Build(piece, trees);
    return piece;
}

}

void RoadContent::Build(GameScene::Startup& startup) {
    // Scene objects, not stored templates: the road pool copies each under itself and then
    // removes it, so only the pool's pieces remain.
    startup._roads = {&MakePiece("Road A", false), &MakePiece("Road B", true)};

    Engine::SceneObject& lanes = Engine::CreateObject("RoadLines");
    startup._roadLines.clear();
    for (std::size_t i = 0; i < kLaneX.size(); ++i) {
        Engine::SceneObject& marker = Engine::CreateObject("RoadLine " + std::to_string(i), &lanes.GetTransform());
        marker.GetTransform().SetPosition({kLaneX[i], 0.0f, 0.0f});
        auto& line = marker.AddComponent<GameScene::RoadLineView>();
        // Odd: oncoming in the two-way type (the left half); even: with the player.
        line.side = kLaneX[i] < 0.0f ? 1 : 0;
        startup._roadLines.push_back(&line);
    }
}

}
