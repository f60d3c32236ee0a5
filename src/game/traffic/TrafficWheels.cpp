#include "game/traffic/TrafficWheels.h"

#include "engine/core/Maths.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Screen.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace Korvan::GameScene {

void TrafficWheels::OnEnable() {
    body_ = GetSceneObject().GetComponent<Engine::RigidBody>();
    wheelCount = std::clamp(wheelCount, 0, kMaxWheels);
}

void TrafficWheels::Update() {
    // Two dozen cars times four wheels would be a tenth of a headless frame, for nothing seen: with
    // nothing drawn the base hook takes this behaviour out of the update pass for good.
    if (!Engine::Screen::IsDrawn()) return Behaviour::Update();
    if (!body_ || radius <= 0.0f) return;
    const float speed = glm::dot(body_->Velocity(), GetTransform().Forward());
    if (!std::isfinite(speed)) return;
    // The top of a wheel runs ahead of the car, which for an axle along x is a positive turn.
    angle_ = std::fmod(angle_ + speed * Engine::Time::DeltaTime() / radius, glm::two_pi<float>());
    if (angle_ < 0.0f) angle_ += glm::two_pi<float>();
    const glm::quat turn = Engine::Maths::AngleAxis(angle_, glm::vec3(1.0f, 0.0f, 0.0f));
    for (int i = 0; i < wheelCount; ++i) {
        if (wheels[static_cast<std::size_t>(i)]) wheels[static_cast<std::size_t>(i)]->SetLocalRotation(turn);
    }
}

}
