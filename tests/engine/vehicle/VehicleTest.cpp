/*
 * Drives a car on a flat road through the full physics step and checks how it stands, steers,
 * brakes, reverses, changes gear and reaches its top speed. A test builds its own TestTrack,
 * writes the wanted inputs into the track's controls, advances the world and reads the result from
 * the car and its chassis. Controls keep their values until overwritten, so one setting lasts over
 * many steps. The car starts out facing +z; velocities set on the chassis are in m/s, while
 * SpeedKmh is in km/h.
 */
#include "VehicleTestTrack.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Korvan::Engine;
using namespace Korvan::Engine::Testing;

namespace {
const CarTuning& Starter() { return ShippedTunings().Get("CarCompact"); }
}

TEST(Vehicle, StandsOnItsWheelsAndReportsSignedSpeed) {
    TestTrack track(Starter());
    track.Steps(100);
    EXPECT_EQ(track.car->WheelsInContact(), 4);
    EXPECT_NEAR(track.chassis->Position().y, 0.0f, 0.05f);  // the car's origin is on the road
    EXPECT_NEAR(track.car->SpeedKmh(), 0.0f, 0.05f);
    track.chassis->SetVelocity({0, 0, -5});
    // The chassis faces +z, so -5 m/s along z reads as -5 * 3.6 = -18 km/h. No step runs in
    // between, so the speed has to come from the chassis velocity as it stands now.
    EXPECT_NEAR(track.car->SpeedKmh(), -18.0f, 1e-3f);
    // Turned to face +x and rolling along +x: forward speed.
    track.chassis->SetPose({0, 0, 0}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    track.chassis->SetVelocity({10, 0, 0});
    EXPECT_NEAR(track.car->SpeedKmh(), 36.0f, 1e-3f);
}

TEST(Vehicle, SteeringLimitFallsWithSpeedAndTurnsRightForPositiveInput) {
    const CarTuning& t = Starter();
    EXPECT_FLOAT_EQ(Vehicle::SteerLimitAt(t, 0.0f), t.maxSteer);
    EXPECT_GT(Vehicle::SteerLimitAt(t, 10.0f), Vehicle::SteerLimitAt(t, 30.0f));
    EXPECT_GT(Vehicle::SteerLimitAt(t, 30.0f), Vehicle::SteerLimitAt(t, 60.0f));
    EXPECT_FLOAT_EQ(Vehicle::SteerLimitAt(t, -30.0f), Vehicle::SteerLimitAt(t, 30.0f));

    TestTrack track(t);
    track.controls.own.throttle = 0.5f;
    track.controls.own.steering = 1.0f;
    track.Steps(150);
    EXPECT_GT(track.chassis->Position().x, 2.0f);
    EXPECT_NEAR(track.car->Wheel(0).steering, track.car->SteerLimit(), 0.5f);
    EXPECT_FLOAT_EQ(track.car->Wheel(2).steering, 0.0f);  // rear wheels never steer
}

TEST(Vehicle, AStoppedEngineGivesNoDriveButTheBrakesStillWork) {
    TestTrack track(Starter());
    track.controls.engineRunning = false;
    track.controls.own.throttle = 1.0f;
    track.controls.own.boost = 1.0f;
    track.Steps(150);
    EXPECT_NEAR(track.car->SpeedKmh(), 0.0f, 0.1f);
    track.chassis->SetVelocity({0, 0, 10});
    track.controls.own = CarInputs{0, 1, 0, 0, 0};
    track.Steps(100);
    EXPECT_NEAR(track.car->SpeedKmh(), 0.0f, 0.1f);
    // 100 steps are 2 s, in which a car rolling freely at 10 m/s would cover about 20 m, so ending
    // under 8 m takes real braking.
    EXPECT_LT(track.chassis->Position().z, 8.0f);
}

TEST(Vehicle, ReverseEngagesWhenStoppedAndBrakingAndIsCapped) {
    const CarTuning& t = Starter();
    TestTrack track(t);
    track.controls.own.brake = 1.0f;
    track.Steps(500);
    EXPECT_EQ(track.car->Gears().Direction(), -1);
    EXPECT_LT(track.car->SpeedKmh(), -0.9f * t.reverseTopSpeed);
    EXPECT_GT(track.car->SpeedKmh(), -1.02f * t.reverseTopSpeed);
    // Throttle brakes the backward roll, then drives forward again.
    track.controls.own = CarInputs{1, 0, 0, 0, 0};
    track.Steps(300);
    EXPECT_EQ(track.car->Gears().Direction(), 1);
    EXPECT_GT(track.car->SpeedKmh(), 20.0f);
}

TEST(Vehicle, GearsChangeWithABriefGasCutAndNoDriveMeanwhile) {
    TestTrack track(Starter());
    track.controls.own.throttle = 1.0f;
    int changes = 0, lastGear = 1, cutSteps = 0;
    for (int i = 0; i < 1500; ++i) {
        const float before = track.car->SpeedKmh();
        track.world.Step();
        if (track.car->Gears().IsCuttingGas() || track.car->Gears().IsChangingGear()) {
            ++cutSteps;
            EXPECT_LE(track.car->SpeedKmh(), before + 0.01f);  // drag and rolling only
        }
        if (track.car->Gears().Gear() != lastGear) {
            EXPECT_EQ(track.car->Gears().Gear(), lastGear + 1);
            lastGear = track.car->Gears().Gear();
            ++changes;
        }
    }
    EXPECT_EQ(changes, Starter().gears - 1);
    // At 0.02 s a step the cut takes 4 steps and the change 7.5, rounded up to 8, which makes 12
    // per gear change.
    EXPECT_EQ(cutSteps, changes * 12);  // 0.08 s of gas cut and 0.15 s of change, in whole steps
}

TEST(Vehicle, HandbrakeHoldsACarWithItsEngineRunning) {
    // Countdown: the control flag is clear and the player's record already says full throttle.
    TestTrack held(Starter());
    held.controls.canControl = false;
    held.controls.externallyDriven = false;
    held.controls.record.throttle = 1.0f;
    held.controls.own.handbrake = 1.0f;
    // The rival with its handbrake pulled at full throttle.
    TestTrack rival(Starter());
    rival.controls.own.throttle = 1.0f;
    rival.controls.own.handbrake = 1.0f;
    // Pointers, because a TestTrack owns its car through a unique_ptr and cannot be copied, and
    // held is driven on after the loop.
    for (TestTrack* track : {&held, &rival}) {
        track->Steps(250);
        EXPECT_NEAR(track->chassis->Position().z, 0.0f, 0.01f);
        EXPECT_TRUE(track->controls.engineRunning);
    }
    // Released, the same car drives off.
    held.controls.canControl = true;
    // own.handbrake is still 1, so moving off shows that with externallyDriven false the car
    // follows record, whose throttle has been at 1 all along.
    held.Steps(100);
    EXPECT_GT(held.chassis->Position().z, 3.0f);
}

TEST(Vehicle, ARaisedTopSpeedIsReachedAndHeld) {
    const CarTuning& t = Starter();
    for (float maxSpeed : {t.topSpeed, t.topSpeed * 1.25f}) {
        SCOPED_TRACE(maxSpeed);
        TestTrack track(t, maxSpeed);
        EXPECT_FLOAT_EQ(track.car->MaxSpeed(), maxSpeed);
        track.controls.own.throttle = 1.0f;
        float fastest = 0.0f;
        for (int i = 0; i < 2500; ++i) {
            track.world.Step();
            // Keeps the peak rather than the last speed, so a brief overshoot is caught too.
            fastest = std::max(fastest, track.car->SpeedKmh());
        }
        EXPECT_GT(fastest, 0.98f * maxSpeed);
        EXPECT_LT(fastest, 1.02f * maxSpeed);
    }
}

TEST(Vehicle, SameInputsGiveTheSameTrajectory) {
    auto run = [] {
        TestTrack track(ShippedTunings().Get("CarMuscle"));
        std::vector<float> trace;
        for (int i = 0; i < 1200; ++i) {
            // The inputs switch at different periods, 100, 37, 400 and 250 steps, so they overlap
            // in many mixes. Steering goes through -0.8, 0 and 0.8; the brake is on for 19 steps
            // in 400, i % 400 from 381 to 399.
            track.controls.own.throttle = (i / 100) % 2 ? 1.0f : 0.6f;
            track.controls.own.steering = ((i / 37) % 3 - 1) * 0.8f;
            track.controls.own.brake = (i % 400) > 380 ? 1.0f : 0.0f;
            track.controls.own.boost = (i / 250) % 2 ? 1.0f : 0.0f;
            track.world.Step();
            const glm::vec3 p = track.chassis->Position();
            const glm::quat q = track.chassis->Rotation();
            trace.insert(trace.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w, track.car->SpeedKmh()});
        }
        return trace;
    };
    // There is no tolerance: two freshly built worlds must agree on all 1200 * 8 = 9600 floats.
    EXPECT_EQ(run(), run());
}

TEST(Vehicle, DrivesTheSameTenThousandKilometresDownTheRoad) {
    // The world keeps doubles: far along the endless road the wheels hold and speeds stay exact.
    std::vector<float> speeds;
    // Near 1e7 neighbouring floats are 1 m apart, more than the car covers in a 0.02 s step below
    // 50 m/s, so a float position could not follow it.
    for (float z : {0.0f, 1e5f, 1e6f, 1e7f}) {
        SCOPED_TRACE(z);
        TestTrack track(Starter(), 0.0f, {0.0f, 0.0f, z});
        track.controls.own.throttle = 1.0f;
        int lostWheels = 0;
        for (int i = 0; i < 500; ++i) {
            track.world.Step();
            // One wheel off the road for one step is enough to fail the run.
            lostWheels += Vehicle::kWheels - track.car->WheelsInContact();
        }
        EXPECT_EQ(lostWheels, 0);
        speeds.push_back(track.car->SpeedKmh());
    }
    for (float speed : speeds) EXPECT_NEAR(speed, speeds[0], 0.05f);
}
