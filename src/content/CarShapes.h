#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace Korvan::Engine {
class MeshBuilder;
}

namespace Korvan::Content {

// The shapes that cars are drawn with, shared by the player's cars and the traffic. Everything is
// in the car's frame: x across (left is -x), y up, z forward.
class CarShapes final {
public:
    // The lower body, lofted through cross-sections from the nose back to the tail: the upper
    // line runs as (z, y) points; the underside is closed along the sills, with an arch over each
    // wheel that drops straight to the sill. The upper line is raised where it would dip into an
    // arch. Each section bulges at the flanks, the top edge and the underside drawn in from them,
    // and the sections narrow toward both ends, so the body reads as pressed metal, not a slab.
    struct Side {
        std::vector<glm::vec2> top;     // (z, y), nose first
        float sill = 0.0f;              // y of the underside
        std::vector<glm::vec2> wheels;  // (z, y) wheel centres
        float archRadius = 0.35f;
        float endTaper = 0.1f;          // share of the half width the very nose and tail give up
        float shoulderTuck = 0.05f;     // m the top edge stands in from the flank
    };
    static void LowerBody(Engine::MeshBuilder& out, Side side, float halfWidth, glm::vec4 color);
    // Half the lower body's width at the very nose and tail, where lamps and bumpers must fit.
    static float EndHalfWidth(const Side& side, float halfWidth) { return halfWidth * (1.0f - side.endTaper); }
    // Dark wells just inside the lower body's arches, so that the wheels stand out against them.
    static void ArchLiners(Engine::MeshBuilder& out, const Side& side, float halfWidth, glm::vec4 color);

    // A greenhouse from a foot on the shoulders to a narrower, shorter roof, painted, with dark
    // windows set into it: windscreen, rear window and two windows each side.
    struct Cabin {
        float footY = 0.0f, roofY = 1.0f;
        float footFront = 1.0f, footRear = -1.0f;  // z
        float roofFront = 0.5f, roofRear = -0.5f;  // z
        float footHalfWidth = 0.8f, roofHalfWidth = 0.65f;
        bool sideWindows = true;  // vans show only the front pair
        bool rearWindow = true;
    };
    static void Greenhouse(Engine::MeshBuilder& paint, Engine::MeshBuilder& glass, const Cabin& cabin,
                           glm::vec4 paintColor, glm::vec4 glassColor);

    // A flat panel inset into the face a, b, c, d (bottom left, bottom right, top right, top left)
    // by shares of its sides, standing off it by a few millimetres toward outside (a point away
    // from the body's middle), so that it shows on top of the face.
    static void Panel(Engine::MeshBuilder& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec2 uRange,
                      glm::vec2 vRange, glm::vec3 inside, glm::vec4 color);
    // A four-sided face turned so that it faces away from inside.
    static void FaceOut(Engine::MeshBuilder& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 inside,
                        glm::vec4 color);
};

}
