#include "game/bot/AutopilotDriver.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace Korvan::GameScene::Bot {
namespace {

struct Car {
    float x, z, vz;
    float vx = 0.0f;  // a traffic car drifting across while it changes lanes
};

// Four lanes at -3.3, -1.1, 1.1 and 3.3; the bot's car settled on lane 2 at 25 m/s.
TrafficSight Sight(std::initializer_list<Car> cars, float x = 1.1f, float vx = 0.0f) {
    TrafficSight sight;
    sight.laneCount = 4;
    sight.laneX = {-3.3f, -1.1f, 1.1f, 3.3f};
    sight.position = {x, 0.5f, 100.0f};
    sight.velocity = {vx, 0.0f, 25.0f};
    sight.speedKmh = 90.0f;
    for (const Car& car : cars) {
        sight.carPosition[sight.carCount] = {car.x, 0.5f, car.z};
        sight.carVelocity[sight.carCount] = {car.vx, 0.0f, car.vz};
        ++sight.carCount;
    }
    return sight;
}

// At 25 m/s behind a car at 17.5 m/s the safe gap is about 26 m; it looks for a way past when the
// gap is under about 86 m.
TEST(AutopilotDriver, PicksItsLaneAndItsPedal) {
    struct Case {
        const char* what;
        TrafficSight sight;
        int wantLane;
        bool wantBrake;
    };
    const Case cases[] = {
        {"clear road: keeps its lane", Sight({}), 2, false},
        {"a far car ahead does not matter yet", Sight({{1.1f, 300.0f, 10.0f}}), 2, false},
        {"55 m behind a slower car: moves over to a clear lane", Sight({{1.1f, 160.0f, 17.5f}}), 1, false},
        {"115 m behind it: no hurry yet", Sight({{1.1f, 220.0f, 17.5f}}), 2, false},
        {"a car behind does not count as ahead", Sight({{1.1f, 96.0f, 17.5f}, {1.1f, 40.0f, 30.0f}}), 2, false},
        {"a car alongside on the left: goes right", Sight({{1.1f, 160.0f, 17.5f}, {-1.1f, 103.0f, 25.0f}}), 3, false},
        {"a faster car coming up on the left: goes right",
         Sight({{1.1f, 160.0f, 17.5f}, {-1.1f, 80.0f, 35.0f}}), 3, false},
        {"both sides taken and inside the safe gap: brakes in its lane",
         Sight({{1.1f, 120.0f, 17.5f}, {-1.1f, 98.0f, 25.0f}, {3.3f, 104.0f, 25.0f}}), 2, true},
        {"a car close ahead in every lane: stays and brakes",
         Sight({{1.1f, 112.0f, 17.5f}, {-1.1f, 113.0f, 17.5f}, {3.3f, 114.0f, 17.5f}}), 2, true},
        {"a slow car drifting over into its lane counts before it is there: goes right",
         Sight({{-0.3f, 140.0f, 17.5f, 0.5f}}), 3, false},
        {"one lane over only a little more room, the lane beyond clear: crosses to it",
         Sight({{1.1f, 140.0f, 17.5f}, {-1.1f, 158.0f, 17.5f}, {3.3f, 145.0f, 17.5f}}), 0, false},
        {"the lane between has a car close ahead: does not cross it",
         Sight({{1.1f, 140.0f, 17.5f}, {-1.1f, 135.0f, 17.5f}, {3.3f, 145.0f, 17.5f}}), 2, false},
        {"a car coming the wrong way in its lane: takes the tighter gap beside",
         Sight({{1.1f, 160.0f, -10.0f}, {3.3f, 140.0f, 20.0f}, {-1.1f, 101.0f, 25.0f}}), 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AutopilotDriver driver;
        const glm::vec2 stick = driver.Decide(c.sight);
        EXPECT_EQ(driver.TargetLane(), c.wantLane);
        if (c.wantBrake) {
            EXPECT_LT(stick.y, -0.2f);
        } else {
            EXPECT_GE(stick.y, 0.0f);
        }
        EXPECT_GE(stick.x, -1.0f);
        EXPECT_LE(stick.x, 1.0f);
    }
}

TEST(AutopilotDriver, PassesACarOnTheLineOnTheFarSideOfItsLaneThenReturnsToTheMiddle) {
    // On the right-hand lane behind a slow car 0.8 m over the line from the lane beside; that car
    // is in the way of both lanes' middles and of the crossing to the lanes beyond.
    AutopilotDriver driver;
    driver.Decide(Sight({{1.9f, 140.0f, 17.5f}}, 3.3f));
    EXPECT_EQ(driver.TargetLane(), 3);
    EXPECT_FLOAT_EQ(driver.Offset(), 0.8f);
    // Arrived on the far side, the car is passed and in the mirror: back to the middle.
    driver.Decide(Sight({{1.9f, 140.0f, 17.5f}}, 4.1f));
    EXPECT_FLOAT_EQ(driver.Offset(), 0.8f) << "still ahead";
    driver.Decide(Sight({{1.9f, 80.0f, 17.5f}}, 4.1f));
    EXPECT_EQ(driver.TargetLane(), 3);
    EXPECT_FLOAT_EQ(driver.Offset(), 0.0f);
}

TEST(AutopilotDriver, KeepsOutOfOncomingLanes) {
    // Two-way: the left two lanes carry the oncoming traffic, and one of its cars is far away.
    TrafficSight sight = Sight({{1.1f, 140.0f, 17.5f}, {3.3f, 103.0f, 25.0f}, {-1.1f, 400.0f, -20.0f}});
    sight.laneOncoming = {true, true, false, false};
    AutopilotDriver driver;
    driver.Decide(sight);
    EXPECT_EQ(driver.TargetLane(), 2) << "follows rather than pass on the wrong side";
    // Starting out over an oncoming lane it heads for the nearest lane of its own side.
    sight.position.x = -1.0f;
    AutopilotDriver starting;
    starting.Decide(sight);
    EXPECT_EQ(starting.TargetLane(), 2);
}

TEST(AutopilotDriver, BrakesHarderTheDeeperInsideTheSafeGap) {
    AutopilotDriver driver;
    const float safe = driver.SafeGap(25.0f, 17.5f);
    EXPECT_NEAR(safe, 7.5f * 7.5f / 12.0f + 25.0f * 0.6f + 6.0f, 1e-4f);
    const float near = AutopilotDriver().Decide(Sight({{1.1f, 112.0f, 17.5f}, {-1.1f, 100.0f, 25.0f}, {3.3f, 100.0f, 25.0f}})).y;
    const float far = AutopilotDriver().Decide(Sight({{1.1f, 125.0f, 17.5f}, {-1.1f, 100.0f, 25.0f}, {3.3f, 100.0f, 25.0f}})).y;
    EXPECT_LT(near, far);
    EXPECT_LT(far, 0.0f);
}

TEST(AutopilotDriver, SteersTowardItsLaneAndDampsItsSidewaysSpeed) {
    AutopilotDriver driver;
    const glm::vec2 toTheLeft = driver.Decide(Sight({{1.1f, 160.0f, 17.5f}}));
    EXPECT_EQ(driver.TargetLane(), 1);
    EXPECT_LT(toTheLeft.x, -0.5f);  // 2.2 m to go: a firm push left
    // Halfway there and already sliding left fast: it eases off or counter-steers.
    const glm::vec2 halfway = driver.Decide(Sight({{1.1f, 160.0f, 17.5f}}, 0.0f, -3.0f));
    EXPECT_GT(halfway.x, toTheLeft.x);
    // It does not pick another lane before it has arrived in this one.
    EXPECT_EQ(driver.TargetLane(), 1);
}

TEST(AutopilotDriver, HoldsItsCruiseSpeed) {
    struct Case {
        float speedKmh;
        float wantMin, wantMax;
    };
    const Case cases[] = {
        {30.0f, 1.0f, 1.0f},    // far below: full stick forward
        {90.0f, 0.25f, 0.25f},  // a little below: the least stick that still throttles
        {95.0f, 0.0f, 0.0f},    // at cruise: coasts
        {120.0f, 0.0f, 0.0f},   // faster: coasts, does not brake on a clear road
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speedKmh);
        TrafficSight sight = Sight({});
        sight.speedKmh = c.speedKmh;
        AutopilotDriver driver;
        const float drive = driver.Decide(sight).y;
        EXPECT_GE(drive, c.wantMin);
        EXPECT_LE(drive, c.wantMax);
    }
}

}
}
