/*
 * Checks the entity world: pools that hold one component type each, entities that live as long as
 * they carry a component, and filters that track which entities match a set of included and
 * excluded types. Adding to or deleting from a pool is what changes filter membership and ends
 * entities. While a filter is being iterated its membership is frozen, and the changes made
 * meanwhile are applied once its last running loop ends. Much of the code below pins down that
 * delay, including nested loops, early exits and the reuse of ids.
 */
#include "engine/ecs/World.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

using Korvan::Engine::Filter;
using Korvan::Engine::World;

namespace {

struct A {
    int value;
};
struct B {
    float x;
};
// Holds no data; carrying it is the whole information.
struct Marker {};

// Every kind of field a game component holds.
struct Record {
    int count;
    float amount;
    bool flag;
    int* pointer;
    glm::vec2 stick;
    glm::vec3 position;
    glm::quat rotation;
    std::optional<bool> result;
    std::vector<int> items;
};

// Takes its argument by value, so sorting leaves the caller's list, or a filter's own member list,
// untouched.
std::vector<int> Sorted(std::vector<int> ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Members are compared in sorted order, so the tests do not depend on the order in which a filter
// keeps them.
std::vector<int> Members(Filter& filter) { return Sorted(filter.Entities()); }

}  // namespace

TEST(World, PoolIsOnePerTypeAndPerWorld) {
    World world, other;
    EXPECT_EQ(&world.GetPool<A>(), &world.GetPool<A>());
    EXPECT_NE(static_cast<void*>(&world.GetPool<A>()), static_cast<void*>(&world.GetPool<B>()));
    EXPECT_NE(&world.GetPool<A>(), &other.GetPool<A>());
}

TEST(World, AddedRecordIsValueInitialisedEvenInAReusedSlot) {
    World world;
    auto& pool = world.GetPool<Record>();
    int dummy = 0;
    const int first = world.NewEntity();
    Record& dirty = pool.Add(first);
    // Each field gets a value that differs from its zero state, so anything left behind in the
    // slot would show in the checks below.
    dirty = {7, 2.5f, true, &dummy, {1, 1}, {1, 2, 3}, {1, 0, 0, 0}, true, {1, 2}};
    pool.Del(first);  // the slot's memory now held non-zero bytes

    const int entity = world.NewEntity();
    const Record& fresh = pool.Add(entity);
    EXPECT_EQ(fresh.count, 0);
    EXPECT_EQ(fresh.amount, 0.0f);
    EXPECT_FALSE(fresh.flag);
    EXPECT_EQ(fresh.pointer, nullptr);
    EXPECT_EQ(fresh.stick, glm::vec2(0));
    EXPECT_EQ(fresh.position, glm::vec3(0));
    // The rotation starts as four zeros, which is not the identity quaternion (1, 0, 0, 0). Code
    // that adds such a record has to set a rotation before using it to turn anything.
    EXPECT_EQ(fresh.rotation, glm::quat(0, 0, 0, 0));
    EXPECT_FALSE(fresh.result.has_value());
    EXPECT_TRUE(fresh.items.empty());
}

TEST(World, RecordsFollowTheirEntitiesWhenOthersAreDeleted) {
    World world;
    auto& pool = world.GetPool<A>();
    std::vector<int> ids;
    for (int i = 0; i < 6; ++i) {
        ids.push_back(world.NewEntity());
        pool.Add(ids.back()).value = 100 + i;
    }
    // Deletes the first record and one from the middle, so a pool that moves records to close gaps
    // must also keep track of where each entity's record went. Entity ids[5], for example, must
    // still read 105.
    pool.Del(ids[0]);
    pool.Del(ids[3]);
    for (int i : {1, 2, 4, 5}) {
        ASSERT_TRUE(pool.Has(ids[i]));
        EXPECT_EQ(pool.Get(ids[i]).value, 100 + i);
    }
    EXPECT_FALSE(pool.Has(ids[0]));
    EXPECT_FALSE(pool.Has(ids[3]));
    EXPECT_EQ(pool.Count(), 4);
}

// An entity ends when its last component is deleted, with no separate call to end it. Deleting a
// component it does not carry must not lower its component count, or an entity that still carries
// something would end too soon.
TEST(World, EntityLifetime) {
    World world;
    auto& a = world.GetPool<A>();
    auto& b = world.GetPool<B>();
    auto& marker = world.GetPool<Marker>();

    const int e = world.NewEntity();
    a.Add(e);
    b.Add(e);
    a.Del(e);
    EXPECT_TRUE(world.IsAlive(e)) << "still carries B";
    marker.Del(e);  // absent: nothing happens
    EXPECT_TRUE(world.IsAlive(e));
    EXPECT_EQ(world.ComponentCount(e), 1);
    b.Del(e);
    EXPECT_FALSE(world.IsAlive(e)) << "last component gone";
    EXPECT_EQ(world.AliveCount(), 0);
    b.Del(e);  // deleting from an ended entity is harmless too
    EXPECT_EQ(world.AliveCount(), 0);

    const int reused = world.NewEntity();
    // No loop is running, so the freed id is handed out again at once. An id kept past its
    // entity's end may therefore name a different entity later.
    EXPECT_EQ(reused, e);
    EXPECT_EQ(world.ComponentCount(reused), 0);
    EXPECT_FALSE(a.Has(reused));
    EXPECT_FALSE(b.Has(reused));
}

TEST(World, MarkerEntitiesEndWhenTheirMarkerGoes) {
    World world;
    auto& marker = world.GetPool<Marker>();
    const int first = world.NewEntity();
    marker.Add(first);
    const int second = world.NewEntity();
    marker.Add(second);
    EXPECT_EQ(world.Filter<Marker>().Count(), 2);
    EXPECT_TRUE(marker.Has(first));
    marker.Del(first);
    EXPECT_FALSE(world.IsAlive(first));
    EXPECT_TRUE(world.IsAlive(second));
    EXPECT_EQ(world.Filter<Marker>().Count(), 1);
}

TEST(World, AddingATypeTwiceIsABugThatKeepsTheRecord) {
    World world;
    auto& pool = world.GetPool<A>();
    const int e = world.NewEntity();
    pool.Add(e).value = 5;
    // In a debug build the second Add runs in a child process that has to die with this message.
    // In a build with NDEBUG it runs right here instead, so the two checks below also show that
    // the repeated Add leaves the value at 5 and the count at 1.
    EXPECT_DEBUG_DEATH(pool.Add(e), "added twice");
    EXPECT_EQ(pool.Get(e).value, 5);
    EXPECT_EQ(world.ComponentCount(e), 1);
}

// A filter is identified by its set of included types and its set of excluded types within one
// world; the order in which they are written does not matter. Code that asks for the same
// combination twice shares one object, and with it one iteration lock.
TEST(Filter, SameObjectForTheSameMask) {
    World world;
    Filter& ab = world.Filter<A, B>();
    Filter& abAgain = world.Filter<A, B>();
    Filter& ba = world.Filter<B, A>();
    EXPECT_EQ(&ab, &abAgain);
    EXPECT_EQ(&ab, &ba);
    Filter& aNotBm = world.Filter<A>().Exc<B, Marker>();
    Filter& aNotMb = world.Filter<A>().Exc<Marker, B>();
    Filter& aNotB = world.Filter<A>().Exc<B>();
    Filter& withA = world.Filter<A>();
    Filter& abNotM = world.Filter<A, B>().Exc<Marker>();
    EXPECT_EQ(&aNotBm, &aNotMb);
    EXPECT_NE(&aNotBm, &aNotB);
    EXPECT_NE(&withA, &aNotB);
    EXPECT_NE(&ab, &abNotM);

    World other;
    Filter& otherAb = other.Filter<A, B>();
    EXPECT_NE(&ab, &otherAb);
}

TEST(Filter, MembershipFollowsIncludesAndExcludes) {
    World world;
    auto& a = world.GetPool<A>();
    auto& b = world.GetPool<B>();
    auto& marker = world.GetPool<Marker>();
    const int onlyA = world.NewEntity();
    a.Add(onlyA);
    const int ab = world.NewEntity();
    a.Add(ab);
    b.Add(ab);
    const int onlyB = world.NewEntity();
    b.Add(onlyB);

    // Made after the entities: starts with the current members.
    Filter& withA = world.Filter<A>();
    Filter& aAndB = world.Filter<A, B>();
    Filter& aNotB = world.Filter<A>().Exc<B>();
    Filter& markers = world.Filter<Marker>();
    EXPECT_EQ(Members(withA), (std::vector<int>{onlyA, ab}));
    EXPECT_EQ(Members(aAndB), (std::vector<int>{ab}));
    EXPECT_EQ(Members(aNotB), (std::vector<int>{onlyA}));
    EXPECT_TRUE(markers.IsEmpty());

    // Made before: follows later changes.
    b.Add(onlyA);
    // Gaining B moves the entity into one filter and out of the other in the same call, as no loop
    // is holding either of them.
    EXPECT_EQ(Members(aAndB), (std::vector<int>{onlyA, ab}));
    EXPECT_TRUE(aNotB.IsEmpty());
    b.Del(ab);
    EXPECT_EQ(Members(aAndB), (std::vector<int>{onlyA}));
    EXPECT_EQ(Members(aNotB), (std::vector<int>{ab}));
    marker.Add(onlyB);
    EXPECT_FALSE(world.Filter<Marker>().IsEmpty());
    a.Del(ab);  // ab's last component: it ends and leaves every filter
    EXPECT_FALSE(world.IsAlive(ab));
    EXPECT_EQ(Members(withA), (std::vector<int>{onlyA}));
    EXPECT_TRUE(aNotB.IsEmpty());
}

// The world at the start of every case: entities 0 to 3 carry A; 1 and 3 also carry B.
// A fresh world hands out ids from 0, so the cases can name them.
TEST(Filter, ChangesDuringIterationWaitForItsEnd) {
    using Action = std::function<void(World&, int visited)>;
    struct Case {
        const char* name;
        bool excludeB;                 // iterate Filter<A>().Exc<B>() instead of Filter<A>()
        Action onVisit;                // called at every visit
        std::vector<int> wantVisited;  // sorted, each once
        std::vector<int> wantAfter;    // members once the loop has ended
    };
    // Limits an action to the visit of entity `at`, so that it happens once per loop. Both
    // arguments are captured by value, because the returned function is called long after this
    // call has ended.
    auto once = [](int at, std::function<void(World&)> act) -> Action {
        return [at, act](World& w, int visited) {
            if (visited == at) act(w);
        };
    };
    // Each case checks two things: the visited set equals the membership at the start of the loop,
    // and the changes show afterwards. In "exclude: losing B joins after the loop" the filter
    // starts as {0, 2}. The visit to 0 takes B from 1, which now matches, yet the loop still
    // visits just 0 and 2, and only then do the members become {0, 1, 2}.
    const Case cases[] = {
        {"delete the visited entity's A", false,
         [](World& w, int visited) { w.GetPool<A>().Del(visited); }, {0, 1, 2, 3}, {}},
        {"delete a later member's A", false, once(0, [](World& w) { w.GetPool<A>().Del(2); }),
         {0, 1, 2, 3}, {0, 1, 3}},
        {"add A to a new entity", false, once(0, [](World& w) { w.GetPool<A>().Add(w.NewEntity()); }),
         {0, 1, 2, 3}, {0, 1, 2, 3, 4}},
        {"add A to every member's new twin", false,
         [](World& w, int visited) {
             if (visited < 4) w.GetPool<A>().Add(w.NewEntity());  // bounded, should newcomers be visited
         },
         {0, 1, 2, 3}, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"delete then re-add A", false,
         once(1, [](World& w) {
             w.GetPool<A>().Del(3);  // 3 also carries B, so it lives on
             // The two changes cancel out, so 3 must be visited once and still be a member
             // afterwards, neither lost nor listed twice.
             w.GetPool<A>().Add(3);
         }),
         {0, 1, 2, 3}, {0, 1, 2, 3}},
        {"add then delete A on a newcomer", false,
         once(3, [](World& w) {
             const int e = w.NewEntity();
             // B keeps the newcomer, id 4, alive once its A is deleted. It must still not turn up
             // in the filter, although it matched for a moment during the loop.
             w.GetPool<B>().Add(e);
             w.GetPool<A>().Add(e);
             w.GetPool<A>().Del(e);
         }),
         {0, 1, 2, 3}, {0, 1, 2, 3}},
        {"unrelated type changes nothing", false, [](World& w, int visited) { w.GetPool<Marker>().Add(visited); },
         {0, 1, 2, 3}, {0, 1, 2, 3}},
        {"exclude: gaining B leaves after the loop", true, once(0, [](World& w) { w.GetPool<B>().Add(2); }),
         {0, 2}, {0}},
        {"exclude: losing B joins after the loop", true, once(0, [](World& w) { w.GetPool<B>().Del(1); }),
         {0, 2}, {0, 1, 2}},
        {"nested loop over the same filter", false,
         once(0,
              [](World& w) {
                  std::vector<int> inner;
                  for (int e : w.Filter<A>()) {
                      inner.push_back(e);
                      // Entity 3 carries B, so it survives the loss of A. The end of this inner
                      // loop must not apply the removal, because the outer loop is still walking
                      // the same member list; 3 leaves only when the outer loop ends.
                      if (e == 1) w.GetPool<A>().Del(3);
                  }
                  EXPECT_EQ(Sorted(inner), (std::vector<int>{0, 1, 2, 3}));
                  EXPECT_EQ(w.Filter<A>().Count(), 4) << "outer loop still running";
              }),
         {0, 1, 2, 3}, {0, 1, 2}},
        {"nested loop over another filter", false,
         once(2,
              [](World& w) {
                  std::vector<int> inner;
                  for (int e : w.Filter<A, B>()) {
                      inner.push_back(e);
                      // Entities 1 and 3 keep A, so they stay alive and the outer loop's expected
                      // members do not change.
                      w.GetPool<B>().Del(e);
                  }
                  EXPECT_EQ(Sorted(inner), (std::vector<int>{1, 3}));
                  // This filter settles when its own last loop ends, whatever other filters are
                  // still being iterated.
                  Filter& ab = w.Filter<A, B>();
                  EXPECT_TRUE(ab.IsEmpty()) << "inner loop ended, Filter<A> still locked";
              }),
         {0, 1, 2, 3}, {0, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        auto& a = world.GetPool<A>();
        auto& b = world.GetPool<B>();
        for (int i = 0; i < 4; ++i) {
            const int e = world.NewEntity();
            a.Add(e).value = i;
            // The odd ids get B. The ids and expected sets in the table above rely on this layout.
            if (i % 2 == 1) b.Add(e);
        }
        world.Filter<A, B>();  // exists, so it is kept up to date during the loops
        Filter& filter = c.excludeB ? world.Filter<A>().Exc<B>() : world.Filter<A>();
        std::vector<int> visited;
        for (int e : filter) {
            visited.push_back(e);
            c.onVisit(world, e);
        }
        EXPECT_EQ(Sorted(visited), c.wantVisited);
        EXPECT_EQ(Members(filter), c.wantAfter);
        // A lock left behind by the loop would keep later changes waiting.
        EXPECT_FALSE(world.IsLocked());
    }
}

TEST(Filter, IdsEndedDuringALoopAreNotReusedUntilItEnds) {
    World world;
    auto& a = world.GetPool<A>();
    for (int i = 0; i < 3; ++i) a.Add(world.NewEntity()).value = i;
    std::vector<int> created;
    for (int e : world.Filter<A>()) {
        a.Del(e);  // ends e
        // The visited entity has just ended, but its id is held back while the loop runs. The
        // three visits therefore create 3, 4 and 5 rather than 0, 1 and 2, and an id seen in the
        // loop cannot come to mean another entity halfway through.
        const int fresh = world.NewEntity();
        a.Add(fresh).value = 10 + e;
        created.push_back(fresh);
    }
    EXPECT_EQ(created, (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(Members(world.Filter<A>()), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(world.AliveCount(), 3);
    const int reused = world.NewEntity();
    // Ids 0, 1 and 2 are free again now. The test accepts whichever comes first, so the order of
    // reuse is not fixed here.
    EXPECT_GE(reused, 0);
    EXPECT_LE(reused, 2);
}

TEST(Filter, LeavingALoopEarlyReleasesItsLock) {
    World world;
    auto& a = world.GetPool<A>();
    for (int i = 0; i < 3; ++i) a.Add(world.NewEntity());
    for (int e : world.Filter<A>()) {
        a.Del(e);
        // Leaving this way skips the point where the iterator meets the end of the range, so the
        // lock has to be released when the loop's own objects are destroyed. The count of 2 below
        // shows that the waiting deletion was applied as well.
        break;
    }
    EXPECT_FALSE(world.IsLocked());
    EXPECT_EQ(world.Filter<A>().Count(), 2);
    a.Del(world.Filter<A>().Get().Entities().front());  // unlocked: takes effect at once
    EXPECT_EQ(world.Filter<A>().Count(), 1);
}
