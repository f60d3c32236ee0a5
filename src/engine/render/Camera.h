#pragma once
#include "engine/physics/LayerMask.h"
#include "engine/scene/BehaviourOf.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace Korvan::Engine {

// Where on the screen a camera draws, as fractions of the window: x from the left edge, y from the
// bottom edge (as viewport points are), width and height. The default is the whole window.
struct ViewportRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
};

// A view into the scene from its object's placement, looking along the object's forward (+z).
// The world is left-handed (+x to the right of +z, +y up), so the view keeps world +x on the
// right-hand side of the screen. Headless it is only data; the renderer draws every enabled camera,
// lowest depth first, each into its own viewport.
class Camera final : public BehaviourOf<Camera> {
public:
    float fieldOfView = 60.0f;      // degrees, vertical
    // Degrees; 0 for none. A viewport taller than this allows (a phone held upright) widens the
    // vertical field until the horizontal one is this wide, so the sides of the view stay in it.
    float minHorizontalFieldOfView = 0.0f;
    float nearClipPlane = 0.3f;     // m
    float farClipPlane = 1000.0f;   // m
    float depth = 0.0f;             // drawing order: lower first, so higher ones draw over them
    ViewportRect viewport;
    // Only renderers whose object's layer is in the mask are drawn by this camera.
    LayerMask cullingMask = LayerMask::Everything();
    // True: keeps what the cameras before it drew and clears only depth in its viewport (an
    // overlay, with no sky of its own). False: clears its viewport to the sky.
    bool clearDepthOnly = false;

    // The camera the game is seen through: of those enabled now, the one of lowest depth, the first
    // enabled among equals; nullptr if none.
    static Camera* Main();
    // The enabled cameras in the order they were enabled.
    static const std::vector<Camera*>& EnabledCameras() { return enabled_; }

    // World to view space: +x right, +y up, +z the depth ahead of the camera.
    glm::mat4 ViewMatrix() const;
    // The vertical field of view in degrees at a width/height aspect: fieldOfView, or wider where
    // minHorizontalFieldOfView asks for it.
    float VerticalFieldOfView(float aspect) const;
    // View to clip space for a width/height aspect; farLimit (m, > 0) brings the far plane in.
    glm::mat4 ProjectionMatrix(float aspect, float farLimit = 0.0f) const;
    // x 0 at the left edge to 1 at the right, y 0 at the bottom to 1 at the top, z the depth in m
    // (negative behind the camera).
    glm::vec3 WorldToViewportPoint(glm::vec3 world, float aspect) const;

    void OnEnable() override;
    void OnDisable() override;
    static void Fields(auto& field) {
        field(&Self::fieldOfView, "fieldOfView");
        field(&Self::minHorizontalFieldOfView);
        field(&Self::nearClipPlane, "nearClipPlane");
        field(&Self::farClipPlane, "farClipPlane");
        field(&Self::depth);
        field(&Self::viewport);
        field(&Self::cullingMask);
        field(&Self::clearDepthOnly);
    }
    // Beyond the list: depth, viewport, mask and depth clearing, only where they differ from the defaults.
    void Inspect(Readout& out) const override;

private:
    static inline std::vector<Camera*> enabled_;
};

}
