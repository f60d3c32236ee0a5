#include "game/traffic/TwoWayCruise.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/frame/GameSceneParameters.h"
#include "game/frame/components/TrafficCarComponent.h"
#include "game/traffic/TrafficCarView.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Korvan::GameScene {

namespace {
constexpr float kLaneHalfWidth = 1.0f;  // m across within which another car is in its lane
}

void TwoWayCruise::OnEnable() {
    // Only the two-way road lacks a cruise of its rules; the run's type is known once cars appear.
    if (GameScene::GameSceneParameters::gameType != GameScene::Data::GameType::TwoWay) {
        SetEnabled(false);
        return;
    }
    speed_ = Engine::Random::Range(kMinSpeed, kMaxSpeed);
    body_ = GetSceneObject().GetComponent<Engine::RigidBody>();
    view_ = GetSceneObject().GetComponent<GameScene::TrafficCarView>();
}

void TwoWayCruise::FixedUpdate() {
    if (!body_ || !view_ || !view_->trafficCarPool || !view_->trafficCarPool->Has(view_->trafficCarEntity)) return;
    if (view_->trafficCarPool->Get(view_->trafficCarEntity).isCrash) return;
    const glm::vec3 velocity = body_->Velocity();
    if (!std::isfinite(velocity.x) || !std::isfinite(velocity.z)) return;
    const glm::vec3 forward = GetTransform().Forward();
    const float wanted = WantedSpeed();
    const float rate = wanted < glm::dot(velocity, forward) ? kBrake : kEase;
    const float t = std::min(rate * Engine::Time::FixedDeltaTime(), 1.0f);
    body_->SetVelocity(velocity + (forward * wanted - velocity) * t);
}

float TwoWayCruise::WantedSpeed() const {
    auto& cars = *view_->trafficCarPool;
    const glm::vec3 me = GetTransform().Position();
    const glm::vec3 forward = GetTransform().Forward();
    float wanted = speed_;
    for (int other : cars.Entities()) {
        if (other == view_->trafficCarEntity) continue;
        const GameScene::Components::TrafficCarComponent& car = cars.Get(other);
        if (!car.transform || !car.rigidbody) continue;
        const glm::vec3 d = car.transform->Position() - me;
        const float along = glm::dot(d, forward);
        if (along <= 0.0f || along > kLookAhead || std::fabs(d.x) > kLaneHalfWidth) continue;
        const float theirs = std::max(glm::dot(car.rigidbody->Velocity(), forward), 0.0f);
        wanted = std::min(wanted, std::max(theirs + (along - kGap) * kCloseRate, 0.0f));
    }
    return wanted;
}

}
