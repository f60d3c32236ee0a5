#include "game/traffic/TwoWayCruise.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/frame/GameSceneParameters.h"
#include "game/frame/components/TrafficCarComponent.h"
#include "game/traffic/TrafficCarView.h"
#include "game/traffic/TwoWayCruiseAhead.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Korvan::GameScene {

namespace {
// Shared by every cruising car: within a step they ask one sorting of the traffic along the road.
TwoWayCruiseAhead ahead;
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

void TwoWayCruise::OnDestroy() { ahead.Forget(); }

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
    return ahead.Wanted(*view_->trafficCarPool, view_->trafficCarEntity, GetTransform().Position(), GetTransform().Forward(), speed_);
}

}
