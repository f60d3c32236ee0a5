#pragma once
// Engine .cpp files and tests only: this pulls in Bullet.
#include "engine/vehicle/CarTuning.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

namespace Korvan::Engine {

class WheelRaycaster;

// Bullet's raycast vehicle with a leaner step. Bullet's own step builds every wheel's drawn
// transform (two sines and cosines, two quaternion-to-matrix conversions and matrix products per
// wheel), works out each wheel's world frame twice and reads the friction axle back from the drawn
// transform. This step works out each wheel's frame, ray, suspension, impulses and friction once,
// by Bullet's formulas in Bullet's order, so the car moves as under Bullet's step to rounding; the
// drawn pose is worked out only when asked for.
//
// Wheels the car rides on are static ground (as in Bullet's step). Cars on other axes than right
// x, up y, forward z, or with more than kMaxWheels wheels, take Bullet's own step.
class RaycastCar final : public btRaycastVehicle {
public:
    static constexpr int kMaxWheels = 4;
    // Runs inside the physics step just before the wheels: the car's own input stage.
    using PreStep = void (*)(void* context, btScalar dt);

    RaycastCar(const btVehicleTuning& tuning, btRigidBody& chassis, WheelRaycaster& raycaster,
               PreStep preStep = nullptr, void* context = nullptr);

    static btVehicleTuning WheelTuning(const CarTuning& tuning);
    // Right x, up y, forward z, and the four wheels of `tuning`: 0 front left, 1 front right,
    // 2 rear left, 3 rear right. The chassis' origin is its centre of mass.
    static void FitWheels(btRaycastVehicle& car, const CarTuning& tuning);

    void updateAction(btCollisionWorld* world, btScalar dt) override;
    void updateVehicle(btScalar dt) override;
    void updateFriction(btScalar dt) override;

    // Where a wheel is drawn: the pose Bullet's step gives its m_worldTransform (the frame of the
    // last step's start, the suspension and spin before that step), to float precision. The
    // quaternion may be the negated one of Bullet's: the same rotation.
    struct Pose {
        btVector3 position{0, 0, 0};
        btQuaternion rotation{0, 0, 0, 1};
    };
    Pose WheelPose(int index) const;

    // After code moved the chassis: the suspension at its rest length, the wheels on the new pose.
    void Reset();
    // The whole world moved by offset, the chassis with it: so do the wheels' world points.
    void Shift(const btVector3& offset);

private:
    // What the drawn pose of a wheel is made of, as it stood when the last step began.
    struct Drawn {
        btScalar suspensionLength = 0;
        btScalar rotation = 0;
        btScalar steering = 0;
    };

    bool Lean() const {
        return getNumWheels() <= kMaxWheels && getRightAxis() == 0 && getUpAxis() == 1 && getForwardAxis() == 2;
    }
    void CastRays();
    void ApplySuspension(btScalar dt);
    void SpinWheels(btScalar dt);
    btVector3 SteeredAxle(const btWheelInfo& wheel);
    void UpdatePoses() const;

    WheelRaycaster& raycaster_;
    PreStep preStep_;
    void* context_;
    btRigidBody* ground_;  // Bullet's fixed body, which the wheels push against
    Drawn drawn_[kMaxWheels];
    btScalar steerAngle_ = 0;  // the last steering angle turned, and its sine and cosine
    btScalar steerSin_ = 0;
    btScalar steerCos_ = 1;
    mutable Pose poses_[kMaxWheels];
    mutable bool posesFresh_ = false;
};

}
