#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <cmath>

using Korvan::Engine::Time;

TEST(Time, ScalesClampsAndCounts) {
    struct Case { float scale, frame, wantDelta, wantUnscaled; };
    const Case cases[] = {
        {1.0f, 1.0f / 60, 1.0f / 60, 1.0f / 60},
        {0.5f, 0.1f, 0.05f, 0.1f},
        {0.0f, 0.1f, 0.0f, 0.1f},          // paused: game time stands, the frame still passes
        {1.0f, 2.0f, 1.0f / 3, 1.0f / 3},  // a long stall counts as a third of a second
        {1.0f, -1.0f, 0.0f, 0.0f},
        {1.0f, NAN, 0.0f, 0.0f},
        {-2.0f, 0.1f, 0.0f, 0.1f},         // a negative scale is refused as 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " frame " << c.frame);
        Time::Reset();
        Time::SetTimeScale(c.scale);
        Time::BeginFrame(c.frame);
        EXPECT_FLOAT_EQ(Time::DeltaTime(), c.wantDelta);
        EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), c.wantUnscaled);
        EXPECT_FLOAT_EQ(static_cast<float>(Time::GameTime()), c.wantDelta);
        EXPECT_EQ(Time::FrameCount(), 1);
    }
}

TEST(Time, FixedStepReportsFixedDelta) {
    Time::Reset();
    Time::BeginFrame(0.05f);
    Time::BeginFixedStep();
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.02f);
    Time::EndFixedStep();
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
}
