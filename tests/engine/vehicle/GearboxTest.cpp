#include "engine/vehicle/Gearbox.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Korvan::Engine;

namespace {
constexpr float kDt = 0.02f;
constexpr float kTop = 50.0f;      // m/s: five bands of 10 m/s
constexpr float kReverse = 8.0f;   // m/s
}

TEST(Gearbox, ShiftsUpThroughAGasCutAndAChange) {
    Gearbox box;
    box.Configure({5, 0.08f, 0.16f, 900.0f, 6800.0f});
    std::vector<int> gears;
    int cutSteps = 0, changeSteps = 0;
    for (float v = 0.0f; v < 49.0f; v += 0.05f) {
        box.Update(v, kTop, kReverse, 1.0f, 0.0f, kDt);
        cutSteps += box.IsCuttingGas();
        changeSteps += box.IsChangingGear();
        EXPECT_FALSE(box.IsCuttingGas() && box.IsChangingGear());
        if (gears.empty() || gears.back() != box.Gear()) gears.push_back(box.Gear());
    }
    EXPECT_EQ(gears, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(cutSteps, 4 * 4);     // 0.08 s of gas cut for each of four changes
    EXPECT_EQ(changeSteps, 4 * 8);  // then 0.16 s of change
    EXPECT_TRUE(box.Engaged());
    EXPECT_GT(box.Rpm(), 6000.0f);
}

TEST(Gearbox, DoesNotHuntAroundABandEdge) {
    Gearbox box;
    box.Configure({5, 0.0f, 0.0f, 900.0f, 6800.0f});
    for (int i = 0; i < 10; ++i) box.Update(10.5f, kTop, kReverse, 1.0f, 0.0f, kDt);
    ASSERT_EQ(box.Gear(), 2);
    for (float v : {9.5f, 10.4f, 9.0f, 8.1f}) box.Update(v, kTop, kReverse, 0.0f, 0.0f, kDt);
    EXPECT_EQ(box.Gear(), 2);
    box.Update(7.9f, kTop, kReverse, 0.0f, 0.0f, kDt);
    box.Update(7.9f, kTop, kReverse, 0.0f, 0.0f, kDt);
    EXPECT_EQ(box.Gear(), 1);
}

TEST(Gearbox, ReverseEngagesOnlyNearlyStoppedWhileBraking) {
    struct Case { int startDirection; float speed, throttle, brake; int want; };
    const Case cases[] = {
        {1, 0.2f, 0.0f, 1.0f, -1},   // stopped and braking: reverse
        {1, 3.0f, 0.0f, 1.0f, 1},    // still rolling forward: the brake only brakes
        {1, 0.2f, 0.5f, 1.0f, 1},    // both pedals: stays forward
        {1, 0.2f, 0.0f, 0.05f, 1},   // a touch of brake is not a request
        {-1, -0.2f, 1.0f, 0.0f, 1},  // stopped in reverse with throttle: forward again
        {-1, -3.0f, 1.0f, 0.0f, -1}, // still rolling backward: throttle brakes first
        {-1, -0.2f, 0.0f, 1.0f, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.startDirection << " speed " << c.speed << " throttle "
                                        << c.throttle << " brake " << c.brake);
        Gearbox box;
        box.Configure({5, 0.08f, 0.15f, 900.0f, 6800.0f});
        if (c.startDirection < 0) box.Update(0.0f, kTop, kReverse, 0.0f, 1.0f, kDt);
        ASSERT_EQ(box.Direction(), c.startDirection);
        box.Update(c.speed, kTop, kReverse, c.throttle, c.brake, kDt);
        EXPECT_EQ(box.Direction(), c.want);
    }
}
