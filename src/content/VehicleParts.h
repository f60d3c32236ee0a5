#pragma once
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"

#include <glm/vec4.hpp>

#include <memory>

namespace Korvan::Engine {
class Mesh;
class SceneObject;
}

namespace Korvan::Content {

// What player and traffic cars are drawn from: one mesh per material (shapes take their colour
// from the material, so they are built in white), the materials both kinds share, and wheels.
struct VehicleParts {
    static constexpr glm::vec4 kWhite{1.0f};
    static constexpr glm::vec4 kTyreColor{0.03f, 0.03f, 0.03f, 1.0f};
    static constexpr float kArchSpace = 0.05f;  // m between a tyre and its arch
    static constexpr Engine::Material kWheels{{1.0f, 1.0f, 1.0f, 1.0f}, 0.4f, 0.4f, false};
    static constexpr Engine::Material kHeadlight{{1.0f, 0.97f, 0.85f, 1.0f}, 0.0f, 0.9f, true};
    static constexpr Engine::Material kTailLight{{0.8f, 0.02f, 0.02f, 1.0f}, 0.0f, 0.9f, true};

    Engine::MeshBuilder paint, second, glass, trim, headlights, tailLights;

    // A child of parent named name drawing mesh in material; nothing for an empty mesh.
    static void AddRenderer(Engine::SceneObject& parent, const char* name, const Engine::MeshBuilder& mesh,
                            const Engine::Material& material);
    // A tyre and rim about the wheel's own centre, the rim facing outward (+1 or -1 along its x).
    static std::shared_ptr<const Engine::Mesh> Wheel(float radius, float width, glm::vec4 rimColor, float outward,
                                                     int segments);
};

}
