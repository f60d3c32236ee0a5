#include "menu/CameraRotateView.h"

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Korvan::MenuScene {

namespace {
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr float kTooClose = 1e-4f;  // m: on the target itself there is no direction to look in
}

void CameraRotateView::Start() {
    if (_target) _distance = glm::length(GetTransform().Position() - _target->Position());
}

void CameraRotateView::Update() {
    if (!_target || _distance < kTooClose) return;
    Engine::Transform& self = GetTransform();
    const glm::vec3 target = _target->Position();
    const glm::vec3 look = glm::normalize(target - self.Position());
    self.SetRotation(glm::quatLookAtLH(look, kUp));
    const glm::vec3 moved = self.Position() + self.Right() * (kSpeed * Engine::Time::DeltaTime());
    const glm::vec3 away = moved - target;
    const float length = glm::length(away);
    if (length < kTooClose) return;
    self.SetPosition(target + away * (_distance / length));
}

}
