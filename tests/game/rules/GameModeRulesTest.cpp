/*
 * Steps the rules of the timed run, the duel, the bomb run and the unbreakable phase one frame at
 * a time and checks how each ends. Each fixture builds on RunRulesTest, sets up the cars and views
 * its rule needs, then adds the rule and calls Init. Tests write the clock, gauge or positions
 * straight into the components, call Frame, and read back the same components and the
 * GameOverComponent marker on the player. That marker is what the rules leave behind; no system
 * here counts its delay down. The gauge arithmetic is also checked as a plain function without a
 * world.
 */
#include "game/rules/BombAttackSystem.h"
#include "game/rules/CarBombView.h"
#include "game/rules/MultiplayerSystem.h"
#include "game/rules/TimeAttackSystem.h"
#include "game/rules/UnbreakableSystem.h"

#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/frame/ClearSystem.h"
#include "game/player/CarView.h"

#include "RunRulesFixture.h"

namespace Korvan::GameScene::Systems {
namespace {

using Testing::RunRulesTest;

// Collisions are cleared after the rule has run, so records made by Collide are visible to exactly
// one pass of TimeAttackSystem.
class TimeAttackTest : public RunRulesTest {
protected:
    TimeAttackTest() {
        data.gameType = GameType::TimeAttack;
        systems.Add<TimeAttackSystem>();
        systems.Add<ClearSystem<CollisionComponent>>();
        systems.Init();
    }
};

TEST_F(TimeAttackTest, TheClockStartsAfterTheCountdownAndEndsTheRunAtExactlyZero) {
    auto& countDowns = world.GetPool<CountDownComponent>();
    countDowns.Add(player);
    // 150 frames of 0.02 s are 3 s of running time, so a clock that ignored the countdown would
    // already read about 97.
    for (int i = 0; i < 150; ++i) Frame();
    EXPECT_EQ(Info().timeAttack, 100.0f) << "the countdown does not count";
    countDowns.Del(player);

    // 99.9 s in frames of 0.3 s (333 frames), then one that crosses zero.
    for (int i = 0; i < 333; ++i) Frame(0.3f);
    // About 0.1 s is left here, far more than the rounding error of 333 float subtractions, so
    // neither this check nor the crossing below depends on the last bits.
    ASSERT_FALSE(Over());
    EXPECT_GT(Info().timeAttack, 0.0f);
    Collide(4);  // collisions never end a timed run
    Frame(0.3f);
    ASSERT_TRUE(Over());
    EXPECT_EQ(Info().timeAttack, 0.0f) << "never below zero";
    EXPECT_FALSE(GameOver().canContinue);
    EXPECT_FALSE(GameOver().isWin.has_value());
    EXPECT_EQ(GameOver().time, 0.5f);

    // A value the rule does not write itself: if the marker were added again, the delay would jump
    // back to 0.5.
    GameOver().time = 0.25f;
    Frame();
    EXPECT_EQ(Info().timeAttack, 0.0f) << "the clock stands still while the run ends";
    EXPECT_EQ(GameOver().time, 0.25f) << "the marker is not made again";
}

TEST_F(TimeAttackTest, OtherGameTypesKeepTheirClock) {
    // The system stays registered and just the type changes, so the rule has to read data.gameType
    // in each pass and not once in Init.
    for (GameType type : {GameType::OneWay, GameType::TwoWay, GameType::BombAttack, GameType::Multiplayer}) {
        data.gameType = type;
        Frame(0.3f);
        EXPECT_EQ(Info().timeAttack, 100.0f);
    }
}

// Two cars on one road: the rival is told apart by its AICarComponent, and both need a transform
// because the result is read from their positions.
class DuelTest : public RunRulesTest {
protected:
    DuelTest() {
        data.gameType = GameType::Multiplayer;
        world.GetPool<CarComponent>().Get(player).transform = &Engine::CreateObject("Player").GetTransform();
        rival = world.NewEntity();
        world.GetPool<AICarComponent>().Add(rival);
        world.GetPool<CarComponent>().Add(rival).transform = &Engine::CreateObject("Rival").GetTransform();
        systems.Add<MultiplayerSystem>();
        systems.Init();
    }
    // Moves a car along z, the axis on which the duel is decided. The entity must still have its
    // CarComponent and transform.
    void Place(int entity, float z) { world.GetPool<CarComponent>().Get(entity).transform->SetPosition({0.0f, 0.0f, z}); }

