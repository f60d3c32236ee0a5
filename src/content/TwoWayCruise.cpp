/*
 * Keeps a traffic car rolling along its own forward direction on the two-way road. Enabling it
 * draws a random speed and looks up the car's body and view; each fixed step then eases the body's
 * velocity towards that speed until the car is marked as crashed. In other game types it switches
 * itself off before drawing a number.
 */
#include "content/TwoWayCruise.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Inspection.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/frame/GameSceneParameters.h"
#include "game/frame/components/TrafficCarComponent.h"
#include "game/traffic/TrafficCarView.h"

#include <cmath>

namespace Korvan::Content {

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
    // The checks run from left to right, so the pool is asked only once it is known to exist, and
    // Get below is reached only for an entity it holds.
    if (!body_ || !view_ || !view_->trafficCarPool || !view_->trafficCarPool->Has(view_->trafficCarEntity)) return;
    // A crashed car is left to the physics; steering its velocity further would cancel the slide
    // from the impact.
    if (view_->trafficCarPool->Get(view_->trafficCarEntity).isCrash) return;
    const glm::vec3 velocity = body_->Velocity();
    // Blending from a NaN gives a NaN again, so such a step writes nothing.
    if (!std::isfinite(velocity.x) || !std::isfinite(velocity.z)) return;
    const glm::vec3 cruise = GetTransform().Forward() * speed_;
    // The share of the remaining gap closed in this step. With t = 0.02, a car at 10 m/s and a
    // cruise of 20 goes to 10.2, then 10.396, so a nudged car recovers gradually rather than in a
    // jump.
    const float t = kEase * Engine::Time::FixedDeltaTime();
    body_->SetVelocity(velocity + (cruise - velocity) * t);
}

void TwoWayCruise::Inspect(Engine::Inspection& out) const { out.Add("speed", speed_); }

}
