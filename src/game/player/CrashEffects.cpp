#include "game/player/CrashEffects.h"

#include "engine/render/Camera.h"
#include "engine/render/CameraShake.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Korvan::GameScene {

namespace {

constexpr float kGravity = -9.81f;     // m/s²
constexpr float kFireRate = 36.0f;     // flames a second on the wreck, at High
constexpr float kSmokeRate = 10.0f;    // smoke a second on the wreck, at High

// A direction drawn evenly from the ball, then scaled.
glm::vec3 InBall(Engine::EffectRandom& random, float radius) {
    for (int tries = 0; tries < 8; ++tries) {
        const glm::vec3 v{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
        if (glm::dot(v, v) <= 1.0f) return v * radius;
    }
    return glm::vec3(0.0f);
}

Engine::Particle Flame(Engine::EffectRandom& random, glm::vec3 at, glm::vec3 velocity, float now, float scale) {
    Engine::Particle p;
    p.origin = at + InBall(random, 0.5f * scale);
    p.startTime = now + random.Range(0.0f, 0.08f);
    p.velocity = velocity + InBall(random, 7.0f * scale) + glm::vec3(0.0f, 2.0f * scale, 0.0f);
    p.lifetime = random.Range(0.45f, 0.9f);
    // Blended, not added: against a bright sky added flames wash out to white. Each burns out
    // into a wisp of dark smoke.
    p.startColor = {1.0f, random.Range(0.6f, 0.85f), 0.25f, 1.0f};
    p.endColor = {0.14f, 0.11f, 0.09f, 0.0f};
    p.startSize = random.Range(1.0f, 1.6f) * scale;
    p.endSize = random.Range(2.4f, 3.4f) * scale;
    p.drag = 3.0f;
    p.lift = 3.0f;
    return p;
}

// A flame's light alone, for the additive pool.
Engine::Particle Glow(Engine::Particle flame) {
    flame.startColor = {1.0f, 0.6f, 0.2f, 0.35f};
    flame.endColor = {1.0f, 0.2f, 0.0f, 0.0f};
    flame.lifetime *= 0.7f;
    return flame;
}

Engine::Particle Smoke(Engine::EffectRandom& random, glm::vec3 at, glm::vec3 velocity, float now, float scale, float delay) {
    Engine::Particle p;
    p.origin = at + InBall(random, 0.6f * scale);
    p.startTime = now + delay + random.Range(0.0f, 0.3f);
    p.velocity = velocity + InBall(random, 2.0f * scale) + glm::vec3(0.0f, 1.5f, 0.0f);
    p.lifetime = random.Range(2.2f, 3.6f);
    const float grey = random.Range(0.08f, 0.16f);
    p.startColor = {grey, grey, grey * 0.95f, 0.7f};
    p.endColor = {0.32f, 0.32f, 0.33f, 0.0f};
    p.startSize = random.Range(1.2f, 1.8f) * scale;
    p.endSize = random.Range(4.0f, 6.0f) * scale;
    p.drag = 1.2f;
    p.lift = 1.2f;
    return p;
}

Engine::Particle Spark(Engine::EffectRandom& random, glm::vec3 at, glm::vec3 velocity, float now, float speed) {
    Engine::Particle p;
    p.origin = at;
    p.startTime = now;
    glm::vec3 throwOut = InBall(random, speed);
    throwOut.y = std::fabs(throwOut.y) + 0.3f * speed;
    p.velocity = velocity + throwOut;
    p.lifetime = random.Range(0.3f, 0.8f);
    p.startColor = {1.0f, 0.85f, 0.45f, 1.0f};
    p.endColor = {1.0f, 0.35f, 0.05f, 0.0f};
    // Large for a spark: seen from the follow camera ten metres back, smaller ones vanish.
    p.startSize = random.Range(0.25f, 0.4f);
    p.endSize = 0.06f;
    p.drag = 1.0f;
    p.lift = kGravity;
    return p;
}

}

void CrashEffects::Explosion(glm::vec3 at, glm::vec3 carVelocity) {
    // What the wreck carries on with as it brakes; the burst itself hangs in the air.
    const glm::vec3 carried = carVelocity * 0.35f;
    if (Engine::ParticleSystem* glow = Engine::ParticleSystem::Find(kGlow)) {
        Engine::EffectRandom& random = glow->Random();
        const float now = glow->Clock();
        // The flash: a few large short-lived blooms.
        for (int i = 0, n = glow->Scaled(3); i < n; ++i) {
            Engine::Particle flash = Flame(random, at, carried, now, 1.0f);
            flash.startTime = now;
            flash.lifetime = random.Range(0.15f, 0.25f);
            flash.startColor = {1.0f, 0.8f, 0.45f, 0.6f};
            flash.endColor = {1.0f, 0.4f, 0.1f, 0.0f};
            flash.startSize = 5.0f;
            flash.endSize = 7.0f;
            glow->Emit(flash);
        }
        // A hot core over the blended fireball, so that it shines against the sky.
        for (int i = 0, n = glow->Scaled(24); i < n; ++i) glow->Emit(Glow(Flame(random, at, carried, now, 0.8f)));
        for (int i = 0, n = glow->Scaled(40); i < n; ++i) glow->Emit(Spark(random, at, carried, now, 14.0f));
    }
    if (Engine::ParticleSystem* smoke = Engine::ParticleSystem::Find(kSmoke)) {
        Engine::EffectRandom& random = smoke->Random();
        const float now = smoke->Clock();
        // Smoke first: the blended pool draws in the order written, so the flames lie over it.
        for (int i = 0, n = smoke->Scaled(36); i < n; ++i) smoke->Emit(Smoke(random, at, carried, now, 1.0f, 0.15f));
        for (int i = 0, n = smoke->Scaled(60); i < n; ++i) smoke->Emit(Flame(random, at, carried, now, 1.0f));
    }
    ShakeCamera(0.55f, 0.9f);
}

void CrashEffects::Burn(glm::vec3 at, float seconds, float& carry) {
    Engine::ParticleSystem* pool = Engine::ParticleSystem::Find(kSmoke);
    Engine::ParticleSystem* glow = Engine::ParticleSystem::Find(kGlow);
    if (!pool || !(seconds > 0.0f)) return;
    Engine::EffectRandom& random = pool->Random();
    // carry keeps the part of a flame the last frame did not emit, so the rate holds at any fps;
    // a lower level's smaller pool burns at a lower rate, so each flame lives as long.
    carry += seconds;
    const float step = 100.0f / (kFireRate * static_cast<float>(pool->Scaled(100)));
    for (int flames = 0; carry >= step; ++flames) {
        if (flames == 16) {
            carry = 0.0f;  // a long frame: drop the backlog rather than a burst
            break;
        }
        carry -= step;
        if (random.Range(0.0f, 1.0f) < kSmokeRate / kFireRate) {
            pool->Emit(Smoke(random, at + glm::vec3(0.0f, 0.6f, 0.0f), glm::vec3(0.0f), pool->Clock(), 0.6f, 0.0f));
        }
        Engine::Particle flame = Flame(random, at, glm::vec3(0.0f), pool->Clock(), 0.6f);
        flame.velocity.y += 1.5f;
        flame.lift = 4.0f;
        flame.lifetime *= 0.9f;
        pool->Emit(flame);
        if (glow && (flames % 2) == 0) glow->Emit(Glow(flame));
    }
}

void CrashEffects::Sparks(glm::vec3 at, glm::vec3 carVelocity, float hitSpeed) {
    if (!(hitSpeed >= kHardHit)) return;
    const glm::vec3 carried = carVelocity * 0.6f;
    if (Engine::ParticleSystem* fire = Engine::ParticleSystem::Find(kGlow)) {
        const int count = fire->Scaled(std::clamp(static_cast<int>(hitSpeed * 2.0f), 14, 50));
        for (int i = 0; i < count; ++i) fire->Emit(Spark(fire->Random(), at, carried, fire->Clock(), std::min(hitSpeed * 0.4f, 9.0f)));
    }
    // A heavy hit raises a puff of dust and smoke off the panels.
    if (hitSpeed >= 1.5f * kHardHit) {
        if (Engine::ParticleSystem* smoke = Engine::ParticleSystem::Find(kSmoke)) {
            for (int i = 0, n = smoke->Scaled(8); i < n; ++i) {
                Engine::Particle puff = Smoke(smoke->Random(), at, carried, smoke->Clock(), 0.5f, 0.0f);
                puff.lifetime *= 0.5f;
                puff.startColor.a = 0.45f;
                smoke->Emit(puff);
            }
        }
    }
}

void CrashEffects::ShakeCamera(float amplitude, float seconds) {
    Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) return;
    if (auto* shake = camera->GetSceneObject().GetComponent<Engine::CameraShake>()) shake->Kick(amplitude, seconds);
}

}
