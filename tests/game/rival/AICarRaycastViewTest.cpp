/*
 * Checks the rival's ray arithmetic without a scene: the default fan, the yaw of a line and the
 * steering that a hit produces. A line holds its length, angle, step and brake flag, in that
 * order. Yaw is the angle divided by the step, and Steer uses its sign to choose the side.
 */
#include "game/rival/AICarRaycastView.h"

#include <gtest/gtest.h>

namespace Korvan::GameScene {
namespace {

using Line = AICarRaycastView::RaycastLine;

TEST(AICarRaycastLines, DefaultFanAndItsYaws) {
    const std::vector<Line> lines = AICarRaycastView::DefaultLines();
    const int wantYaw[] = {-10, -4, -2, 0, 2, 3, 10};
    const bool wantBrake[] = {false, false, true, true, true, false, false};
    ASSERT_EQ(lines.size(), 7u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Counts from 1, to match the line numbers used in the case names below.
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(AICarRaycastView::Yaw(lines[i]), wantYaw[i]);
        EXPECT_EQ(lines[i].brake, wantBrake[i]);
    }
    EXPECT_EQ(AICarRaycastView().raycastLines.size(), 7u);
}

TEST(AICarRaycastLines, YawRoundsDownAndSurvivesBadLines) {
    struct Case {
        float angle, step;
        int want;
    };
    // Rounding is downward, not toward zero: -1 / 2 = -0.5 gives -1, while 20 / 6 = 3.33 gives 3.
    const Case cases[] = {
        {20, -6, -4},  // -3.33 rounds toward minus infinity
        {20, 6, 3},
        {-1, 2, -1},
        {7, 0, 0},     // no step: straight ahead rather than a wild number
        {0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " / " << c.step);
        EXPECT_EQ(AICarRaycastView::Yaw({30.0f, c.angle, c.step, false}), c.want);
    }
}

TEST(AICarRaycastLines, HitsSteerAwayTheCloserTheHarder) {
    struct Case {
        const char* what;
        Line line;
        float distance, want;
    };
    // The strength is 1 - distance / length, turned away from the ray's side: 5 of 20 on a
    // left-hand ray gives 1 - 0.25 = 0.75 to the right.
    const Case cases[] = {
        {"line 5 (2°) at 15 of 30 steers left by half", {30, 20, 10, true}, 15.0f, -0.5f},
        {"straight ahead counts as right: steers left", {30, 0, 1, true}, 0.0f, -1.0f},
        {"line 1 (-10°) steers right", {20, 10, -1, false}, 5.0f, 0.75f},
        {"a hit at the ray's end steers nothing", {50, 20, 6, false}, 50.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FLOAT_EQ(AICarRaycastView::Steer(c.line, c.distance), c.want);
    }
}

}
}
