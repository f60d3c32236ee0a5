/*
 * Holds particles in a ring of slots sized by the quality level and keeps the clock they are aged
 * against. Awake reserves the storage and seeds the random source, so Emit drops everything before
 * it. Emit fills slots and then overwrites them in turn, while Update only advances the clock,
 * rebases it now and then and refits the ring to the current budget. Enabled systems sit in a
 * static list, each knowing its index for a swap removal.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/QualitySettings.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Readout.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/WorldOrigin.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Korvan::Engine {

// The shift handler captures this, so it must be disconnected before the object goes.
ParticleSystem::~ParticleSystem() {
    WorldOrigin::Shifted().Disconnect(shifted_);
    Unlist();
}

// Only origins move: velocities and ages do not depend on where the world's origin lies.
void ParticleSystem::Shift(glm::vec3 offset) {
    for (Particle& particle : pool_) particle.origin += offset;
}

ParticleSystem* ParticleSystem::Find(std::string_view objectName) {
    for (ParticleSystem* system : enabled_) {
        if (system->GetSceneObject().Name() == objectName) return system;
    }
    return nullptr;
}

int ParticleSystem::Capacity() const {
    return std::max(0, budget[std::clamp(QualitySettings::GetQualityLevel(), 0, kLevels - 1)]);
}

int ParticleSystem::Scaled(int countAtHigh) const {
    const int high = std::max(1, budget[kLevels - 1]);
    // With the default budgets, 30 at the low level gives 30 * 64 / 400 = 4.8, rounded up to 5.
    const int count = static_cast<int>(std::ceil(static_cast<float>(countAtHigh) * static_cast<float>(Capacity()) /
                                                 static_cast<float>(high)));
    return countAtHigh <= 0 ? 0 : std::max(1, count);
}

void ParticleSystem::Emit(const Particle& particle) {
    FitBudget();
    // Also bounded by the reserved storage, so push_back never reallocates.
    const int capacity = std::min(Capacity(), static_cast<int>(pool_.capacity()));
    if (capacity <= 0 || particle.lifetime <= 0.0f) return;
    if (static_cast<int>(pool_.size()) < capacity) {
        pool_.push_back(particle);  // within the storage reserved at Awake
        next_ = static_cast<int>(pool_.size()) % capacity;
    } else {
        pool_[static_cast<std::size_t>(next_)] = particle;
        next_ = (next_ + 1) % capacity;
    }
    // An upper bound on when the last particle dies. Overwriting a slot does not lower it, so
    // AnyLive is a cheap early test and LiveCount does the exact count.
    lastDeath_ = std::max(lastDeath_, particle.startTime + particle.lifetime);
}

void ParticleSystem::Clear() {
    pool_.clear();
    next_ = 0;
    // AnyLive compares strictly, so equal to the clock means nothing is alive.
    lastDeath_ = clock_;
}

int ParticleSystem::LiveCount() const {
    if (!AnyLive()) return 0;
    int live = 0;
    for (const Particle& p : pool_) {
        const float age = clock_ - p.startTime;
        if (age >= 0.0f && age < p.lifetime) ++live;
    }
    return live;
}

void ParticleSystem::FitBudget() {
    const int capacity = Capacity();
    if (capacity == used_) return;
    used_ = capacity;
    if (static_cast<int>(pool_.size()) > capacity) pool_.resize(static_cast<std::size_t>(std::max(capacity, 0)));
    // A ring with room goes on at its first free slot, a full one at slot 0.
    next_ = capacity > 0 ? static_cast<int>(pool_.size()) % capacity : 0;
}

void ParticleSystem::Awake() {
    // The handle doubles as a guard against connecting twice.
    if (shifted_ == 0) shifted_ = WorldOrigin::Shifted().Connect([this](glm::vec3 offset) { Shift(offset); });
    int most = 0;
    for (int count : budget) most = std::max(most, count);
    pool_.reserve(static_cast<std::size_t>(most));
    used_ = Capacity();
    // The run's seed and the object's name: the same run looks the same, two systems differ.
    std::uint64_t seed = Random::CurrentSeed() ^ 0x5DEECE66Dull;
    for (char c : GetSceneObject().Name()) seed = seed * 131u + static_cast<unsigned char>(c);
    random_.Seed(seed);
}

void ParticleSystem::OnEnable() {
    if (slot_ >= 0) return;
    slot_ = static_cast<int>(enabled_.size());
    enabled_.push_back(this);
}

void ParticleSystem::OnDisable() { Unlist(); }

void ParticleSystem::Unlist() {
    if (slot_ < 0) return;
    ParticleSystem* last = enabled_.back();
    enabled_[static_cast<std::size_t>(slot_)] = last;
    last->slot_ = slot_;
    enabled_.pop_back();
    slot_ = -1;
}

void ParticleSystem::Update() {
    elapsed_ += Time::UnscaledDeltaTime();
    // At 256.25 s the step is 256 and the clock falls to 0.25. A particle started at 255.5 moves
    // to -0.5, so its age stays 0.75.
    if (elapsed_ - base_ >= kRebaseAfter) {
        // Whole seconds, so the float start times move by exactly the same step as the clock.
        const double step = std::floor(elapsed_ - base_);
        base_ += step;
        const float by = static_cast<float>(step);
        for (Particle& particle : pool_) particle.startTime -= by;
        lastDeath_ -= by;
    }
    clock_ = static_cast<float>(elapsed_ - base_);
    FitBudget();
}

void ParticleSystem::Inspect(Readout& out) const {
    out.Add("capacity", Capacity());
    out.Add("live", LiveCount());
}

}
