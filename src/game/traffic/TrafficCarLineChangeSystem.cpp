#include "game/traffic/TrafficCarLineChangeSystem.h"

#include "engine/core/Maths.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ecs/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Blend.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/traffic/RoadLineView.h"
#include "game/traffic/TrafficCarView.h"

#include "game/frame/SceneData.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

namespace Korvan::GameScene::Systems {

namespace {
constexpr float kToleranceDivisor = 30.0f;  // speed / this is the arrival tolerance, m
constexpr float kRoadEdge = 3.5f;           // m: a change ends at this |x| whatever the lanes
constexpr float kChangeYaw = 1.0f;          // degrees of the wanted heading while changing
constexpr float kBlendRate = 3.0f;          // 1/s: rotation and velocity toward what is wanted
constexpr float kSpinDecay = 10.0f;         // 1/s: angular velocity toward rest
constexpr float kMinDecision = 20.0f;       // s
constexpr float kMaxDecision = 50.0f;       // s
constexpr float kProbeOffset = 1.2f;        // m beside the car's centre, toward the chosen lane
constexpr float kProbeRadius = 1.0f;        // m

using ChangingLines = TrafficCarComponent::ChangingLines;

const glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

// Times zero, a finite component gives a zero and an infinite or NaN one gives NaN: one sum
// answers for them all without a branch each.
bool IsFinite(glm::vec3 v) { return v.x * 0.0f + v.y * 0.0f + v.z * 0.0f == 0.0f; }
bool IsFinite(glm::quat q) { return q.x * 0.0f + q.y * 0.0f + q.z * 0.0f + q.w * 0.0f == 0.0f; }

// A rotation's four components as two words, for the checks below that need no arithmetic.
struct QuatBits {
    std::uint64_t low, high;
};
QuatBits Bits(glm::quat q) {
    static_assert(sizeof(QuatBits) == sizeof(glm::quat));
    QuatBits bits;
    std::memcpy(&bits, &q, sizeof bits);  // not bit_cast: the browser build's library lacks it
    return bits;
}
constexpr std::uint64_t kNoSigns = 0x7FFFFFFF7FFFFFFFull;

// Any component other than zero (of either sign).
bool IsSet(glm::quat q) {
    const QuatBits bits = Bits(q);
    return ((bits.low | bits.high) & kNoSigns) != 0;
}

// Bit for bit, so that a zero's sign counts too.
template <class T>
bool Same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

glm::quat Yaw(float degrees) { return Engine::Maths::AngleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)); }

// The layers the traffic cars' objects are on, less those no cast hits.
Engine::LayerMask TrafficLayers(Pool<TrafficCarComponent>& cars, Filter& traffic) {
    Engine::LayerMask mask = Engine::LayerMask::Nothing();
    for (int entity : traffic) {
        if (const Engine::Transform* transform = cars.Get(entity).transform) {
            mask = mask | Engine::LayerMask::Of(transform->GetSceneObject().Layer());
        }
    }
    return {mask.value & Engine::LayerMask::DefaultRaycastLayers().value};
}

void EndChange(TrafficCarComponent& car, int lane) {
    car.currentLineIndex = lane;
    car.changingLines = ChangingLines::Straight;
    car.steeringAngle = kIdentity;
}
}

void TrafficCarLineChangeSystem::ContinueChange(TrafficCarComponent& car, float x,
                                                const std::vector<RoadLineView*>& roadLines) {
    const float tolerance = car.speed / kToleranceDivisor;
    const int last = static_cast<int>(roadLines.size()) - 1;
    if (car.changingLines == ChangingLines::Right) {
        if (car.currentLineIndex >= last || x >= kRoadEdge) return EndChange(car, car.currentLineIndex);
        const float target = roadLines[car.currentLineIndex + 1]->GetTransform().Position().x;
        if (x >= target - tolerance) return EndChange(car, car.currentLineIndex + 1);
        car.steeringAngle = kIdentity * Yaw(kChangeYaw);
    } else if (car.changingLines == ChangingLines::Left) {
        if (car.currentLineIndex <= 0 || x <= -kRoadEdge) return EndChange(car, car.currentLineIndex);
        const float target = roadLines[car.currentLineIndex - 1]->GetTransform().Position().x;
        if (x <= target + tolerance) return EndChange(car, car.currentLineIndex - 1);
        car.steeringAngle = kIdentity * Yaw(-kChangeYaw);
    }
}

glm::vec3 TrafficCarLineChangeSystem::Forward(glm::quat q) {
    // The general form is v + 2 (w (u x v) + u x (u x v)) with u the rotation's x, y, z. With v
    // = +z, u x v is (y, -x, 0) and u x (u x v) is (xz, yz, -x^2 - y^2), the same products in the
    // same order. What is left out are products with zero, and where they would decide a sign of
    // zero, the leading 0 + and 1 + give the same answer either way.
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    return {0.0f + (y * w + x * z) * 2.0f, 0.0f + (-x * w + y * z) * 2.0f, 1.0f + (-(x * x) - y * y) * 2.0f};
}

