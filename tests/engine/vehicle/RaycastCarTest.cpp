#include "VehicleTestTrack.h"

#include "engine/physics/BulletMath.h"
#include "engine/vehicle/RaycastCar.h"
#include "engine/vehicle/WheelRaycaster.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <type_traits>

using namespace Korvan::Engine;
using namespace Korvan::Engine::Testing;

namespace {

// Bullet's own step, with the same raycaster: what the lean step must reproduce.
struct BulletCar final : btRaycastVehicle {
    BulletCar(const btVehicleTuning& tuning, btRigidBody& chassis, WheelRaycaster& raycaster)
        : btRaycastVehicle(tuning, &chassis, &raycaster), raycaster_(raycaster) {}
    void updateAction(btCollisionWorld*, btScalar dt) override {
        raycaster_.BeginStep(*this);
        updateVehicle(dt);
    }
    WheelRaycaster& raycaster_;
};

constexpr float kPotholeZ = 14.0f;  // m, where a hole under the left wheels starts
constexpr float kBumpZ = 6.0f;      // m, a low ridge across the road

void AddBox(PhysicsWorld& world, glm::vec3 center, glm::vec3 halfExtents) {
    BodySettings s;
    s.mass = 0.0f;
    s.layer = 8;
    ColliderShape box;
    box.kind = ColliderShape::Kind::Box;
    box.halfExtents = halfExtents;
    s.shapes.push_back(box);
    world.CreateBody(s, center, glm::quat(1, 0, 0, 0));
}

// A straight road with its top at y 0: a ridge across it, then a hole under the car's -x wheels
// (they hang in the air over it), then open road to turn, brake and reverse on.
template <class Car>
struct Drive {
    explicit Drive(const CarTuning& tuning) {
        AddBox(world, {0, -1, kPotholeZ - 50}, {80, 1, 50});
        AddBox(world, {0, -1, kPotholeZ + 1.5f + 200}, {80, 1, 200});
        AddBox(world, {40, -1, kPotholeZ + 0.75f}, {40, 1, 0.75f});  // the hole spans x -80..0
        AddBox(world, {0, 0.04f, kBumpZ}, {80, 0.04f, 0.3f});
        chassis = world.CreateBody(Vehicle::ChassisSettings(tuning, 9), {0, 0.1f, 0}, glm::quat(1, 0, 0, 0));
        chassis->SetInertiaScale({tuning.tiltInertiaScale, 1.0f, tuning.tiltInertiaScale});
        btRigidBody& body = *chassis->Native();
        body.setActivationState(DISABLE_DEACTIVATION);
        raycaster = std::make_unique<WheelRaycaster>(world.Native(), body);
        car = std::make_unique<Car>(RaycastCar::WheelTuning(tuning), body, *raycaster);
        RaycastCar::FitWheels(*car, tuning);
        world.Native().addAction(car.get());
        if constexpr (std::is_same_v<Car, RaycastCar>) {
            car->Reset();
        } else {
            car->resetSuspension();
            for (int i = 0; i < car->getNumWheels(); ++i) car->updateWheelTransform(i, false);
        }
    }
    ~Drive() { world.Native().removeAction(car.get()); }

    // Throttle, then steering both ways, braking, and reversing while turning.
    void Step(int step) {
        float drive = 0.0f, brake = 0.0f, steer = 0.0f;
        if (step >= 25 && step < 400) drive = 1800.0f;
        if (step >= 175 && step < 275) steer = 0.2f;
        if (step >= 275 && step < 400) steer = -0.2f;
        if (step >= 400 && step < 560) brake = 80.0f;  // to a stop, then held
        if (step >= 560) drive = -2500.0f, steer = 0.25f;
        for (int i = 0; i < car->getNumWheels(); ++i) {
            car->applyEngineForce(i >= 2 ? drive : 0.0f, i);
            car->setBrake(i >= 2 && drive != 0.0f ? 0.0f : brake, i);
            if (i < 2) car->setSteeringValue(steer, i);
        }
        world.Step();
    }

    PhysicsWorld world;
    PhysicsBody* chassis = nullptr;
    std::unique_ptr<WheelRaycaster> raycaster;
    std::unique_ptr<Car> car;
};

// The angle between two rotations, radians; q and -q are one rotation.
double AngleBetween(const btQuaternion& a, const btQuaternion& b) { return a.angleShortestPath(b); }

}

