#pragma once
// Which bodies a sphere overlaps, for engine .cpp files only (this pulls in Bullet). Boxes, alone
// or placed in a compound (the traffic), take an exact closest-point test; other shapes go through
// Bullet's contact test, so every shape is seen.
#include "engine/physics/RayQuery.h"

#include <LinearMath/btVector3.h>

class btCollisionObject;
class btCollisionWorld;

namespace Korvan::Engine {

class OverlapQuery {
public:
    // One overlapped body, and its point nearest the sphere's centre (the centre itself when the
    // centre lies inside it). Called once per body, in no particular order.
    using Found = void (*)(const btCollisionObject& object, const btVector3& point, void* context);

    // The bodies `sphere` (an object outside the world with a sphere shape, placed where the test
    // is wanted) overlaps or touches, among those `accept` lets through.
    static void Sphere(const btCollisionWorld& world, btCollisionObject& sphere, RayQuery::Accept accept,
                       const void* acceptContext, Found found, void* foundContext);

    // The sphere against one box in the box's own frame: whether they meet, and the box's point
    // nearest the centre. Public for tests.
    static bool SphereBox(const btVector3& centre, btScalar radius, const btVector3& halfExtents, btVector3& nearest);
};

}
