#pragma once
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/BehaviourOf.h"
#include "game/rival/AIInput.h"

#include <optional>
#include <vector>

namespace Korvan::GameScene {

// The rival's obstacle sensor: a fan of rays ahead of the car. A hit on the right steers left and
// one on the left steers right, the closer the harder; a hit on a braking ray pulls the handbrake.
// On every car template, enabled only on the rival's copy.
class AICarRaycastView final : public Engine::BehaviourOf<AICarRaycastView> {
public:
    struct RaycastLine {
        float raycastLength;     // m
        float raycastAngle;      // numerator of the ray's yaw
        float raycastStepAngle;  // denominator of the ray's yaw
        bool brake;              // a hit pulls the handbrake
    };

    static constexpr float _originHeight = 1.0f;  // m above the view's position

    Engine::LayerMask obstacleLayers = Engine::LayerMask::Everything();
    std::vector<RaycastLine> raycastLines = DefaultLines();

    // The seven rays of a new sensor, from -10° to +10°.
    static std::vector<RaycastLine> DefaultLines();
    // Whole degrees: floor(raycastAngle / raycastStepAngle), positive to the right. A line whose
    // quotient is not a finite number looks straight ahead.
    static int Yaw(const RaycastLine& line);
    // What a hit at distance (m) on this line adds to rayInput.
    static float Steer(const RaycastLine& line, float distance);

    // A new input (full throttle) filled by the rays.
    AIInput GetInput() const;
    void FixedRaycasts(AIInput& input) const;

    void Awake() override;
    static void Fields(auto& field) {
        field(&Self::obstacleLayers);
        field(&Self::raycastLines);
    }
    void Inspect(Engine::Readout& out) const override;

private:
    // A line's turn about the car's up (the half-angle's cosine and sine) and the side its hits
    // steer from, worked out again only when the line changes.
    struct Aim {
        RaycastLine line{0.0f, 0.0f, 0.0f, false};
        float cosine = 1.0f;
        float sine = 0.0f;
        float side = 1.0f;
    };
    static float SteerFrom(float side, float length, float distance);
    void Refresh(std::size_t index) const;

    // The rays of a step, cast together; kept so that a step allocates nothing.
    mutable std::vector<Aim> aims_;
    mutable std::vector<Engine::PhysicsWorld::Ray> rays_;
    mutable std::vector<std::optional<Engine::RaycastHit>> hits_;
};

}
