// The particle pool: its budget per quality level, its ring, its clock and its own generator.
#include "engine/render/ParticleSystem.h"

#include "engine/app/Application.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

namespace Korvan::Engine {
namespace {

// Runs the particle tests on an application that steps 50 frames a second, so one frame is 0.02 s
// and spans of time turn into frame counts.
class ParticleSystemTest : public ::testing::Test {
protected:
    // The quality level is static state that outlives the fixture, so a level changed by one test
    // would leak into the next. The destructor body runs before app is destroyed.
    ~ParticleSystemTest() override { QualitySettings::SetQualityLevel(QualitySettings::kLevelCount - 1, false); }

    ParticleSystem& MakeSystem(const char* name = "Sparks") {
        ParticleSystem& system = CreateObject(name).AddComponent<ParticleSystem>();
        return system;
    }
    // The start time is on the system's own clock, so callers pass Clock() plus any delay.
    static Particle Living(float startTime, float lifetime = 1.0f) {
        Particle p;
        p.startTime = startTime;
        p.lifetime = lifetime;
        return p;
    }

    Application app{ApplicationOptions{.fps = 50}};
};

TEST_F(ParticleSystemTest, NeverHoldsMoreThanTheLevelsBudgetAndTheNewestWin) {
    for (int level = 0; level < QualitySettings::kLevelCount; ++level) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        QualitySettings::SetQualityLevel(level, false);
        ParticleSystem& system = MakeSystem();
        // One budget per quality level, indexed by the level's number.
        system.budget = {8, 20, 50};
        app.RunFrame();
        const int budget = system.budget[static_cast<std::size_t>(level)];
        EXPECT_EQ(system.Capacity(), budget);
        // Three full turns of the ring and one more, so the writing stops just past a wrap. With a
        // budget of 8, particles 0 to 24 go in and 17 to 24 remain, so the least is 8 * 2 + 1 =
        // 17.
        for (int i = 0; i < budget * 3 + 1; ++i) {
            Particle p = Living(system.Clock());
            p.origin.x = static_cast<float>(i);
            // No frame runs inside this loop, so no particle can age out; only overwriting keeps
            // the counts within the budget.
            system.Emit(p);
            ASSERT_LE(system.LiveCount(), budget);
            ASSERT_LE(system.SlotCount(), budget);
        }
        EXPECT_EQ(system.LiveCount(), budget);
        // The last budget emitted are the ones left.
        float least = 1e9f;
        for (int i = 0; i < system.SlotCount(); ++i) least = std::min(least, system.Slots()[i].origin.x);
        EXPECT_EQ(least, static_cast<float>(budget * 2 + 1));
        Destroy(system.GetSceneObject());
        app.RunFrame();
    }
}

TEST_F(ParticleSystemTest, ALowerLevelCutsTheLivePoolAndBurstsShrinkInProportion) {
    ParticleSystem& system = MakeSystem();
    system.budget = {10, 40, 100};
    app.RunFrame();
    // No level is set before this: holding 100 particles relies on the highest level being in
    // force, as the fixture leaves it after each test.
    for (int i = 0; i < 100; ++i) system.Emit(Living(system.Clock()));
    EXPECT_EQ(system.LiveCount(), 100);
    EXPECT_EQ(system.Scaled(30), 30);
    QualitySettings::SetQualityLevel(0, false);
    app.RunFrame();
    EXPECT_EQ(system.LiveCount(), 10);
    // Bursts scale by the level's budget over the top one: 30 * 10 / 100 = 3. A burst of 1 would
    // come to 0.1 and is raised to 1, while 0 stays 0.
    EXPECT_EQ(system.Scaled(30), 3);
    EXPECT_EQ(system.Scaled(1), 1) << "a burst never rounds away to nothing";
    EXPECT_EQ(system.Scaled(0), 0);
}

TEST_F(ParticleSystemTest, ParticlesLiveTheirLifetimeOnUnscaledTimeAndClearEmptiesThePool) {
    ParticleSystem& system = MakeSystem();
    app.RunFrame();
    system.Emit(Living(system.Clock(), 0.5f));
    system.Emit(Living(system.Clock() + 0.3f, 0.5f));  // starts later
    system.Emit(Living(system.Clock(), 0.0f));          // dead from birth: not kept
    // SlotCount includes the particle that is still waiting to start; LiveCount leaves it out
    // until its time comes.
    EXPECT_EQ(system.SlotCount(), 2);
    EXPECT_EQ(system.LiveCount(), 1);
    Time::SetTimeScale(0.0f);  // a stopped game: the fire still burns on
    app.RunFrames(20);         // 0.4 s
    // The first particle lives from 0 to 0.5 s and the second from 0.3 to 0.8 s, so both are alive
    // at 0.4 s, one at 0.6 s and none at 0.9 s.
    EXPECT_EQ(system.LiveCount(), 2);
    app.RunFrames(10);  // 0.6 s: the first is gone
    EXPECT_EQ(system.LiveCount(), 1);
    EXPECT_TRUE(system.AnyLive());
    app.RunFrames(15);
    EXPECT_EQ(system.LiveCount(), 0);
    EXPECT_FALSE(system.AnyLive());
    // The time scale is static too. A failed EXPECT does not end the test, so this line is still
    // reached after one.
    Time::SetTimeScale(1.0f);

    // This particle has 5 s to live and no frame follows, so only Clear can have emptied the pool.
    system.Emit(Living(system.Clock(), 5.0f));
    system.Clear();
    EXPECT_EQ(system.SlotCount(), 0);
    EXPECT_FALSE(system.AnyLive());
}

TEST_F(ParticleSystemTest, ItsDrawsFollowTheRunSeedAndLeaveTheSharedGeneratorAlone) {
    const auto draws = [this](std::uint64_t seed) {
        Random::Seed(seed);
        ParticleSystem& system = MakeSystem("Smoke");
        // Taken after the system is made, so the comparison below covers the draws alone.
        const std::uint64_t before = Random::Digest();
        std::vector<float> got;
        for (int i = 0; i < 8; ++i) got.push_back(system.Random().Range(-1.0f, 1.0f));
        EXPECT_EQ(Random::Digest(), before) << "looks drew on the game's generator";
        Destroy(system.GetSceneObject());
        app.RunFrame();
        return got;
    };
    // Each call seeds again before it draws, so the order in which the two arguments are evaluated
    // does not matter.
    EXPECT_EQ(draws(7), draws(7));
    EXPECT_NE(draws(7), draws(8));
}

}
}

