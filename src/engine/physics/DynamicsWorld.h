#pragma once
// The rigid-body world PhysicsWorld steps, for engine .cpp files and their tests only (this pulls
// in Bullet): Bullet's discrete world with the passes it makes over every body cut down to what
// Korvan's bodies need, a fast body swept by its own shape, and one solver group without islands.
// tests/engine/physics/DynamicsWorldTest.cpp runs it beside Bullet's own world.
#include <btBulletDynamicsCommon.h>

// The overrides below copy Bullet 3.24's btDiscreteDynamicsWorld passes and rely on its members
// (m_nonStaticRigidBodies, m_predictiveManifolds, the step's order of passes). On an upgrade, diff
// Bullet's btDiscreteDynamicsWorld.cpp and btRigidBody.cpp against 3.24, carry any change into the
// copied passes, and run the DynamicsWorld tests and the fixed-runs guard.
static_assert(BT_BULLET_VERSION == 324, "DynamicsWorld copies Bullet 3.24's passes: re-check them (see above)");

namespace Korvan::Engine {

class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    // The convex shape a fast body sweeps along its step, or null: that body is not swept.
    using SweptShapeOf = const btConvexShape* (*)(const btRigidBody& body);

    DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                  btCollisionConfiguration* configuration, SweptShapeOf sweptShapeOf);

    // A body leaving the world takes its predicted contacts with it: nothing else owns them. Call
    // before removing it.
    void ForgetPredicted(const btCollisionObject* object);

    void updateAabbs() override;

protected:
    void updateActivationState(btScalar timeStep) override;
    // No body here has a motion state (poses are copied to the scene by PhysicsScene), so Bullet's
    // pass over the bodies would only find that out for each of them.
    void synchronizeMotionStates() override {}
    void saveKinematicState(btScalar timeStep) override;
    void createPredictiveContacts(btScalar timeStep) override;
    // One solver group for every moving body: with a few dozen of them, sorting bodies into islands
    // each step costs more than solving them together. Without islands nothing falls asleep.
    void calculateSimulationIslands() override {}
    void solveConstraints(btContactSolverInfo& info) override;
    void predictUnconstraintMotion(btScalar timeStep) override;
    void integrateTransforms(btScalar timeStep) override;

private:
    btScalar DampingFactor(btScalar damping, btScalar timeStep);
    void SetAabb(btCollisionObject& object, const btVector3& aabbMin, const btVector3& aabbMax);
    bool TakesPart(const btRigidBody& body) const;

    struct Damping {
        btScalar damping;
        btScalar timeStep;
        btScalar factor;
    };
    static constexpr int kDampingSlots = 8;
    Damping damping_[kDampingSlots] = {};
    int dampingCount_ = 0;
    int dampingNext_ = 0;

    SweptShapeOf sweptShapeOf_;
    btDbvtBroadphase* dbvt_ = nullptr;  // the broadphase, when it is Bullet's tree of boxes
    // Bodies whose sweep stopped them short in the last step: only they can be parked against what
    // they touched, so only they need a contact ahead of the next.
    btAlignedObjectArray<btRigidBody*> parked_;

    btAlignedObjectArray<btCollisionObject*> groupBodies_;
    btAlignedObjectArray<btPersistentManifold*> groupManifolds_;
    int touchMark_ = 0;
};

}