TEST(RaycastCar, DrivesAsBulletsOwnStepToRounding) {
    const CarTuning& tuning = ShippedTunings().Get("CarCompact");
    Drive<BulletCar> bullet(tuning);
    Drive<RaycastCar> lean(tuning);
    constexpr double kMetres = 1e-6, kRadians = 1e-6, kSpeed = 1e-6;

    // Fitted and reset, before any step: drawn where Bullet places the wheels.
    for (int i = 0; i < Vehicle::kWheels; ++i) {
        const btTransform& t = bullet.car->getWheelInfo(i).m_worldTransform;
        EXPECT_LT(t.getOrigin().distance(lean.car->WheelPose(i).position), kMetres);
        EXPECT_LT(AngleBetween(t.getRotation(), lean.car->WheelPose(i).rotation), kRadians);
    }

    int hangingSteps = 0, skiddingSteps = 0;
    double minYawRate = 0, maxYawRate = 0, minSpeed = 0, maxSpeed = 0;
    for (int step = 0; step < 720; ++step) {
        bullet.Step(step);
        lean.Step(step);
        const btRigidBody& a = *bullet.chassis->Native();
        const btRigidBody& b = *lean.chassis->Native();
        SCOPED_TRACE(testing::Message() << "step " << step);
        ASSERT_LT(a.getCenterOfMassPosition().distance(b.getCenterOfMassPosition()), kMetres);
        ASSERT_LT(AngleBetween(a.getOrientation(), b.getOrientation()), kRadians);
        ASSERT_LT(a.getLinearVelocity().distance(b.getLinearVelocity()), kSpeed);
        ASSERT_LT(a.getAngularVelocity().distance(b.getAngularVelocity()), kSpeed);
        int inContact = 0;
        for (int i = 0; i < Vehicle::kWheels; ++i) {
            const btWheelInfo& wa = bullet.car->getWheelInfo(i);
            const btWheelInfo& wb = lean.car->getWheelInfo(i);
            SCOPED_TRACE(testing::Message() << "wheel " << i);
            ASSERT_EQ(wa.m_raycastInfo.m_isInContact, wb.m_raycastInfo.m_isInContact);
            ASSERT_NEAR(wa.m_raycastInfo.m_suspensionLength, wb.m_raycastInfo.m_suspensionLength, kMetres);
            ASSERT_NEAR(wa.m_wheelsSuspensionForce, wb.m_wheelsSuspensionForce, 1e-3);
            ASSERT_NEAR(wa.m_skidInfo, wb.m_skidInfo, 1e-6);
            ASSERT_NEAR(wa.m_rotation, wb.m_rotation, kRadians);
            // Where the wheel is drawn: Bullet leaves it in m_worldTransform.
            const RaycastCar::Pose pose = lean.car->WheelPose(i);
            ASSERT_LT(wa.m_worldTransform.getOrigin().distance(pose.position), kMetres);
            ASSERT_LT(AngleBetween(wa.m_worldTransform.getRotation(), pose.rotation), kRadians);
            inContact += wa.m_raycastInfo.m_isInContact ? 1 : 0;
            skiddingSteps += wa.m_skidInfo < 1.0 ? 1 : 0;
        }
        hangingSteps += step > 25 && inContact < 4 ? 1 : 0;
        const btVector3 forward = a.getWorldTransform().getBasis().getColumn(2);
        const double yawRate = a.getAngularVelocity().y();
        const double speed = a.getLinearVelocity().dot(forward);
        minYawRate = std::min(minYawRate, yawRate), maxYawRate = std::max(maxYawRate, yawRate);
        minSpeed = std::min(minSpeed, speed), maxSpeed = std::max(maxSpeed, speed);
    }
    // The drive met what it was laid out for.
    EXPECT_GT(hangingSteps, 5) << "wheels hang over the hole";
    EXPECT_GT(skiddingSteps, 0) << "the tyres lose grip somewhere";
    EXPECT_GT(maxYawRate, 0.2) << "it turns both ways";
    EXPECT_LT(minYawRate, -0.2);
    EXPECT_GT(maxSpeed, 10.0);
    EXPECT_LT(minSpeed, -2.0) << "it reverses";
}