namespace Korvan::Engine {
namespace {

// The long drive continues one run for hours: the clock must still step by a frame's time, and a
// particle alive as the clock's base moves up must live out its lifetime across it.
TEST(ParticleClock, KeepsFrameStepsAfterFifteenHoursAndParticlesLiveAcrossItsRebase) {
    // Three frames a second keeps fifteen hours down to 162,000 frames.
    Application app{ApplicationOptions{.fps = 3}};
    ParticleSystem& system = CreateObject("Smoke").AddComponent<ParticleSystem>();
    constexpr float kFrame = 1.0f / 3.0f;
    app.RunFrames(15 * 3600 * 3);

    const float before = system.Clock();
    app.RunFrame();
    // A float near 54,000 can only step by about 0.004, so a clock that simply counted seconds in
    // one would miss this tolerance. Below 256 the steps are at most about 0.000015.
    EXPECT_NEAR(system.Clock() - before, kFrame, 5e-5f);

    while (system.Clock() + 2.0f * kFrame < 256.0f) app.RunFrame();  // just short of the next rebase
    Particle p;
    p.startTime = system.Clock();
    p.lifetime = 2.0f;
    system.Emit(p);
    // The clock is within two frames of 256 here, so the rebase falls inside the particle's life.
    // Two seconds are six frames: it must be alive after five, at 1.67 s, and gone after seven.
    // The sixth is not checked, because there the age equals the lifetime and rounding could
    // decide either way.
    for (int frame = 1; frame <= 5; ++frame) {
        app.RunFrame();
        EXPECT_EQ(system.LiveCount(), 1) << frame * kFrame << " s after it started";
    }
    app.RunFrames(2);
    EXPECT_EQ(system.LiveCount(), 0) << "7/3 s after it started";
    EXPECT_FALSE(system.AnyLive());
}

}
}
