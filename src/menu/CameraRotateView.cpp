#include "menu/CameraRotateView.h"

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Korvan::MenuScene {

namespace {
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr float kTooClose = 1e-4f;  // m: on the target itself there is no direction to look in
}

void CameraRotateView::Start() {
    if (!_target) return;
    const glm::vec3 away = GetTransform().Position() - _target->Position();
    _radius = glm::length(glm::vec2(away.x, away.z));
    _height = away.y;
}

void CameraRotateView::Update() {
    if (!_target || _radius < kTooClose) return;
    Engine::Transform& self = GetTransform();
    const glm::vec3 target = _target->Position();
    const glm::vec3 look = glm::normalize(target - self.Position());
    self.SetRotation(glm::quatLookAtLH(look, kUp));
    const glm::vec3 moved = self.Position() + self.Right() * (kSpeed * Engine::Time::DeltaTime());
    // Back onto the circle it started on: the same radius about the target, at the same height.
    const glm::vec2 around{moved.x - target.x, moved.z - target.z};
    const float length = glm::length(around);
    if (length < kTooClose) return;
    const glm::vec2 onCircle = around * (_radius / length);
    self.SetPosition({target.x + onCircle.x, target.y + _height, target.z + onCircle.y});
}

}
