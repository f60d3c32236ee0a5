#include "content/RoadScenery.h"

#include "content/RoadContent.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace Korvan::Content {

namespace {

constexpr float L = RoadContent::kPieceLength;
constexpr float kVergeTop = -0.05f;  // m, the grass beside the road
constexpr float kFenceX = 26.5f;     // m, the field fence on either side
constexpr float kFencePostSpacing = 4.0f;

// Colour comes from the vertices; one matte material serves every plant, the fence and the hills.
constexpr Engine::Material kMatte{{1.0f, 1.0f, 1.0f, 1.0f}, 0.0f, 0.1f, false};

constexpr glm::vec4 kBark{0.22f, 0.14f, 0.08f, 1.0f};
constexpr glm::vec4 kWood{0.33f, 0.24f, 0.14f, 1.0f};
constexpr std::array<glm::vec4, 4> kCrowns{{
    {0.07f, 0.22f, 0.06f, 1.0f}, {0.10f, 0.27f, 0.07f, 1.0f}, {0.13f, 0.25f, 0.05f, 1.0f}, {0.17f, 0.24f, 0.05f, 1.0f}}};
constexpr std::array<glm::vec4, 2> kNeedles{{{0.04f, 0.15f, 0.06f, 1.0f}, {0.05f, 0.19f, 0.08f, 1.0f}}};
constexpr std::array<glm::vec4, 2> kBushes{{{0.08f, 0.21f, 0.05f, 1.0f}, {0.12f, 0.24f, 0.06f, 1.0f}}};
constexpr glm::vec4 kHillLow{0.15f, 0.30f, 0.09f, 1.0f};
constexpr glm::vec4 kHillHigh{0.23f, 0.35f, 0.12f, 1.0f};

// Columns of the hills' grid across the road, m from the centre line; finer near the verge.
constexpr std::array<float, 10> kHillColumns{RoadScenery::kHillsFrom, 32.0f, 37.0f, 43.0f, 50.0f,
                                             58.0f, 68.0f, 80.0f, 95.0f, 115.0f};
constexpr int kHillRows = 8;  // along the piece
// Middle draws the near slopes only: the far ones, seen end on down the road, lie over one another
// and cost a software GPU more than all the plants.
constexpr std::size_t kNearColumns = 6;  // to 58 m

enum class Shape { Round, Conifer, Bush };

struct Plant {
    Shape shape;
    float x, z;  // m on the piece
    float size;  // 1 for a tree of about 6 m, a bush of about 1 m
    int tint;
    int tier;
};

// By the open road the lamps stand on the left, so the nearest plants there keep clear of them;
// two trees keep it from looking bare at Low.
constexpr Plant kOpenPlants[] = {
    {Shape::Conifer, 11.0f, 5.0f, 1.0f, 0, RoadScenery::kMiddle},  {Shape::Conifer, 13.5f, 9.0f, 0.8f, 1, RoadScenery::kHigh},
    {Shape::Conifer, 12.0f, 22.0f, 1.1f, 0, RoadScenery::kLow}, {Shape::Round, 16.0f, 33.0f, 1.0f, 3, RoadScenery::kMiddle},
    {Shape::Round, -14.0f, 18.0f, 1.1f, 1, RoadScenery::kLow},  {Shape::Conifer, -19.0f, 4.0f, 1.2f, 1, RoadScenery::kMiddle},
    {Shape::Conifer, -17.0f, 35.0f, 0.9f, 0, RoadScenery::kHigh},
    {Shape::Bush, 7.6f, 14.0f, 1.0f, 0, RoadScenery::kHigh},     {Shape::Bush, 8.2f, 27.0f, 1.3f, 1, RoadScenery::kMiddle},
    {Shape::Bush, -8.0f, 21.0f, 1.1f, 1, RoadScenery::kMiddle},    {Shape::Bush, -7.8f, 2.0f, 0.9f, 0, RoadScenery::kHigh},
    {Shape::Round, 20.0f, 15.0f, 1.2f, 2, RoadScenery::kHigh},     {Shape::Conifer, 23.0f, 28.0f, 1.0f, 1, RoadScenery::kHigh},
    {Shape::Round, 9.8f, 38.0f, 0.8f, 0, RoadScenery::kHigh},      {Shape::Round, -11.0f, 27.0f, 0.9f, 2, RoadScenery::kHigh},
    {Shape::Round, -23.0f, 12.0f, 1.3f, 0, RoadScenery::kHigh},    {Shape::Conifer, -24.0f, 29.0f, 1.1f, 0, RoadScenery::kHigh},
    {Shape::Bush, 7.5f, 6.0f, 0.8f, 1, RoadScenery::kHigh},        {Shape::Bush, 9.0f, 19.0f, 1.0f, 0, RoadScenery::kHigh},
    {Shape::Bush, -8.6f, 14.0f, 1.2f, 0, RoadScenery::kHigh},      {Shape::Bush, -9.4f, 34.0f, 1.0f, 1, RoadScenery::kHigh},
    {Shape::Bush, 17.0f, 24.0f, 1.4f, 1, RoadScenery::kHigh},      {Shape::Bush, -15.0f, 8.0f, 1.3f, 0, RoadScenery::kHigh},
};

// Woodland: a row of round trees along either side at every level, conifers behind them.
constexpr Plant kWoodedPlants[] = {
    {Shape::Round, -10.25f, 6.0f, 1.0f, 0, RoadScenery::kLow},     {Shape::Round, -12.25f, 26.0f, 1.1f, 1, RoadScenery::kLow},
    {Shape::Round, 10.25f, 14.0f, 1.0f, 1, RoadScenery::kLow},     {Shape::Round, 12.25f, 34.0f, 1.1f, 0, RoadScenery::kLow},
    {Shape::Conifer, -15.0f, 16.0f, 1.1f, 0, RoadScenery::kMiddle}, {Shape::Round, -18.0f, 31.0f, 1.2f, 2, RoadScenery::kMiddle},
    {Shape::Conifer, 16.0f, 4.0f, 1.0f, 1, RoadScenery::kMiddle},  {Shape::Conifer, 18.0f, 24.0f, 1.2f, 0, RoadScenery::kMiddle},
    {Shape::Conifer, -11.0f, 38.0f, 0.8f, 1, RoadScenery::kHigh},
    {Shape::Bush, 7.8f, 9.0f, 1.0f, 0, RoadScenery::kMiddle},      {Shape::Bush, -7.8f, 19.0f, 1.2f, 1, RoadScenery::kMiddle},
    {Shape::Bush, 8.4f, 31.0f, 1.1f, 1, RoadScenery::kHigh},     {Shape::Bush, -8.2f, 33.0f, 0.9f, 0, RoadScenery::kHigh},
    {Shape::Conifer, -22.0f, 9.0f, 1.3f, 0, RoadScenery::kHigh},   {Shape::Round, -24.0f, 22.0f, 1.0f, 3, RoadScenery::kHigh},
    {Shape::Round, 21.0f, 10.0f, 1.2f, 0, RoadScenery::kHigh},     {Shape::Conifer, 24.0f, 36.0f, 1.0f, 1, RoadScenery::kHigh},
    {Shape::Conifer, 14.0f, 20.0f, 0.9f, 1, RoadScenery::kHigh},   {Shape::Round, -20.0f, 38.0f, 0.9f, 1, RoadScenery::kHigh},
    {Shape::Bush, 9.2f, 2.0f, 0.9f, 1, RoadScenery::kHigh},        {Shape::Bush, -9.0f, 12.0f, 1.0f, 0, RoadScenery::kHigh},
    {Shape::Bush, 9.5f, 22.0f, 1.3f, 0, RoadScenery::kHigh},       {Shape::Bush, -9.6f, 28.0f, 1.1f, 1, RoadScenery::kHigh},
};

float Fraction(float value) { return value - std::floor(value); }

float SmoothStep(float from, float to, float value) {
    const float t = std::clamp((value - from) / (to - from), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// The ground under a plant: the verge near the road, the hills beyond (sunk a little so that
// no gap shows under it on a slope).
float GroundAt(float x, float z, bool wooded) {
    return std::fabs(x) < RoadScenery::kHillsFrom ? kVergeTop : RoadScenery::HillHeight(x, z, wooded) - 0.25f;
}

// Each shape is built about its foot at the origin, size 1, then placed.
void Place(Engine::MeshBuilder& mesh, glm::vec3 foot, glm::vec3 scale, float turn) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), foot);
    m = glm::rotate(m, turn, glm::vec3(0.0f, 1.0f, 0.0f));
    mesh.SetPlacement(glm::scale(m, scale));
}

