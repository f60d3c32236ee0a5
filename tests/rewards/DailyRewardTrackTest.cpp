/*
 * Walks the seven-item daily track from the first claim past its end. A claim succeeds when the
 * day is due, the track has not ended and the id equals the streak; it stores the streak, the date
 * and a pending mark, which PayPending later turns into the prize. The two steps meet in Prefs, so
 * a claim survives a restart before it is paid. Tests that claim more than once move the calendar
 * between claims.
 */
#include "rewards/DailyRewardTrack.h"

#include "rewards/RewardsFixture.h"

namespace Korvan::Rewards {
namespace {

using Common::UpgradeType;
using Engine::Calendar;
using Engine::Prefs;

class DailyRewardTrackTest : public Testing::RewardsTest {};

TEST_F(DailyRewardTrackTest, EachDayClaimsTheNextItemOnlyAndTheTrackStopsAtSeven) {
    EXPECT_TRUE(DailyRewardTrack::CanGiveReward()) << "first start: nothing stored";
    EXPECT_EQ(DailyRewardTrack::GetStreak(), 0);
    for (int day = 0; day < 7; ++day) {
        SCOPED_TRACE(day);
        ASSERT_TRUE(DailyRewardTrack::CanGiveReward());
        // Day 6 tries item 0, since 6 + 1 would leave the track. The refusal must leave the streak
        // as it was.
        EXPECT_FALSE(DailyRewardTrack::Claim(day + 1 < 7 ? day + 1 : 0)) << "not the item due";
        EXPECT_EQ(DailyRewardTrack::GetStreak(), day);
        ASSERT_TRUE(DailyRewardTrack::Claim(day));
        EXPECT_EQ(DailyRewardTrack::GetStreak(), day + 1);
        EXPECT_EQ(DailyRewardTrack::Pending(), day);
        EXPECT_FALSE(DailyRewardTrack::CanGiveReward());
        // Item day + 1 is now next in order, so up to day 5 the refusal can come from the date
        // alone.
        EXPECT_FALSE(DailyRewardTrack::Claim(day + 1)) << "one claim a day";
        DailyRewardTrack::PayPending();
        // A gap of several days changes nothing: the next claim is the next item.
        Calendar::AdvanceDays(day == 3 ? 5 : 1);
    }
    EXPECT_EQ(DailyRewardTrack::GetStreak(), 7);
    EXPECT_TRUE(DailyRewardTrack::CanGiveReward()) << "the stored date no longer changes";
    // Id 7 equals the streak, so an order check without an upper bound would let it through.
    for (int id = 0; id < 8; ++id) EXPECT_FALSE(DailyRewardTrack::Claim(id));
    EXPECT_EQ(Prefs::GetInt(DailyRewardTrack::CURRENT_REWARD_STREAK), 7);
    EXPECT_EQ(DailyRewardTrack::Pending(), std::nullopt);
}

TEST_F(DailyRewardTrackTest, TheClaimStoresTheStreakDateAndPendingItemInOneWriteAndPaysOnlyWhenPaid) {
    const auto before = Currency();
    ASSERT_TRUE(DailyRewardTrack::Claim(0));
    EXPECT_EQ(Currency(), before) << "counted, not yet paid";
    // Comparing the whole text also catches a key too many. The date is the fixture's fixed day in
    // en-US form.
    EXPECT_EQ(Prefs::ToJson(),
              R"({"current_reward_streak":1,"last_got_the_reward":"3/10/2025 12:00:00 AM","pending_daily_reward":0})");
    Prefs::Reload();  // as a new process would read it
    DailyRewardTrack::PayPending();
    // The first call removed the mark, so this one finds nothing to pay: 500 is added once, not
    // 1000.
    DailyRewardTrack::PayPending();
    EXPECT_EQ(Currency(), before + 500);
    EXPECT_EQ(Prefs::ToJson(), R"({"current_reward_streak":1,"last_got_the_reward":"3/10/2025 12:00:00 AM"})");
}

TEST_F(DailyRewardTrackTest, AStreakOutsideTheTrackIsReadAsItsNearestEnd) {
    Prefs::SetInt(DailyRewardTrack::CURRENT_REWARD_STREAK, 42);
    EXPECT_EQ(DailyRewardTrack::GetStreak(), 7);
    // With no date stored the day is due, and 7 equals the clamped streak, so the refusal comes
    // from the track's end.
    EXPECT_FALSE(DailyRewardTrack::Claim(7));
    Prefs::SetInt(DailyRewardTrack::CURRENT_REWARD_STREAK, -3);
    EXPECT_EQ(DailyRewardTrack::GetStreak(), 0);
    EXPECT_TRUE(DailyRewardTrack::Claim(0));
}

TEST_F(DailyRewardTrackTest, EveryItemGrantsWhatTheTrackSays) {
    struct Want {
        std::uint32_t currency;
        std::int32_t handling, brake, engine;
        int owned;
    };
    const auto start = Currency();
    // Totals run on from row to row: item 2 adds 1500 to the 500 of item 0, giving start + 2000,
    // and item 4 adds 3000 more.
    const Want wants[] = {
        {start + 500, 0, 0, 0, 1},         {start + 500, 1, 0, 0, 1},         {start + 2000, 1, 0, 0, 1},
        {start + 2000, 1, 2, 0, 1},        {start + 5000, 1, 2, 0, 1},        {start + 5000, 1, 2, 3, 1},
        {start + 5000, 1, 2, 3, 2},  // the lowest car not owned
    };
    for (int id = 0; id < 7; ++id) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(DailyRewardTrack::Claim(id));
        DailyRewardTrack::PayPending();
        const Want& want = wants[id];
        EXPECT_EQ(Currency(), want.currency);
        EXPECT_EQ(FreeUpgrades(UpgradeType::Handling), want.handling);
        EXPECT_EQ(FreeUpgrades(UpgradeType::Brake), want.brake);
        EXPECT_EQ(FreeUpgrades(UpgradeType::Engine), want.engine);
        EXPECT_EQ(OwnedCars(), want.owned);
        Calendar::AdvanceDays(1);
    }
    EXPECT_TRUE(Records().CarSettings().Cars().at(2)->unlocked);
    EXPECT_FALSE(Records().CarSettings().Cars().at(3)->unlocked);
}

TEST_F(DailyRewardTrackTest, TheCarItemWithEveryCarOwnedGrantsNothing) {
    for (auto& car : Records().CarSettings().GetCars()) car.unlocked = true;
    Records().CarSettings().Save();
    // Makes item 6 due at once, without six earlier claims.
    Prefs::SetInt(DailyRewardTrack::CURRENT_REWARD_STREAK, 6);
    const auto before = Currency();
    ASSERT_TRUE(DailyRewardTrack::Claim(6));
    DailyRewardTrack::PayPending();
    EXPECT_EQ(Currency(), before);
    EXPECT_EQ(OwnedCars(), 3);
    EXPECT_EQ(DailyRewardTrack::Pending(), std::nullopt);
}

TEST_F(DailyRewardTrackTest, APendingMarkNamingNoItemIsDroppedWithAnError) {
    Prefs::SetInt(DailyRewardTrack::PENDING_DAILY_REWARD, 9);
    // Must exist before PayPending, as it collects what is logged during its lifetime.
    Korvan::Testing::LogCapture log;
    const auto before = Currency();
    DailyRewardTrack::PayPending();
    EXPECT_EQ(Currency(), before);
    EXPECT_EQ(DailyRewardTrack::Pending(), std::nullopt);
    EXPECT_EQ(log.Errors().size(), 1u);
}

}
}
