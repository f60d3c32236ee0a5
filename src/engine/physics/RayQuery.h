#pragma once
// Ray casts against the world's bodies, for engine .cpp files only (this pulls in Bullet).
// Boxes, the commonest shape here, are met by an exact slab test; Bullet's own ray test runs a
// convex cast with simplex iterations for them, several times the cost. Other shapes fall back to
// Bullet's test, so every shape is seen.
#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <LinearMath/btVector3.h>

#include <span>

class btCollisionWorld;
struct btDbvtBroadphase;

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

    // Closest for each of several rays at once, for a fan of rays from one place: the proxies whose
    // tree boxes meet the rays' joint bounds are gathered in one pass over the trees, then each ray
    // tests those of them its line crosses, the same test the tree's own ray walk makes. The hits
    // are those of Closest, body for body unless two lie at the same distance. When more bodies
    // are near than fit, or one is not made of boxes, each ray takes Closest itself.
    struct Segment {
        btVector3 from;
        btVector3 to;
    };
    static void ClosestEach(const btCollisionWorld& world, const btDbvtBroadphase& broadphase,
                            std::span<const Segment> rays, Accept accept, const void* context, std::span<Hit> hits);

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
