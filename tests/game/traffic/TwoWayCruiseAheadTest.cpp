/*
 * Checks that TwoWayCruiseAhead's sorted lookup gives the same speed, to the last bit, as its
 * plain scan over the pool. The fixture puts cars into the pool and into the scene, and
 * ExpectScanAnswers puts each question to both ScanAll and Wanted. The first test keeps one lookup
 * object through three rounds per road, with cars moved and then the world shifted in between, so
 * an order left over from an earlier round shows up as a wrong answer. The second test counts the
 * sorts.
 */
#include "game/traffic/TwoWayCruiseAhead.h"

#include "TrafficFixture.h"
#include "engine/scene/WorldOrigin.h"
#include "game/traffic/TwoWayCruise.h"

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace Korvan::GameScene {
namespace {

using Components::TrafficCarComponent;
using Testing::TrafficFixture;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Stricter than ==: 0.0f and -0.0f differ here, while a NaN equals a NaN of the same bits. The
// cars at NaN places may need the latter, since == would fail on two identical NaN answers.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof(float)) == 0; }

// The right-hand factor acts first, so the pitch tips the car about its own X axis and the yaw
// then turns the result about the world's Y. Yaw 90 takes forward from +Z to +X, and a positive
// pitch points it downwards.
glm::quat Facing(float yawDegrees, float pitchDegrees = 0.0f) {
    return glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0.0f, 1.0f, 0.0f)) *
           glm::angleAxis(glm::radians(pitchDegrees), glm::vec3(1.0f, 0.0f, 0.0f));
}

class TwoWayCruiseAheadTest : public TrafficFixture {
protected:
    using Cars = TwoWayCruiseAhead::Cars;

    // The scene object gets a RigidBody either way; withBody = false just leaves the component's
    // pointer null, which is the case the lookup has to cope with.
    int AddCar(glm::vec3 at, glm::quat facing, glm::vec3 velocity, bool withBody = true) {
        Engine::SceneObject& object = Engine::CreateObject("Car " + std::to_string(objects.size()));
        object.GetTransform().SetPositionAndRotation(at, facing);
        Engine::BodySettings body;
        body.useGravity = false;
        auto& rigidbody = object.AddComponent<Engine::RigidBody>(body);
        rigidbody.SetVelocity(velocity);
        const int entity = world.NewEntity();
        auto& car = world.GetPool<TrafficCarComponent>().Add(entity);
        car.transform = &object.GetTransform();
        car.rigidbody = withBody ? &rigidbody : nullptr;
        objects.push_back(&object);
        return entity;
    }

    Cars& Pool() { return world.GetPool<TrafficCarComponent>(); }

    // Every car asks, and so do places that are no car: the sorted answer must be the scan's.
    void ExpectScanAnswers(TwoWayCruiseAhead& ahead, const std::string& round) {
        const auto ask = [&](int self, glm::vec3 me, glm::vec3 forward, float cruise) {
            const float scanned = TwoWayCruiseAhead::ScanAll(Pool(), self, me, forward, cruise);
            const float sorted = ahead.Wanted(Pool(), self, me, forward, cruise);
            EXPECT_TRUE(SameBits(sorted, scanned)) << round << ": car " << self << " at (" << me.x << ", " << me.y
                                                   << ", " << me.z << ") facing (" << forward.x << ", " << forward.y
                                                   << ", " << forward.z << "): " << sorted << " vs " << scanned;
            return scanned;
        };
        // Counts the cars answered with less than the cruise speed they asked for. Without it a
        // road of cars too far apart would pass, both sides returning the cruise speed each time.
        int heldBack = 0;
        for (int entity : Pool().Entities()) {
            const TrafficCarComponent& car = Pool().Get(entity);
            if (!car.transform) continue;
            const float cruise = TwoWayCruise::kMaxSpeed;
            if (ask(entity, car.transform->Position(), car.transform->Forward(), cruise) < cruise) ++heldBack;
        }
        // Entity -1 belongs to no car in the pool, so no car is left out as the asker itself. The
        // cruise speed is a fixed 15 here, apart from the kMaxSpeed used above.
        for (int i = 0; i < 40; ++i) {
            const glm::vec3 me{Uniform(-4.0f, 4.0f), Uniform(0.0f, 2.0f), Uniform(-150.0f, 150.0f)};
            ask(-1, me, Facing(Uniform(-180.0f, 180.0f), Uniform(-30.0f, 30.0f)) * glm::vec3(0.0f, 0.0f, 1.0f), 15.0f);
        }
        // The table is only worth its name if cars are held back in it.
        EXPECT_GT(heldBack, 0) << round;
    }

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); }

    // The fixed seed makes a failing road come back on the next run of the same build. Each draw
    // moves the sequence on, so adding or dropping a Uniform call changes every road after it. The
    // standard leaves the distributions' algorithm and the order of function arguments open, so
    // another compiler may lay out other roads.
    std::mt19937 random{7};
    std::vector<Engine::SceneObject*> objects;
};