bool TrafficCarLineChangeSystem::IsLaneTaken(const std::vector<Engine::RaycastHit>& hits, glm::vec3 ownPosition) {
    for (const Engine::RaycastHit& hit : hits) {
        const Engine::SceneObject* object = hit.object;
        if (!object || !object->GetComponent<TrafficCarView>()) continue;
        if (object->GetTransform().Position() != ownPosition) return true;
    }
    return false;
}

// A probe that hits nothing, at the run's start: it sizes the scratch for a hit on every body.
void TrafficCarLineChangeSystem::Init(Systems& systems) {
    blends_.assign(static_cast<std::size_t>(systems.GetWorld().Filter<TrafficCarComponent>().Count()), Blends{});
    Engine::Physics::SphereCastAll(glm::vec3(0.0f), kProbeRadius, glm::vec3(0.0f, 0.0f, 1.0f), 1.0f,
                                   Engine::LayerMask::Nothing(), hits_);
}

void TrafficCarLineChangeSystem::Run(Systems& systems) {
    const auto& data = systems.GetShared<SceneData>();
    if (data.gameType == GameType::TwoWay) return;
    auto& world = systems.GetWorld();
    auto& cars = world.GetPool<TrafficCarComponent>();
    Filter& traffic = world.Filter<TrafficCarComponent>();
    const float dt = Engine::Time::FixedDeltaTime();
    const float settle = std::clamp(kSpinDecay * dt, 0.0f, 1.0f);
    // Only hits on traffic cars count, so the probe sweeps only their layers: the road's long
    // pieces would cost the sweep most of its work for nothing. Gathered at the first probe.
    std::optional<Engine::LayerMask> probeMask;
    const float rate = kBlendRate * dt;
    std::size_t slot = 0;
    Blends unkept;
    for (int entity : traffic) {
        TrafficCarComponent& car = cars.Get(entity);
        Blends& blends = slot < blends_.size() ? blends_[slot] : unkept;
        ++slot;
        if (!car.rigidbody) continue;
        Engine::Transform& transform = *car.transform;
        // Spin and velocity are written every step, whatever they come to: skipping a write that
        // looks too small to matter changes how a run turns out.
        const glm::quat current = transform.Rotation();
        // Until the first decision the wanted rotation is all zero and leaves the rotation as it is.
        glm::quat turned = current;
        if (IsSet(car.steeringAngle)) {
            if (!blends.turnKnown || !Same(blends.current, current) || !Same(blends.wanted, car.steeringAngle) ||
                !Same(blends.turnRate, rate)) {
                blends.turnKnown = true;
                blends.current = current;
                blends.wanted = car.steeringAngle;
                blends.turned = Engine::Blend::Rotation(current, car.steeringAngle, rate);
                blends.turnRate = rate;
            }
            turned = blends.turned;
        }
        // What the physics hands back is not trusted blindly: a bad value would stay bad for good.
        if (!IsFinite(turned)) turned = IsFinite(current) ? current : kIdentity;
        // A car settled on its heading is not turned: its body keeps the pose the step gave it.
        if (turned != current) car.rigidbody->Turn(turned);

        // Toward rest the spherical blend has no direction to turn and is a plain one: the same
        // sum, without the two lengths it takes to find that out.
        const glm::vec3 spin = car.rigidbody->AngularVelocity();
        const glm::vec3 settled = IsFinite(spin) ? spin + (glm::vec3(0.0f) - spin) * settle : glm::vec3(0.0f);

        // The rotation is finite here: a bad one was replaced above.
        const glm::vec3 cruise = Forward(transform.Rotation()) * car.speed;
        const glm::vec3 velocity = car.rigidbody->Velocity();
        glm::vec3 blended = cruise;
        if (IsFinite(velocity)) {
            if (!blends.paceKnown || !Same(blends.velocity, velocity) || !Same(blends.cruise, cruise) ||
                !Same(blends.paceRate, rate)) {
                blends.paceKnown = true;
                blends.velocity = velocity;
                blends.cruise = cruise;
                blends.blended = Engine::Blend::Spherical(velocity, cruise, rate);
                blends.paceRate = rate;
            }
            blended = blends.blended;
        }
        car.rigidbody->SetVelocities(IsFinite(blended) ? blended : glm::vec3(0.0f),
                                     IsFinite(settled) ? settled : glm::vec3(0.0f));

        if (car.changingLines == ChangingLines::Straight) {
            if (car.timer > 0.0f) {
                car.timer -= dt;
                continue;
            }
            car.changingLines = Engine::Random::Range(0, 2) == 0 ? ChangingLines::Left : ChangingLines::Right;
            car.timer = Engine::Random::Range(kMinDecision, kMaxDecision);
            const glm::vec3 position = transform.Position();
            if (!probeMask) probeMask = TrafficLayers(cars, traffic);
            const float toward = car.changingLines == ChangingLines::Right ? kProbeOffset : -kProbeOffset;
            Engine::Physics::SphereCastAll(position + glm::vec3(toward, 0.0f, 0.0f), kProbeRadius, transform.Forward(),
                                           Engine::Physics::kUnbounded, *probeMask, hits_);
            if (IsLaneTaken(hits_, position)) {
                car.changingLines = ChangingLines::Straight;
                car.steeringAngle = kIdentity;
                continue;
            }
        }
        ContinueChange(car, transform.Position().x, data.roadLines);
    }
}

}
