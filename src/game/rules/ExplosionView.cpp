/*
 * Fires one explosion burst each time the object is enabled, then feeds the fire every frame.
 */
#include "game/rules/ExplosionView.h"

#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/player/CrashEffects.h"

namespace Korvan::GameScene {

void ExplosionView::OnEnable() {
    carry_ = 0.0f;
    glm::vec3 velocity{0.0f};
    // The car's body: the explosion rides on it.
    for (const Engine::Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
        // The nearest ancestor with a body wins; without one the velocity stays zero.
        if (const auto* body = t->GetSceneObject().GetComponent<Engine::RigidBody>()) {
            velocity = body->Velocity();
            break;
        }
    }
    CrashEffects::Explosion(GetTransform().Position(), velocity);
}

// Unscaled time keeps the fire burning while game time is slowed.
void ExplosionView::Update() { CrashEffects::Burn(GetTransform().Position(), Engine::Time::UnscaledDeltaTime(), carry_); }

}
