/*
 * Checks the three parts of the lucky wheel: the weighted draw of a segment, the frame-by-frame
 * slowing until that segment is at rest, and the counting and paying of its prize. The draw is
 * tested by counting many seeded results, the turn by running the frame loop here. Count stores
 * the day and the pending segment, and PayPending grants the prize and clears the mark.
 */
#include "rewards/LuckyWheelDraw.h"

#include "rewards/RewardsFixture.h"
#include "rewards/WheelTurn.h"

#include <array>
#include <cmath>

namespace Korvan::Rewards {
namespace {

using Common::UpgradeType;
using Engine::Calendar;
using Engine::Prefs;

class LuckyWheelDrawTest : public Testing::RewardsTest {
protected:
    // Reseeds on each call, so a result depends on the weights and the number of draws, not on the
    // fixture's seed or on earlier draws.
    std::array<int, 8> Counts(const std::array<std::int32_t, 8>& weights, int draws) {
        Engine::Random::Seed(1);
        std::array<int, 8> counts{};
        for (int i = 0; i < draws; ++i) ++counts[static_cast<std::size_t>(LuckyWheelDraw::CalculateChance(weights))];
        return counts;
    }
};

TEST_F(LuckyWheelDrawTest, SegmentZeroAlsoWinsADrawOfZero) {
    // 5, 5: r is 0..10; 0..5 go to segment 0 (6 of 11), 6..10 to segment 1 (5 of 11).
    const auto counts = Counts({5, 5, 0, 0, 0, 0, 0, 0}, 11000);
    // These exact counts hold for seed 1 and the present order of draws; the next check states the
    // rule behind them, 6000 expected of 11000 within 110.
    EXPECT_EQ(counts, (std::array<int, 8>{6070, 4930, 0, 0, 0, 0, 0, 0}));
    EXPECT_NEAR(counts[0] / 11000.0, 6.0 / 11.0, 0.01);
    // With a sum of 0 the draw can only be 0, which belongs to segment 0.
    EXPECT_EQ(Counts({0, 0, 0, 0, 0, 0, 0, 0}, 500), (std::array<int, 8>{500, 0, 0, 0, 0, 0, 0, 0}));
    // A draw equal to a running total goes to the lower segment: with 0, 1 only r = 1 reaches segment 1.
    const auto split = Counts({0, 1, 0, 0, 0, 0, 0, 0}, 10000);
    EXPECT_EQ(split[0] + split[1], 10000);
    EXPECT_NEAR(split[1] / 10000.0, 0.5, 0.03);
    EXPECT_EQ(Counts({-5, 0, 0, 0, 0, 0, 0, 0}, 100)[0], 100) << "a negative weight counts as 0";
}

TEST_F(LuckyWheelDrawTest, TheWheelComesToRestExactlyOnEverySegment) {
    for (const float start : {WheelTurn::kDefaultSpeed, 10.0f, 3.0f, 1.0f}) {
        for (int target = 0; target < LuckyWheelDraw::kSegmentCount; ++target) {
            SCOPED_TRACE(testing::Message() << "speed " << start << " segment " << target);
            float z = 0.0f;
            float speed = start;
            int frames = 0;
            // Step lowers the speed and says when the wheel rests; moving the angle is left to the
            // caller, as in this loop.
            while (!WheelTurn::Step(z, speed, target)) {
                ASSERT_GE(speed, WheelTurn::kFloorSpeed);
                z -= speed;
                if (z < 0.0f) z += 360.0f;
                // Bounds the loop, so a wheel that keeps missing its window fails the test instead
                // of hanging it.
                ASSERT_LT(++frames, 2000) << "never stopped";
            }
            EXPECT_LE(speed, WheelTurn::kStopSpeed);
            // Angles fall by 45 for each segment: segment 3 rests at 225. Segment 0 rests at 360,
            // not 0, so the wheel must come to it from just under a full turn.
            EXPECT_LT(std::fabs(z - WheelTurn::SegmentAngle(target)), WheelTurn::kStopWindow);
            EXPECT_EQ(WheelTurn::SegmentAngle(target), 360.0f - 45.0f * static_cast<float>(target));
            if (start == WheelTurn::kDefaultSpeed) {
                // Slowing from 25 to 3 takes (25 - 3) / 0.035 frames, then at most one more turn.
                EXPECT_GE(frames, 628);
                EXPECT_LE(frames, 628 + 130);
            }
        }
    }
}

TEST_F(LuckyWheelDrawTest, ASpinStoresTheDayAndPendingSegmentAndEverySegmentGrantsItsPrize) {
    EXPECT_TRUE(LuckyWheelDraw::CanRotateDaily());
    struct Want {
        std::uint32_t currency;
        UpgradeType upgrade;
        std::int32_t upgrades;
        int owned;
    };
    const auto start = Currency();
    // Totals run on from row to row: segment 3 adds 5000 to the 100 of segment 1. Each row reads
    // one upgrade type, the one named in it.
    const Want wants[] = {
        {start, UpgradeType::Engine, 0, 2},           {start + 100, UpgradeType::Engine, 0, 2},
        {start + 100, UpgradeType::Engine, 3, 2},     {start + 5100, UpgradeType::Engine, 3, 2},
        {start + 5100, UpgradeType::Handling, 3, 2},  {start + 7100, UpgradeType::Handling, 3, 2},
        {start + 7100, UpgradeType::Brake, 3, 2},     {start + 7600, UpgradeType::Brake, 3, 2},
    };
    for (int target = 0; target < 8; ++target) {
        SCOPED_TRACE(target);
        // Count takes all eight spins on one day, so it does not ask CanRotateDaily itself; that
        // check is up to the caller.
        LuckyWheelDraw::Count(target);
        EXPECT_FALSE(LuckyWheelDraw::CanRotateDaily());
        EXPECT_EQ(Prefs::GetString(LuckyWheelDraw::LAST_ROTATED_WHEEL), "2025-03-10 00:00:00Z");
        EXPECT_EQ(LuckyWheelDraw::Pending(), target);
        LuckyWheelDraw::PayPending();
        EXPECT_EQ(LuckyWheelDraw::Pending(), std::nullopt);
        EXPECT_EQ(Currency(), wants[target].currency);
        EXPECT_EQ(FreeUpgrades(wants[target].upgrade), wants[target].upgrades);
        EXPECT_EQ(OwnedCars(), wants[target].owned);
    }
    Calendar::AdvanceDays(1);
    EXPECT_TRUE(LuckyWheelDraw::CanRotateDaily());
}

TEST_F(LuckyWheelDrawTest, TheCarSegmentWithEveryCarOwnedGrantsNothing) {
    for (auto& car : Records().CarSettings().GetCars()) car.unlocked = true;
    const auto before = Currency();
    // Segment 0 is the car, as the first row of the test above shows.
    LuckyWheelDraw::Count(0);
    LuckyWheelDraw::PayPending();
    EXPECT_EQ(Currency(), before);
    EXPECT_EQ(OwnedCars(), 3);
}

}
}