    int rival = 0;
};

TEST_F(DuelTest, WhoeverIsAheadWhenTheTimeRunsOutWinsAndATieLoses) {
    struct Case {
        float playerZ, rivalZ;
        bool win;
    };
    const Case cases[] = {
        {500.001f, 500.0f, true},  // ahead by any margin
        {400.0f, 900.0f, false},
        {500.0f, 500.0f, false},   // equal z: the rival keeps it
        {-10.0f, -20.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.playerZ << " vs " << c.rivalZ);
        // The marker of the previous case has to go first, or the rule would take the run as
        // already ended and leave the old result standing.
        world.GetPool<GameOverComponent>().Del(player);
        // Lasts exactly two frames of 0.02 s: the first leaves 0.01 s, the second crosses zero and
        // is clamped to 0.
        Info().timeAttack = 0.03f;
        Place(player, -1000.0f);  // far behind one frame before the end: only the last frame counts
        Place(rival, c.rivalZ);
        Frame();
        ASSERT_FALSE(Over());
        Place(player, c.playerZ);
        Frame();
        ASSERT_TRUE(Over());
        EXPECT_EQ(GameOver().isWin, std::optional<bool>(c.win));
        EXPECT_FALSE(GameOver().canContinue);
        EXPECT_EQ(GameOver().time, 0.5f);
        EXPECT_EQ(Info().timeAttack, 0.0f);
    }
}

TEST_F(DuelTest, WithoutARivalThePlayerIsMeasuredAgainstZeroAndCountdownHoldsTheClock) {
    world.GetPool<CountDownComponent>().Add(player);
    Frame(0.3f);
    EXPECT_EQ(Info().timeAttack, 100.0f);
    world.GetPool<CountDownComponent>().Del(player);
    // With both components gone there is no AI car to compare with, and z = 5 wins against the
    // fallback of zero.
    world.GetPool<CarComponent>().Del(rival);
    world.GetPool<AICarComponent>().Del(rival);
    Place(player, 5.0f);
    Info().timeAttack = 0.01f;
    Frame();
    ASSERT_TRUE(Over());
    EXPECT_EQ(GameOver().isWin, std::optional<bool>(true));
}

// The rows fix the order of the steps: 0.3 off per collision, then 0.05 per second down or up by
// speed, then one clamp to 0..1. From 0.2 with one collision at 150 km/h the sum is 0.2 - 0.3 +
// 0.05 = -0.05, so 0; a clamp between the steps would give 0.05. From 1.0 with three, 1.0 - 0.9 +
// 0.05 gives 0.15; filling and clamping first would give 0.1.
TEST(BombGauge, FollowsTheTable) {
    struct Case {
        float bomb;
        int collisions;
        float speedKmh, deltaTime, want;
    };
    const Case cases[] = {
        {1.0f, 0, 99.9f, 1.0f, 0.95f},   // slower than 100 drains
        {0.5f, 0, 100.0f, 1.0f, 0.55f},  // exactly 100 fills
        {1.0f, 0, 150.0f, 1.0f, 1.0f},   // full stays full
        {1.0f, 4, 150.0f, 0.02f, 0.0f},  // four collisions at once empty a full gauge
        {0.2f, 1, 150.0f, 1.0f, 0.0f},
        {1.0f, 3, 150.0f, 1.0f, 0.15f},  // collisions first, one clamp after the speed
        {0.0f, 0, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bomb << " " << c.collisions << " " << c.speedKmh);
        EXPECT_NEAR(BombAttackSystem::NextBomb(c.bomb, c.collisions, c.speedKmh, c.deltaTime), c.want, 1e-6f);
    }
}

// The container, light and explosion start hidden, so one found active was switched on by the
// rule. Clearing collisions after the rule matters here too: four left over from the grace period
// would otherwise be charged once it ends.
class BombAttackTest : public RunRulesTest {
protected:
    BombAttackTest() {
        data.gameType = GameType::BombAttack;
        Engine::SceneObject& car = Engine::CreateObject("Car");
        bomb = &car.AddComponent<CarBombView>();
        for (auto [field, name] : {std::pair{&bomb->bombContainer, "Bomb"}, std::pair{&bomb->bombLight, "Light"},
                                   std::pair{&bomb->bombExplosion, "Explosion"}}) {
            *field = &Engine::CreateObject(name, &car.GetTransform());
            (*field)->SetActive(false);
        }
        world.GetPool<CarComponent>().Get(player).carBomb = bomb;
        systems.Add<BombAttackSystem>();
        systems.Add<ClearSystem<CollisionComponent>>();
        systems.Init();
    }
    // The running score's clock, which this rule reads.
    void Tick(float deltaTime = 0.02f) {
        // The clock moves before the pass, so the rule sees the time with this frame included.
        // Tests that need an exact time set timeLeft and call Frame instead.
        Info().timeLeft += deltaTime;
        Frame(deltaTime);
    }

