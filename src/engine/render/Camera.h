#pragma once
#include "engine/scene/BehaviourOf.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace Korvan::Engine {

// A view into the scene from its object's placement, looking along the object's forward (+z).
// The world is left-handed (+x to the right of +z, +y up), so the view keeps world +x on the
// right-hand side of the screen. Headless it is only data; the renderer draws through Main().
class Camera final : public BehaviourOf<Camera> {
public:
    float fieldOfView = 60.0f;      // degrees, vertical
    float nearClipPlane = 0.3f;     // m
    float farClipPlane = 1000.0f;   // m

    // The camera the game is seen through: the first one enabled of those active now; nullptr if none.
    static Camera* Main();

    // World to view space: +x right, +y up, +z the depth ahead of the camera.
    glm::mat4 ViewMatrix() const;
    // View to clip space for a width/height aspect; farLimit (m, > 0) brings the far plane in.
    glm::mat4 ProjectionMatrix(float aspect, float farLimit = 0.0f) const;
    // x 0 at the left edge to 1 at the right, y 0 at the bottom to 1 at the top, z the depth in m
    // (negative behind the camera).
    glm::vec3 WorldToViewportPoint(glm::vec3 world, float aspect) const;

    void OnEnable() override;
    void OnDisable() override;
    void Inspect(Readout& out) const override;

private:
    static inline std::vector<Camera*> enabled_;
};

}
