/*
 * Turns a camera's placement and lens settings into view and projection matrices, and carries
 * world points through both to viewport fractions. Enabled cameras share one static list, filled
 * by OnEnable and emptied by OnDisable, from which Main picks.
 */
#include "engine/render/Camera.h"

#include "engine/scene/Readout.h"
#include "engine/scene/Transform.h"

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace Korvan::Engine {

namespace {
// Past this a very narrow viewport would see the world bent around its edges; it loses its sides.
constexpr float kMaxWidened = 120.0f;  // degrees, vertical
}

Camera* Camera::Main() {
    Camera* main = nullptr;
    for (Camera* camera : enabled_) {
        // The strict comparison keeps the earlier camera on a tie: depths 0, -1, -1 give the
        // second.
        if (!main || camera->depth < main->depth) main = camera;
    }
    return main;
}

void Camera::OnEnable() {
    // The search keeps a camera from being listed twice if it is enabled again.
    if (std::find(enabled_.begin(), enabled_.end(), this) == enabled_.end()) enabled_.push_back(this);
}

void Camera::OnDisable() { std::erase(enabled_, this); }

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    const glm::vec3 eye = t.Position();
    // The left-handed look-at puts +x to the right when looking along +z with +y up, which is the
    // game's own frame; a right-handed one would show the world mirrored.
    return glm::lookAtLH(eye, eye + t.Forward(), t.Up());
}

float Camera::VerticalFieldOfView(float aspect) const {
    const float vertical = std::clamp(fieldOfView, 1.0f, 179.0f);
    if (minHorizontalFieldOfView <= 0.0f) return vertical;
    const float halfWidth = std::tan(glm::radians(std::clamp(minHorizontalFieldOfView, 1.0f, 179.0f)) * 0.5f);
    // Half-width over aspect is half-height. With both fields at 60 degrees, aspect 0.5 gives
    // 0.577 / 0.5 = 1.155, about 98 degrees; aspect 0.25 would give 133 and is held to 120; aspect
    // 2 gives 32, so 60 stays.
    const float widened = glm::degrees(2.0f * std::atan(halfWidth / std::max(aspect, 1e-3f)));
    return std::max(vertical, std::min(widened, kMaxWidened));
}

glm::mat4 Camera::ProjectionMatrix(float aspect, float farLimit) const {
    const float nearPlane = std::max(nearClipPlane, 0.01f);
    float farPlane = std::max(farClipPlane, nearPlane * 2.0f);
    // The limit can only bring the far plane nearer, and never closer than twice the near one:
    // near 0.3 with limit 0.5 gives 0.6.
    if (farLimit > 0.0f) farPlane = std::max(std::min(farPlane, farLimit), nearPlane * 2.0f);
    const float fov = glm::radians(VerticalFieldOfView(aspect));
    return glm::perspectiveLH_NO(fov, std::max(aspect, 1e-3f), nearPlane, farPlane);
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world, float aspect) const {
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix(aspect) * view;
    // clip.w is the depth ahead, so a point level with the camera would divide by zero. Behind the
    // camera w stays negative and x and y come out mirrored; callers must look at the sign of z.
    const float w = std::fabs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

void Camera::Inspect(Readout& out) const {
    if (depth != 0.0f) out.Add("depth", depth);
    if (viewport.x != 0.0f || viewport.y != 0.0f || viewport.width != 1.0f || viewport.height != 1.0f) {
        out.Add("viewport", fmt::format("{} {} {} {}", viewport.x, viewport.y, viewport.width, viewport.height));
    }
    if (cullingMask != LayerMask::Everything()) out.Add("cullingMask", static_cast<double>(cullingMask.value));
    if (clearDepthOnly) out.Add("clearDepthOnly", true);
}

}
