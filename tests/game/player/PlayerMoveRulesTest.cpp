#include "game/player/PlayerMoveSystem.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <limits>

namespace Korvan::GameScene::Systems {
namespace {

// A heading of `degrees` right of +z (negative: to the left).
glm::quat Heading(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)); }

TEST(PlayerMoveRules, ThrottleFollowsTheTable) {
    struct Case {
        float input, speed, helper, want;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 0.8f, 1.0f},     // standing car, stick at rest: full throttle
        {0.0f, 15.0f, 0.8f, 0.5f},    // half way to 30 km/h
        {-1.0f, 15.0f, 0.8f, 0.5f},   // pulled back below 30 still drives
        {0.19f, 20.0f, 1.0f, 1.0f / 3.0f},
        {0.2f, 20.0f, 1.0f, 0.2f},    // at 0.2 the stick takes over
        {0.5f, 10.0f, 0.5f, 0.25f},   // a pushed stick skips the automatic throttle
        {0.0f, 30.0f, 0.8f, 0.0f},    // none at 30
        {0.1f, 60.0f, 0.8f, 0.08f},   // above 30 only the stick
        {-1.0f, 60.0f, 0.8f, 0.0f},   // never negative
        {1.0f, 120.0f, 1.0f, 1.0f},
        {1.0f, 120.0f, 1.6f, 1.0f},   // never above 1
        {0.0f, -10.0f, 0.8f, 1.0f},   // rolling backwards: clamped to full
        {1.0f, 50.0f, 0.0f, 0.0f},    // a car with no engine factor
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "input " << c.input << " speed " << c.speed << " helper " << c.helper);
        EXPECT_FLOAT_EQ(PlayerMoveSystem::GetThrottleInput(c.input, c.speed, c.helper), c.want);
    }
}

TEST(PlayerMoveRules, CalculateAngleIsTheShortestSignedHeadingDifference) {
    struct Case {
        float a, b, want;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f},
        {0.0f, 30.0f, 30.0f},      // B right of A: positive
        {0.0f, -30.0f, -30.0f},
        {-10.0f, 0.0f, 10.0f},
        {170.0f, -170.0f, 20.0f},  // across the back, the short way
        {-170.0f, 170.0f, -20.0f},
        {90.0f, -90.0f, -180.0f},
        {45.0f, 45.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.a << " to " << c.b);
        const float got = PlayerMoveSystem::CalculateAngle(Heading(c.a), Heading(c.b));
        if (std::abs(c.want) == 180.0f) {
            EXPECT_NEAR(std::abs(got), 180.0f, 1e-3f);
        } else {
            EXPECT_NEAR(got, c.want, 1e-3f);
        }
    }
}

TEST(PlayerMoveRules, CalculateAngleReadsOnlyTheHeading) {
    // Pitched up and rolled, the car still heads 20 degrees right.
    const glm::quat tilted = Heading(20.0f) * glm::angleAxis(glm::radians(-10.0f), glm::vec3(1.0f, 0.0f, 0.0f)) *
                             glm::angleAxis(glm::radians(5.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    EXPECT_NEAR(PlayerMoveSystem::CalculateAngle(tilted, Heading(0.0f)), -20.0f, 1e-3f);
}

TEST(PlayerMoveRules, GetAngleSteersTowardTheHeadingTheStickAsksFor) {
    struct Case {
        float limit, heading, input, want;
    };
    const Case cases[] = {
        {40.0f, 0.0f, 0.0f, 0.0f},     // on the road's heading, stick centred: nothing
        {40.0f, -10.0f, 0.0f, 0.5f},   // turned 10 left: steer right
        {40.0f, 10.0f, 0.0f, -0.5f},
        {40.0f, 0.0f, 1.0f, 2.0f},     // full right asks for 40 right: error 40 -> 2, not limited
        {40.0f, 0.0f, -0.5f, -1.0f},
        {40.0f, 40.0f, 1.0f, 0.0f},    // already at the wanted heading
        {5.0f, 0.0f, 1.0f, 0.25f},     // a fast car's small limit asks for little
        {0.0f, 0.0f, 1.0f, 0.0f},      // no limit: the stick asks for the road's heading
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "limit " << c.limit << " heading " << c.heading << " input " << c.input);
        EXPECT_NEAR(PlayerMoveSystem::GetAngle(c.limit, Heading(c.heading), c.input), c.want, 1e-4f);
    }
    // Driving backwards along -z, stick centred: a half turn of error either way.
    EXPECT_NEAR(std::abs(PlayerMoveSystem::GetAngle(40.0f, Heading(180.0f), 0.0f)), 9.0f, 1e-4f);
}

}
}
