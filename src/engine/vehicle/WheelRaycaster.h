#pragma once
// Engine .cpp files and tests only: this pulls in Bullet.
#include "engine/physics/RayQuery.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

class btDynamicsWorld;

namespace Korvan::Engine {

// Wheel rays see what the chassis collides with, never the chassis itself; Bullet's default caster
// would use the default filter group and miss roads on custom layers.
//
// The rays of a step lie under the car: after BeginStep the bodies near all of its wheels are
// looked up once, at the first ray, and each ray then tests only those.
class WheelRaycaster final : public btVehicleRaycaster {
public:
    WheelRaycaster(btDynamicsWorld& world, btRigidBody& chassis) : world_(world), chassis_(chassis) {}

    // The car's wheels hold this step's hard points and directions by the first ray.
    void BeginStep(const btRaycastVehicle& car) {
        car_ = &car;
        boxed_ = false;
        gathered_ = false;
    }
    // Every ray of this step lies inside the box.
    void BeginStep(const btVector3& aabbMin, const btVector3& aabbMax) {
        car_ = nullptr;
        aabbMin_ = aabbMin;
        aabbMax_ = aabbMax;
        boxed_ = true;
        gathered_ = false;
    }

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

private:
    static bool Accept(const btBroadphaseProxy& proxy, const void* context);
    void Gather(const btVector3& from, const btVector3& to);  // the box of the car's rays

    btDynamicsWorld& world_;
    btRigidBody& chassis_;
    const btRaycastVehicle* car_ = nullptr;
    bool boxed_ = false;
    bool gathered_ = false;
    btVector3 aabbMin_{0, 0, 0};
    btVector3 aabbMax_{0, 0, 0};
    RayQuery::Nearby nearby_;
};

}
