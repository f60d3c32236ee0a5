#include "game/rules/GameplayInfoSystem.h"

#include "game/frame/components/GameplayInfoComponent.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace Korvan::GameScene::Systems {
namespace {

using Components::GameplayInfoComponent;

TEST(GameplayInfoMeasure, SpeedBonusStartsAbove30Kmh) {
    struct Case {
        float speedKmh, deltaTime, wantScore;
    };
    const Case cases[] = {
        {0.0f, 0.02f, 0.0f},
        {30.0f, 0.02f, 0.0f},                        // exactly the threshold: no bonus
        {30.1f, 0.02f, 30.1f * (0.02f * 0.05f)},     // just above it
        {150.0f, 1.0f, 7.5f},                        // 7.5 points per second at 150 km/h
        {150.0f, 0.0f, 0.0f},                        // stopped time earns nothing
        {-80.0f, 1.0f, 0.0f},                        // reversing never earns the bonus
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speedKmh << " dt " << c.deltaTime);
        GameplayInfoComponent info{};
        info.prevDistance = {1.0f, 0.5f, 50.0f};
        GameplayInfoSystem::Measure(info, info.prevDistance, c.speedKmh, c.deltaTime);
        EXPECT_FLOAT_EQ(info.score, c.wantScore);
        EXPECT_FLOAT_EQ(info.speed, c.speedKmh);
        EXPECT_FLOAT_EQ(info.distance, 0.0f);
        EXPECT_FLOAT_EQ(info.timeLeft, c.deltaTime);
    }
}

TEST(GameplayInfoMeasure, CountsStraightLineDistanceInKilometres) {
    struct Case {
        const char* what;
        glm::vec3 from, to;
        float wantKm;
    };
    const Case cases[] = {
        {"first frame counts the way from the origin", {0, 0, 0}, {3, 0, 4}, 0.005f},
        {"forward", {0, 0.5f, 100}, {0, 0.5f, 120}, 0.02f},
        {"backwards adds like forwards", {0, 0.5f, 120}, {0, 0.5f, 100}, 0.02f},
        {"a respawn's jump counts", {6, 0.5f, 100}, {0, 2.5f, 110}, 0.0118322f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameplayInfoComponent info{};
        info.prevDistance = c.from;
        GameplayInfoSystem::Measure(info, c.to, 20.0f, 0.02f);
        EXPECT_NEAR(info.distance, c.wantKm, 1e-6f);
        EXPECT_NEAR(info.score, c.wantKm, 1e-6f);  // 20 km/h: no speed bonus, a point per km
        EXPECT_EQ(info.prevDistance, c.to);
    }
}

TEST(GameplayInfoMeasure, ValuesOnlyGrowOverManyFrames) {
    GameplayInfoComponent info{};
    info.timeAttack = 100.0f;
    info.bomb = 1.0f;
    glm::vec3 position{1.1f, 0.5f, 50.0f};
    for (int frame = 0; frame < 600; ++frame) {
        const float before = info.score;
        position.z += 0.5f;  // 30 m/s at 60 fps
        GameplayInfoSystem::Measure(info, position, 108.0f, 1.0f / 60.0f);
        ASSERT_GT(info.score, before);
    }
    EXPECT_NEAR(info.timeLeft, 10.0f, 1e-3f);
    // The first frame measures from the origin to the car, then 599 steps of 0.5 m.
    const float firstStep = std::sqrt(1.1f * 1.1f + 0.5f * 0.5f + 50.5f * 50.5f);
    EXPECT_NEAR(info.distance, (firstStep + 599 * 0.5f) / 1000.0f, 1e-5f);
    // The spawn values of the modes are not this system's to touch.
    EXPECT_EQ(info.timeAttack, 100.0f);
    EXPECT_EQ(info.bomb, 1.0f);
}


// A thousand kilometres frame by frame add up to what was driven: a float odometer kept only a
// few of the centimetres a frame adds once it read hundreds of kilometres.
TEST(GameplayInfoMeasure, AThousandKilometresAddUpFrameByFrame) {
    constexpr float kStep = 150.0f / 3.6f / 60.0f;  // m per frame at 150 km/h and 60 fps
    constexpr float kDt = 1.0f / 60.0f;
    const glm::vec3 a{1.1f, 0.0f, 4000.0f}, b = a + glm::vec3(0.0f, 0.0f, kStep);
    const double step = glm::distance(a, b) / 1000.0f;  // as one measurement takes it
    const long frames = static_cast<long>(1000.0 / step);
    GameplayInfoComponent info{};
    info.prevDistance = a;
    for (long frame = 0; frame < frames; ++frame) {
        // Back and forth over one stretch: every frame drives the same distance.
        GameplayInfoSystem::Measure(info, frame % 2 == 0 ? b : a, 150.0f, kDt);
    }
    const double km = step * static_cast<double>(frames);
    EXPECT_NEAR(info.distance, km, km * 1e-9);
    const double bonus = static_cast<double>(150.0f * (kDt * 0.05f)) * static_cast<double>(frames);
    EXPECT_NEAR(info.score, km + bonus, (km + bonus) * 1e-9);
    EXPECT_NEAR(info.timeLeft, static_cast<double>(kDt) * static_cast<double>(frames), 1e-6);
}

}
}
