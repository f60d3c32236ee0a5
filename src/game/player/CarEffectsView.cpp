/*
 * Turns a car's physics contacts into sparks and camera shake. A contact has to pass the layer
 * mask and then the kHardHit speed before anything shows, and the shake also requires this car to
 * be the active player vehicle.
 */
#include "game/player/CarEffectsView.h"

#include "common/extensions/LayerMaskExtensions.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/vehicle/CarController.h"
#include "game/player/CrashEffects.h"

#include <algorithm>

namespace Korvan::GameScene {

void CarEffectsView::OnCollisionEnter(const Engine::Collision& collision) {
    if (!Common::Extensions::Contains(_layerMask, collision.otherLayer)) return;
    if (collision.relativeSpeed < CrashEffects::kHardHit) return;
    const Engine::RigidBody* body = GetSceneObject().GetComponent<Engine::RigidBody>();
    // Sparks inherit part of the car's velocity; without a body they start from rest.
    const glm::vec3 velocity = body ? body->Velocity() : glm::vec3(0.0f);
    CrashEffects::Sparks(collision.point, velocity, collision.relativeSpeed);
    const Engine::CarController* controller = GetSceneObject().GetComponent<Engine::CarController>();
    if (controller && controller == Engine::CarController::ActivePlayerVehicle()) {
        CrashEffects::ShakeCamera(ShakeAmplitude(collision.relativeSpeed), kShakeSeconds);
    }
}

// A hit at 12 m/s gives 0.2 m; below 4.8 m/s the result stays at 0.08, above 27 m/s at 0.45.
float CarEffectsView::ShakeAmplitude(float hitSpeed) { return std::clamp(hitSpeed / 60.0f, 0.08f, 0.45f); }

}
