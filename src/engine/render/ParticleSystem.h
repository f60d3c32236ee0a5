#pragma once
#include "engine/core/EffectRandom.h"
#include "engine/core/Signal.h"
#include "engine/render/Material.h"
#include "engine/render/Particle.h"
#include "engine/scene/BehaviourOf.h"

#include <array>
#include <string_view>
#include <vector>

namespace Korvan::Engine {

// A pool of billboards drawn in one instanced call. Its storage is made once, for the largest
// budget of any quality level; the current level's budget is how many slots the ring uses, so a
// full pool lets its oldest particle give way to the newest and never grows. The clock runs on
// unscaled time: a wreck keeps burning behind a stopped game. Headless it is the same data, with
// nothing drawn; nothing in it feeds the game's state.
class ParticleSystem final : public BehaviourOf<ParticleSystem> {
public:
    static constexpr int kLevels = 3;

    BlendMode blend = BlendMode::Additive;  // Transparent for smoke
    std::array<int, kLevels> budget{64, 160, 400};  // particles held at once, by quality level

    ParticleSystem() = default;
    ~ParticleSystem() override;

    // The enabled one on an object of that name, or nullptr.
    static ParticleSystem* Find(std::string_view objectName);
    static const std::vector<ParticleSystem*>& EnabledSystems() { return enabled_; }

    // The current quality level's budget.
    int Capacity() const;
    // A burst of count at High, cut down in proportion for a lower budget (at least one).
    int Scaled(int countAtHigh) const;
    // Written at the ring's next slot; startTime is taken as given (Clock() for now).
    void Emit(const Particle& particle);
    void Clear();

    // s on this system's clock: counted from a base moved up every few minutes (the particles'
    // start times with it), so that a float keeps sub-millisecond steps through hours of a run.
    float Clock() const { return clock_; }
    // Alive now: started and not yet past its lifetime.
    int LiveCount() const;
    bool AnyLive() const { return clock_ < lastDeath_; }
    // The slots the ring has filled, for drawing: a particle outside its lifetime draws nothing.
    const Particle* Slots() const { return pool_.data(); }
    int SlotCount() const { return static_cast<int>(pool_.size()); }
    EffectRandom& Random() { return random_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    static void Fields(auto& field) {
        field(&Self::blend);
        field(&Self::budget);
    }
    void Inspect(Readout& out) const override;

private:
    void Unlist();
    // A lowered level drops the particles beyond its budget at once.
    void FitBudget();

    // The world moved back toward the origin (WorldOrigin): so do the particles in the air.
    void Shift(glm::vec3 offset);

    std::vector<Particle> pool_;
    int next_ = 0;
    int used_ = 0;  // ring length the slots were written for
    static constexpr double kRebaseAfter = 256.0;  // s of clock before its base moves up

    double elapsed_ = 0.0;  // s of unscaled time since Awake
    double base_ = 0.0;     // s of elapsed_ where the clock reads 0: a whole number
    float clock_ = 0.0f;    // elapsed_ - base_
    float lastDeath_ = 0.0f;
    EffectRandom random_;
    int slot_ = -1;
    Signal<glm::vec3>::Handle shifted_ = 0;

    static inline std::vector<ParticleSystem*> enabled_;
};

}
