/*
 * Turns a fan of raycasts into steering and handbrake values for one physics step. GetInput starts
 * from a default AIInput and hands it to FixedRaycasts, which refreshes the cached aim of each
 * line, casts the whole batch in one call and then sums what the hits ask for. The cache and the
 * ray and hit buffers are mutable scratch space behind const methods, so calls on the same view
 * must not overlap. Awake only reports bad lines; the casting code copes with them by itself.
 */
#include "game/rival/AICarRaycastView.h"

#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Readout.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace Korvan::GameScene {

std::vector<AICarRaycastView::RaycastLine> AICarRaycastView::DefaultLines() {
    return {
        {20.0f, 10.0f, -1.0f, false},  // -10°
        {50.0f, 20.0f, -6.0f, false},  // -4°
        {30.0f, 20.0f, -10.0f, true},  // -2°
        {30.0f, 0.0f, 1.0f, true},     //  0°
        {30.0f, 20.0f, 10.0f, true},   //  2°
        {50.0f, 20.0f, 6.0f, false},   //  3°
        {20.0f, 10.0f, 1.0f, false},   //  10°
    };
}

// Floor, not truncation, so the default lines are not symmetric: 20 / -6 = -3.33 gives -4, while
// 20 / 6 = 3.33 gives 3. The bound of a million keeps the cast to int within range.
int AICarRaycastView::Yaw(const RaycastLine& line) {
    const float degrees = std::floor(line.raycastAngle / line.raycastStepAngle);
    if (!std::isfinite(degrees) || std::abs(degrees) > 1.0e6f) return 0;
    return static_cast<int>(degrees);
}

float AICarRaycastView::Steer(const RaycastLine& line, float distance) {
    // The straight-ahead ray counts with the right-hand ones: it steers left.
    return SteerFrom(Yaw(line) >= 0 ? 1.0f : -1.0f, line.raycastLength, distance);
}

// The strength grows linearly from 0 at the ray's end to 1 at its origin: a right-hand hit (side
// 1) 5 m along a 20 m ray gives -(1 - 5 / 20) = -0.75.
float AICarRaycastView::SteerFrom(float side, float length, float distance) {
    return -side * (1.0f - distance / length);
}

void AICarRaycastView::Refresh(std::size_t index) const {
    const RaycastLine& line = raycastLines[index];
    const RaycastLine& seen = aims_[index].line;
    // A NaN never equals itself: such a line is worked out every step, as before.
    if (seen.raycastLength == line.raycastLength && seen.raycastAngle == line.raycastAngle &&
        seen.raycastStepAngle == line.raycastStepAngle && seen.brake == line.brake) {
        return;
    }
    // As Maths::AngleAxis takes the half-angle, so the rays point the same to the bit.
    const float half = glm::radians(static_cast<float>(Yaw(line))) * 0.5f;
    aims_[index] = {line, Engine::Maths::Cos(half), Engine::Maths::Sin(half), Yaw(line) >= 0 ? 1.0f : -1.0f};
}

AIInput AICarRaycastView::GetInput() const {
    AIInput input;
    FixedRaycasts(input);
    return input;
}

void AICarRaycastView::FixedRaycasts(AIInput& input) const {
    const Engine::Transform& transform = GetTransform();
    const glm::vec3 origin = transform.Position() + glm::vec3(0.0f, _originHeight, 0.0f);
    const glm::vec3 forward = transform.Forward();
    const glm::vec3 up = transform.Up();
    // NaN seeds fail the comparison in Refresh, so each new entry is worked out before its first
    // use.
    if (aims_.size() != raycastLines.size()) aims_.assign(raycastLines.size(), Aim{{NAN, NAN, NAN, false}});
    rays_.resize(raycastLines.size());
    hits_.resize(raycastLines.size());
    for (std::size_t i = 0; i < raycastLines.size(); ++i) {
        Refresh(i);
        const RaycastLine& line = raycastLines[i];
        const glm::quat yaw(aims_[i].cosine, up * aims_[i].sine);
        // A line refused at Awake casts nothing: a length of zero never hits.
        rays_[i] = {origin, yaw * forward, line.raycastLength > 0.0f ? line.raycastLength : 0.0f};
    }
    Engine::Physics::Raycasts(rays_, obstacleLayers, hits_);
    float rayInput = 0.0f;
    float handbrake = 0.0f;
    for (std::size_t i = 0; i < raycastLines.size(); ++i) {
        if (!hits_[i]) continue;
        // Opposing hits cancel before the clamp: 15 m along the left 30 m braking ray gives 0.5
        // and 6 m along the right one gives -0.8, so rayInput ends at -0.3 with the handbrake on.
        rayInput += SteerFrom(aims_[i].side, raycastLines[i].raycastLength, hits_[i]->distance);
        if (raycastLines[i].brake) handbrake = 1.0f;
    }
    input.handbrakeInput = handbrake;
    input.rayInput = std::clamp(rayInput, -1.0f, 1.0f);
    input.steerInput = input.rayInput;
}

void AICarRaycastView::Awake() {
    for (std::size_t i = 0; i < raycastLines.size(); ++i) {
        const RaycastLine& line = raycastLines[i];
        // Written as a negated test so that a NaN length is reported too.
        if (!(line.raycastLength > 0.0f)) {
            Engine::Log::Error("{}: ray {} has length {}; it casts nothing", GetSceneObject().Path(), i,
                               line.raycastLength);
        }
        const float degrees = std::floor(line.raycastAngle / line.raycastStepAngle);
        if (!std::isfinite(degrees) || std::abs(degrees) > 1.0e6f) {
            Engine::Log::Error("{}: ray {} has angle {} / {}; it looks straight ahead", GetSceneObject().Path(), i,
                               line.raycastAngle, line.raycastStepAngle);
        }
    }
}

void AICarRaycastView::Inspect(Engine::Readout& out) const {
    out.Add("rays", static_cast<int>(raycastLines.size()));
}

}
