/*
 * Reduces a physics world to one number, so that two worlds can be compared by their bodies'
 * state. The bodies are put in id order, then each one's settings, pose and velocities are added
 * in a fixed sequence.
 */
#include "engine/physics/BodyHash.h"

#include "engine/core/StateHash.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <vector>

namespace Korvan::Engine {

namespace {

// The casts give doubles whichever precision btScalar is built with.
void AddVector(const btVector3& v, StateHash& hash) {
    hash.Add(static_cast<double>(v.x()));
    hash.Add(static_cast<double>(v.y()));
    hash.Add(static_cast<double>(v.z()));
}

}

std::uint64_t BodyHash::Of(const PhysicsWorld& world) {
    // The world's list order follows removals; the ids are the bodies' own.
    std::vector<const PhysicsBody*> bodies(world.Bodies().begin(), world.Bodies().end());
    // Sorts a copy of the pointers and leaves the world's list alone. Bodies with equal ids would
    // come out in no set order, so the hash relies on distinct ids.
    std::sort(bodies.begin(), bodies.end(), [](const PhysicsBody* a, const PhysicsBody* b) { return a->Id() < b->Id(); });
    StateHash hash;
    hash.Add(static_cast<std::uint64_t>(bodies.size()));
    for (const PhysicsBody* body : bodies) {
        hash.Add(body->Id());
        // A body without an owner adds an empty name.
        hash.Add(body->Owner() ? std::string_view(body->Owner()->Name()) : std::string_view());
        hash.Add(body->Layer());
        hash.Add(body->Mass());
        hash.Add(body->IsKinematic());
        const btRigidBody& native = *body->Native();
        const btTransform& pose = native.getWorldTransform();
        AddVector(pose.getOrigin(), hash);
        for (int row = 0; row < 3; ++row) AddVector(pose.getBasis()[row], hash);
        AddVector(native.getLinearVelocity(), hash);
        AddVector(native.getAngularVelocity(), hash);
    }
    return hash.Value();
}

}
