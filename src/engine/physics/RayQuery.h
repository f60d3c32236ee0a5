#pragma once
// Ray casts against the world's bodies, for engine .cpp files only (this pulls in Bullet).
// Boxes, the commonest shape here, are met by an exact slab test; Bullet's own ray test runs a
// convex cast with simplex iterations for them, several times the cost. Other shapes fall back to
// Bullet's test, so every shape is seen.
#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <LinearMath/btVector3.h>

class btCollisionWorld;

namespace Korvan::Engine {

class RayQuery {
public:
    struct Hit {
        const btCollisionObject* object = nullptr;
        btVector3 point{0, 0, 0};
        btVector3 normal{0, 1, 0};  // unit, against the ray
        btScalar fraction = 1;      // of the way from the start to the end
    };

    // Which proxies the ray may hit: false skips the body before any shape test.
    using Accept = bool (*)(const btBroadphaseProxy& proxy, const void* context);

    // The nearest surface the ray enters between from and to. A ray that starts inside a body
    // does not see that body (it can only leave it).
    static bool Closest(const btCollisionWorld& world, const btVector3& from, const btVector3& to, Accept accept,
                        const void* context, Hit& hit);

    // The bodies whose boxes meet an AABB, gathered once for several short rays inside it (a car's
    // four wheels): each ray then tests only these. Full when there were more than fit.
    struct Nearby {
        static constexpr int kCapacity = 16;
        const btCollisionObject* objects[kCapacity] = {};
        int count = 0;
        bool overflow = false;
    };
    static void Gather(const btCollisionWorld& world, const btVector3& aabbMin, const btVector3& aabbMax, Accept accept,
                       const void* context, Nearby& nearby);
    // As Closest, among the gathered bodies only; the ray must lie inside the gathered AABB.
    static bool ClosestAmong(const Nearby& nearby, const btVector3& from, const btVector3& to, Hit& hit);

    // The slab test alone, in the box's own frame: entry fraction and face normal. Public for tests.
    static bool RayBox(const btVector3& from, const btVector3& to, const btVector3& halfExtents, btScalar& fraction,
                       btVector3& normal);
};

}