void RoundTree(Engine::MeshBuilder& mesh, glm::vec4 crown) {
    mesh.Cylinder({0.0f, 1.3f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.17f, 1.3f, 6, kBark, false);
    // Two overlapping crowns, the smaller one lighter, so that it does not read as a ball on a stick.
    mesh.Sphere({0.0f, 3.7f, 0.0f}, 1.6f, 4, 7, crown);
    mesh.Sphere({0.6f, 4.5f, 0.35f}, 1.0f, 3, 6, crown * glm::vec4(1.25f, 1.2f, 1.1f, 1.0f));
}

void Conifer(Engine::MeshBuilder& mesh, glm::vec4 needles) {
    mesh.Cylinder({0.0f, 0.45f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.14f, 0.45f, 5, kBark, false);
    mesh.Cone({0.0f, 0.7f, 0.0f}, {0.0f, 1.0f, 0.0f}, 1.5f, 2.6f, 7, needles);
    mesh.Cone({0.0f, 2.1f, 0.0f}, {0.0f, 1.0f, 0.0f}, 1.15f, 2.3f, 7, needles * glm::vec4(1.1f, 1.1f, 1.1f, 1.0f));
    mesh.Cone({0.0f, 3.4f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.8f, 2.0f, 6, needles * glm::vec4(1.2f, 1.2f, 1.2f, 1.0f));
}

void Bush(Engine::MeshBuilder& mesh, glm::vec4 leaves) {
    // Low flattened domes, sunk into the grass.
    mesh.Sphere({0.0f, 0.2f, 0.0f}, 0.75f, 3, 7, leaves);
    mesh.Sphere({0.55f, 0.1f, 0.3f}, 0.5f, 2, 6, leaves * glm::vec4(1.2f, 1.15f, 1.1f, 1.0f));
}

void AddPlant(Engine::MeshBuilder& mesh, const Plant& plant, bool wooded) {
    const glm::vec3 foot{plant.x, GroundAt(plant.x, plant.z, wooded), plant.z};
    // Turned by where it stands, so that repeated shapes do not all face one way.
    const float turn = Fraction(plant.x * 0.37f + plant.z * 0.11f) * glm::two_pi<float>();
    const auto tint = static_cast<std::size_t>(plant.tint);
    switch (plant.shape) {
        case Shape::Round:
            Place(mesh, foot, glm::vec3(plant.size), turn);
            RoundTree(mesh, kCrowns[tint % kCrowns.size()]);
            break;
        case Shape::Conifer:
            Place(mesh, foot, glm::vec3(plant.size), turn);
            Conifer(mesh, kNeedles[tint % kNeedles.size()]);
            break;
        case Shape::Bush:
            Place(mesh, foot, plant.size * glm::vec3(1.0f, 0.7f, 1.0f), turn);  // wider than tall
            Bush(mesh, kBushes[tint % kBushes.size()]);
            break;
    }
    mesh.ResetPlacement();
}

// Trees scattered over the hills in a fixed pattern of the design. Only High has them: far off
// they cover few pixels for their many vertices.
void AddHillTrees(Engine::MeshBuilder& high, bool wooded) {
    constexpr int kPerSide = 7;
    const float shift = wooded ? 0.31f : 0.74f;
    for (float side : {-1.0f, 1.0f}) {
        for (int i = 0; i < kPerSide; ++i) {
            const float k = static_cast<float>(i) + (side > 0.0f ? 0.5f : 0.0f);
            const float across = Fraction(k * 0.618f + shift);
            const float along = Fraction(k * 0.382f + shift * 0.5f);
            Plant plant;
            plant.shape = (i + (wooded ? 0 : 1)) % 3 == 0 ? Shape::Round : Shape::Conifer;
            plant.x = side * (34.0f + 50.0f * across);
            plant.z = 2.0f + 36.0f * along;
            plant.size = 0.9f + 0.5f * Fraction(k * 0.77f);
            plant.tint = i;
            plant.tier = RoadScenery::kHigh;
            AddPlant(high, plant, wooded);
        }
    }
}

// Post and two rails along either field edge.
void AddFences(Engine::MeshBuilder& mesh) {
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * kFenceX;
        for (float z = kFencePostSpacing * 0.5f; z < L; z += kFencePostSpacing) {
            mesh.Box({x, kVergeTop + 0.55f, z}, {0.06f, 0.6f, 0.06f}, kWood);
        }
        for (float y : {0.45f, 0.9f}) {
            mesh.Box({x + side * 0.08f, kVergeTop + y, L * 0.5f}, {0.025f, 0.05f, L * 0.5f}, kWood * 1.15f);
        }
    }
}

// Faceted rolling ground beyond both verges between two of the grid's columns, coloured lighter
// up the slopes.
void AddHills(Engine::MeshBuilder& mesh, bool wooded, std::size_t fromColumn, std::size_t toColumn) {
    const auto colour = [](float height) {
        const float t = std::clamp(height / 9.0f, 0.0f, 1.0f);
        return kHillLow + (kHillHigh - kHillLow) * t;
    };
    for (float side : {-1.0f, 1.0f}) {
        for (std::size_t c = fromColumn; c < toColumn; ++c) {
            // x0 < x1 on either side, so that each quad faces up.
            const float x0 = side > 0.0f ? kHillColumns[c] : -kHillColumns[c + 1];
            const float x1 = side > 0.0f ? kHillColumns[c + 1] : -kHillColumns[c];
            for (int r = 0; r < kHillRows; ++r) {
                const float z0 = L * static_cast<float>(r) / kHillRows;
                const float z1 = L * static_cast<float>(r + 1) / kHillRows;
                const glm::vec3 a{x0, RoadScenery::HillHeight(x0, z0, wooded), z0};
                const glm::vec3 b{x0, RoadScenery::HillHeight(x0, z1, wooded), z1};
                const glm::vec3 d{x1, RoadScenery::HillHeight(x1, z0, wooded), z0};
                const glm::vec3 e{x1, RoadScenery::HillHeight(x1, z1, wooded), z1};
                mesh.Quad(a, b, e, d, colour((a.y + b.y + d.y + e.y) * 0.25f));
            }
        }
    }
}

Engine::MeshRenderer& AddTier(Engine::SceneObject& piece, const char* name, const Engine::MeshBuilder& mesh, int tier) {
    Engine::SceneObject& part = Engine::CreateObject(name, &piece.GetTransform());
    auto& renderer = part.AddComponent<Engine::MeshRenderer>(mesh.Build(), kMatte);
    renderer.minimumQualityLevel = tier;
    return renderer;
}

}

float RoadScenery::HillHeight(float x, float z, bool wooded) {
    constexpr float kBase = -0.1f;  // just under the verge's grass
    const float across = std::fabs(x);
    if (across <= kHillsFrom) return kBase;
    const float phase = x < 0.0f ? 2.1f : 0.4f;
    const float rise = SmoothStep(kHillsFrom, 64.0f, across);
    // Shared by both designs and repeating with the piece's length, so every seam matches.
    const float along = glm::two_pi<float>() * z / L;
    const float ridge = 3.5f + 2.0f * std::sin(across * 0.06f + phase) + 1.2f * std::sin(along + across * 0.05f + phase);
    // Each design's own swell, gone at both ends of the piece with the slope there.
    const float s = std::sin(glm::pi<float>() * z / L);
    const float swell = wooded ? 2.8f * std::sin(across * 0.11f + phase * 1.3f) : 1.6f * std::cos(across * 0.09f + phase) - 1.2f;
    // Farther out the land climbs on, closing the view before the fog does.
    const float far = std::max(across - 60.0f, 0.0f) * 0.1f;
    return kBase + rise * std::max(ridge + s * s * swell, 0.5f) + far;
}

void RoadScenery::Build(Engine::SceneObject& piece, bool wooded) {
    Engine::MeshBuilder tiers[3];
    for (const Plant& plant : wooded ? std::span<const Plant>(kWoodedPlants) : std::span<const Plant>(kOpenPlants)) {
        AddPlant(tiers[plant.tier], plant, wooded);
    }
    AddHillTrees(tiers[kHigh], wooded);
    AddFences(tiers[kHigh]);
    constexpr const char* kNames[3] = {"Trees", "Scenery Middle", "Scenery High"};
    for (int tier = kLow; tier <= kHigh; ++tier) {
        if (!tiers[tier].Empty()) AddTier(piece, kNames[tier], tiers[tier], tier);
    }
    Engine::MeshBuilder near, far;
    AddHills(near, wooded, 0, kNearColumns - 1);
    AddHills(far, wooded, kNearColumns - 1, kHillColumns.size() - 1);
    // Gentle slopes: they take the trees' shadows and would throw next to none of their own. Near
    // and far are two renderers so that the far ones can be left out past the draw distance.
    AddTier(piece, "Hills", near, kHigh).castShadows = false;
    AddTier(piece, "Far Hills", far, kHigh).castShadows = false;
}

}
