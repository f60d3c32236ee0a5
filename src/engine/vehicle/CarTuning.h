#pragma once
#include <glm/vec3.hpp>

#include <string>

namespace Korvan::Engine {

// How one car model is built and how it drives: data, loaded from the tuning table the game names.
// Geometry is in the car's frame: origin on the road under the middle of the car, +z forward,
// +x right, y up. Runtime state lives in CarControls and Vehicle, never here.
struct CarTuning {
    enum class Drive { Rear, Front, All };

    std::string name;

    // Body
    glm::vec3 bodyHalfExtents{0.9f, 0.7f, 2.1f};  // m
    glm::vec3 bodyCenter{0.0f, 0.88f, 0.0f};      // m
    float mass = 1200.0f;                          // kg
    glm::vec3 centerOfMass{0.0f, 0.43f, 0.0f};    // m; low, or the car rolls over

    // Wheels and suspension
    float wheelRadius = 0.33f;           // m
    float wheelTrack = 1.6f;             // m between left and right wheel centres
    float frontAxle = 1.35f;             // m, z of the front wheels
    float rearAxle = -1.35f;             // m, z of the rear wheels
    float wheelConnectionHeight = 0.43f; // m, y where the suspension meets the body
    float suspensionRestLength = 0.18f;  // m
    float suspensionTravel = 0.15f;      // m
    float suspensionStiffness = 30.0f;   // N/m per kg of car
    float suspensionCompression = 3.3f;  // damping while compressing, N·s/m per kg
    float suspensionRelaxation = 4.4f;   // damping while extending, N·s/m per kg
    float suspensionMaxForce = 100000.0f;  // N per wheel
    float tyreFriction = 1.6f;           // grip, about g of cornering; 3 and more rolls cars over
    float rollInfluence = 0.1f;          // 0..1: how much side forces roll the body
    float tiltInertiaScale = 12.0f;      // pitch and roll inertia times this: crashes spin cars, not flip them
    float tiltDamping = 8.0f;            // 1/s: pitching and rolling die away, so a crashed car settles

    // Engine and gearbox
    Drive drive = Drive::Rear;
    float topSpeed = 199.0f;             // km/h the power below is tuned for
    float maxDriveForce = 5400.0f;       // N at the wheels from standstill
    float enginePower = 110.0f;          // kW at the wheels at the tuned top speed
    float dragArea = 0.65f;              // m², drag coefficient times frontal area
    float rollingResistance = 150.0f;    // N
    float boostForce = 2500.0f;          // N added while boosting
    float boostTopSpeedGain = 30.0f;     // km/h a boost adds to the reachable speed
    int gears = 5;
    float shiftTime = 0.15f;             // s the gear change takes after the gas cut
    float gasCutTime = 0.08f;            // s without gas before the gear changes
    float idleRpm = 900.0f;
    float maxRpm = 6800.0f;
    float reverseTopSpeed = 30.0f;       // km/h

    // Brakes
    float brakeForce = 12000.0f;         // N, all wheels together at full brake
    float handbrakeForce = 12000.0f;     // N, rear wheels together at full handbrake

    // Steering: the limit falls with speed, limit = maxSteer / (1 + v / steerFadeSpeed)
    float maxSteer = 35.0f;              // degrees at standstill
    float steerFadeSpeed = 4.5f;         // m/s at which the limit has halved

    // Sound
    float idleEngineVolume = 0.35f;      // 0..1
    float maxEngineVolume = 1.0f;        // 0..1

    // Damage from hard impacts, cleared by a repair
    float damageImpactSpeed = 4.0f;      // m/s below which an impact does no harm
    float damagePerImpactSpeed = 0.03f;  // damage (0..1) per m/s above that
    float damagePowerLoss = 0.15f;       // share of the drive force lost at full damage
};

}