// A randomised road: lanes of cars both ways, cars at one z, turned across the road or part way,
// flying and pitched, without a place or a body, at the look-ahead's and the lane's very edge;
// then cars moved, the world shifted, between the questions.
TEST_F(TwoWayCruiseAheadTest, AnswersAsTheFullScanBitForBit) {
    for (int road = 0; road < 12; ++road) {
        // A copy, because Del changes the pool while the loop runs. The entities go before their
        // scene objects, so no component is left pointing at a destroyed transform or body.
        const std::vector<int> last = Pool().Entities();
        for (int entity : last) Pool().Del(entity);
        for (auto* object : objects) Engine::Destroy(*object);
        objects.clear();
        app.Scenes().EndFrame();
        TwoWayCruiseAhead ahead;
        const float lanes[] = {-3.3f, -1.1f, 1.1f, 3.3f};
        for (int i = 0; i < 60; ++i) {
            // Every third car is up to 0.9 off its lane's middle. From -1.1 that reaches -0.2 at
            // most, so the sign of x, which picks the direction of travel below, still matches the
            // lane.
            const float x = lanes[i % 4] + (i % 3 == 0 ? Uniform(-0.9f, 0.9f) : 0.0f);
            const float yaw = x < 0.0f ? 180.0f : 0.0f;
            // The velocity follows the lane's direction without the few degrees of turn given to
            // the car, so facing and travel differ slightly. Speeds below 0 roll the car
            // backwards.
            const glm::vec3 velocity = Facing(yaw) * glm::vec3(0.0f, 0.0f, Uniform(-2.0f, 22.0f));
            AddCar({x, 0.1f, Uniform(-200.0f, 200.0f)}, Facing(yaw + Uniform(-8.0f, 8.0f)), velocity);
        }
        const float z = Uniform(-50.0f, 50.0f);
        // Equal z values make ties in an order along the road, and the answer must not depend on
        // how they fall.
        for (float x : {-1.1f, -0.6f, 1.1f}) AddCar({x, 0.1f, z}, Facing(0.0f), {0.0f, 0.0f, 5.0f});
        // Forward z is the cosine of the yaw: about 0 at 90 degrees, 0.259 at 75, 0.242 at 76 and
        // -0.242 at 104, so these cars run from square across the road to half along it.
        for (float yaw : {90.0f, -70.0f, 75.0f, 76.0f, 104.0f, 45.0f}) {
            AddCar({Uniform(-3.0f, 3.0f), 0.1f, Uniform(-60.0f, 60.0f)}, Facing(yaw), {0.0f, 0.0f, 0.0f});
        }
        for (int i = 0; i < 4; ++i) {
            AddCar({Uniform(-2.0f, 2.0f), Uniform(1.0f, 25.0f), Uniform(-60.0f, 60.0f)},
                   Facing(Uniform(-20.0f, 20.0f), Uniform(-60.0f, 60.0f)), {Uniform(-5.0f, 5.0f), -3.0f, 10.0f});
        }
        // A NaN compares false with everything, which breaks the strict ordering std::sort relies
        // on if it gets in as a key. These cars also ask questions themselves, from their own
        // broken places.
        for (glm::vec3 at : {glm::vec3(kNaN, 0.1f, 10.0f), glm::vec3(1.1f, kNaN, 12.0f), glm::vec3(1.1f, 0.1f, kNaN),
                             glm::vec3(1.1f, 0.1f, kInf), glm::vec3(-1.1f, -kInf, 20.0f)}) {
            AddCar(at, Facing(0.0f), {0.0f, 0.0f, 3.0f});
        }
        AddCar({1.1f, 0.1f, 30.0f}, Facing(0.0f), {0.0f, 0.0f, 1.0f}, false);
        // At the look-ahead's and the lane's very edge of a car, straight, turned, pitched, above it:
        // d.z is what is left of along once d.x and d.y have had their share.
        for (float yaw : {0.0f, 180.0f, 30.0f, -74.0f, 150.0f}) {
            const glm::quat facing = Facing(yaw, road % 2 ? 10.0f : 0.0f);
            const glm::vec3 me{Uniform(-3.0f, 3.0f), 0.1f, Uniform(-100.0f, 100.0f)};
            AddCar(me, facing, {0.0f, 0.0f, 0.0f});
            const glm::vec3 f = facing * glm::vec3(0.0f, 0.0f, 1.0f);
            // Each facing gets 4 × 4 × 3 = 48 cars around its asker. The nextafter values are the
            // first floats past the limit, so a < in one path and a <= in the other would give
            // different answers.
            for (float along : {TwoWayCruise::kLookAhead, std::nextafter(TwoWayCruise::kLookAhead, kInf), 39.999f, 1e-6f}) {
                for (float dx : {0.0f, 1.0f, -1.0f, std::nextafter(1.0f, kInf)}) {
                    for (float dy : {0.0f, 3.0f, -3.0f}) {
                        // Solves dot(f, d) = along for d.z. With yaw 30, no pitch, dx = 1 and dy =
                        // 0, f is (0.5, 0, 0.866), so along = 39.999 gives dz = 39.499 / 0.866 =
                        // 45.61. The yaws above must keep f.z away from 0; the smallest is about
                        // 0.27, at -74 degrees.
                        const float dz = (along - dx * f.x - dy * f.y) / f.z;
                        AddCar(me + glm::vec3(dx, dy, dz), facing, {0.0f, 0.0f, Uniform(0.0f, 8.0f)});
                    }
                }
            }
        }
        ExpectScanAnswers(ahead, "road " + std::to_string(road));

        // Cars moved into each other's way (the places must be sorted again), then the whole world
        // shifted, which marks no transform.
        for (int i = 0; i < 20; ++i) {
            const auto& entities = Pool().Entities();
            // The distribution includes both ends, hence size() - 1.
            const int entity = entities[std::uniform_int_distribution<std::size_t>(0, entities.size() - 1)(random)];
            Engine::Transform& moved = *Pool().Get(entity).transform;
            const TrafficCarComponent& other = Pool().Get(entities[static_cast<std::size_t>(i) % entities.size()]);
            moved.SetPosition(other.transform->Position() + glm::vec3(0.0f, 0.0f, Uniform(-30.0f, 30.0f)));
        }
        ExpectScanAnswers(ahead, "road " + std::to_string(road) + " moved");
        // A lookup that watched for marked transforms alone would answer the next round from the
        // places before the shift.
        Engine::WorldOrigin::Shift({0.0f, 0.0f, Uniform(-300.0f, 300.0f)});
        ExpectScanAnswers(ahead, "road " + std::to_string(road) + " shifted");
    }
}