    CarBombView* bomb = nullptr;
};

TEST_F(BombAttackTest, TheBombShowsAfterTheCountdownAndBlinksInOneSecondPhases) {
    world.GetPool<CountDownComponent>().Add(player);
    Tick(0.5f);
    EXPECT_FALSE(bomb->bombContainer->ActiveSelf()) << "nothing shows during the countdown";
    world.GetPool<CountDownComponent>().Del(player);
    struct Case {
        float timeLeft;
        bool light;
    };
    // The light is on in even whole seconds and off in odd ones: 0.99 lies in second 0, 1.99 in
    // second 1, 2.0 in second 2.
    for (const Case& c : {Case{0.99f, true}, Case{1.0f, false}, Case{1.99f, false}, Case{2.0f, true}, Case{3.5f, false}}) {
        Info().timeLeft = c.timeLeft;
        // A pass of zero length makes the rule read the time just set without draining the gauge.
        Frame(0.0f);
        EXPECT_TRUE(bomb->bombContainer->ActiveSelf());
        EXPECT_EQ(bomb->bombLight->ActiveSelf(), c.light) << c.timeLeft;
    }
    EXPECT_FALSE(bomb->bombExplosion->ActiveSelf());
}

TEST_F(BombAttackTest, CollisionsInTheGracePeriodAreFreeThenFourEmptyItAndItExplodes) {
    Info().timeLeft = 4.9f;
    Collide(4);
    Tick(0.05f);  // 4.95 s: still free
    EXPECT_EQ(Info().bomb, 1.0f);
    // Exactly 5 s is already outside the grace period: the three collisions cost 0.9 and leave
    // 0.1, which the fourth then empties.
    Info().timeLeft = 5.0f;
    Collide(3);
    Frame(0.0f);
    EXPECT_NEAR(Info().bomb, 0.1f, 1e-6f);
    ASSERT_FALSE(Over());
    Collide(1);
    Frame(0.0f);
    ASSERT_TRUE(Over());
    EXPECT_EQ(Info().bomb, 0.0f);
    EXPECT_TRUE(bomb->bombExplosion->ActiveSelf());
    EXPECT_FALSE(GameOver().canContinue);
    EXPECT_FALSE(GameOver().isWin.has_value());
    EXPECT_EQ(GameOver().time, 2.0f);

    // The ended run is left as it is: the light no longer blinks, the gauge no longer moves.
    const bool light = bomb->bombLight->ActiveSelf();
    // Takes the clock from 5 s to 6 s, from an odd second to an even one, so a light that still
    // blinked would change here.
    Tick(1.0f);
    EXPECT_EQ(bomb->bombLight->ActiveSelf(), light);
    EXPECT_EQ(GameOver().time, 2.0f);
}

TEST_F(BombAttackTest, DrivingSlowEmptiesAFullGaugeInTwentySeconds) {
    // Past the grace period from the start, so that the gauge drains from the first tick.
    Info().timeLeft = 5.0f;
    for (int i = 0; i < 999; ++i) Tick();  // 19.98 s with no car controller: standing still
    ASSERT_FALSE(Over());
    // Each tick takes 0.05 * 0.02 = 0.001, so the 1000th should empty the gauge; the spare ticks
    // allow for float rounding.
    for (int i = 0; i < 3 && !Over(); ++i) Tick();
    EXPECT_TRUE(Over());
}

// The body starts hidden, so a rule that never touched it would fail the check that it is shown at
// the end.
class UnbreakableTest : public RunRulesTest {
protected:
    UnbreakableTest() {
        Engine::SceneObject& car = Engine::CreateObject("Car");
        CarView& view = car.AddComponent<CarView>();
        view.car = &Engine::CreateObject("Body", &car.GetTransform());
        view.car->SetActive(false);
        world.GetPool<CarComponent>().Get(player).carView = &view;
        systems.Add<UnbreakableSystem>();
        systems.Init();
    }
    Engine::SceneObject& Body() { return *world.GetPool<CarComponent>().Get(player).carView->car; }
};

TEST_F(UnbreakableTest, EndsInTheFirstFrameOverThreeSecondsAndShowsTheBody) {
    auto& unbreakables = world.GetPool<UnbreakableComponent>();
    unbreakables.Add(player);
    int frames = 0;
    // The bound keeps a protection that never ends from hanging the test; the count of 1000 then
    // fails the check below.
    while (unbreakables.Has(player) && frames < 1000) {
        Frame();
        ++frames;
    }
    // 150 frames add up to about 3 s, which is not yet over the limit; the 151st is.
    EXPECT_EQ(frames, 151);
    EXPECT_TRUE(Body().ActiveSelf());
}

TEST_F(UnbreakableTest, APauseDoesNotUseItUpAndOnlyThePlayerCountsDown) {
    auto& unbreakables = world.GetPool<UnbreakableComponent>();
    // A single frame of 0.02 s at normal speed would end it, so surviving 100 frames shows that
    // scaled time is what counts.
    unbreakables.Add(player).time = 2.99f;
    Engine::Time::SetTimeScale(0.0f);
    for (int i = 0; i < 100; ++i) Frame();
    EXPECT_TRUE(unbreakables.Has(player));
    EXPECT_FLOAT_EQ(unbreakables.Get(player).time, 2.99f);
    Engine::Time::SetTimeScale(1.0f);

    const int other = world.NewEntity();
    world.GetPool<CarComponent>().Add(other);
    // Far over the three seconds, but on a car without a PlayerComponent, so it must stay. The
    // player's own ends in the same pass at 3.01 s, which shows that the rule did run.
    unbreakables.Add(other).time = 10.0f;
    Frame();
    EXPECT_TRUE(unbreakables.Has(other));
    EXPECT_FALSE(unbreakables.Has(player));
}

}
}