// Standing traffic is sorted once for all of its cars' questions, and again once one moves.
TEST_F(TwoWayCruiseAheadTest, SortsOnceWhileNoCarMoves) {
    // The cars stand 8 apart from z = 0 to 232, alternating between two lanes, and no frame runs
    // during the test, so their velocity moves none of them.
    for (int i = 0; i < 30; ++i) AddCar({i % 2 ? 1.1f : -1.1f, 0.1f, 8.0f * static_cast<float>(i)}, Facing(0.0f), {0.0f, 0.0f, 10.0f});
    TwoWayCruiseAhead ahead;
    const auto askAll = [&] {
        for (int entity : Pool().Entities()) {
            const Engine::Transform& t = *Pool().Get(entity).transform;
            ahead.Wanted(Pool(), entity, t.Position(), t.Forward(), TwoWayCruise::kMaxSpeed);
        }
    };
    askAll();
    askAll();
    // Two passes make 60 questions for one sort. The single move below must bring exactly one
    // more, not one for each of the 30 questions that follow.
    EXPECT_EQ(ahead.Sorts(), 1);
    Pool().Get(Pool().Entities()[3]).transform->SetPosition({1.1f, 0.1f, -20.0f});
    askAll();
    EXPECT_EQ(ahead.Sorts(), 2);
}

}
}
