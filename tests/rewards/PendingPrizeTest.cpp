/*
 * Checks that a counted prize is paid once even if the program stops between counting, granting
 * and clearing. The mark in Prefs says that a prize is owed; a second key, ending in "_before",
 * holds the prize's fingerprint from before the grant. After a restart Pay compares that note with
 * the present fingerprint: if they are equal the grant is still to be made, otherwise only the
 * clearing is left.
 */
#include "rewards/PendingPrize.h"

#include "rewards/PrizeGrant.h"
#include "rewards/RewardsFixture.h"

namespace Korvan::Rewards {
namespace {

using Common::UpgradeType;
using Engine::Prefs;

class PendingPrizeTest : public Testing::RewardsTest {
protected:
    const PendingPrize pending{"pending_test"};
};

// Each moment a crash can leave behind, as the preferences and records then stand on disk.
TEST_F(PendingPrizeTest, PaysEachCountedPrizeOnceWhereverTheLastRunStopped) {
    const Prize prize = Prize::Currency(500);
    const auto start = Currency();
    struct Case {
        const char* what;
        bool marked, noted, granted;
        std::uint32_t want;
    };
    const Case cases[] = {
        {"nothing counted", false, false, false, start},
        {"counted, the reveal not ended", true, false, false, start + 500},
        {"the payment noted, the grant not saved", true, true, false, start + 500},
        {"granted, the mark not cleared", true, true, true, start + 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Takes back the 500 an earlier case paid, so that each case starts from the same sum.
        Records().GameData().SetCurrency(start);
        if (c.marked) Prefs::Apply({pending.Mark(3)});
        // Has to come before the grant below, since the note must hold the value from before it.
        if (c.noted) Prefs::SetString("pending_test_before", std::to_string(PrizeGrant::Fingerprint(prize)));
        if (c.granted) PrizeGrant::Grant(prize);
        Prefs::Reload();
        pending.Pay(prize);
        // A second call finds the mark gone and must add nothing.
        pending.Pay(prize);
        EXPECT_EQ(Currency(), c.want);
        EXPECT_EQ(pending.Index(), std::nullopt);
        EXPECT_FALSE(Prefs::HasKey("pending_test_before"));
    }
}

TEST_F(PendingPrizeTest, TheFingerprintMovesWithEveryGrantThatChangesAnything) {
    struct Case {
        const char* what;
        Prize prize;
    };
    const Case cases[] = {
        {"currency", Prize::Currency(100)},
        {"free upgrades", Prize::Upgrades(UpgradeType::Brake, 2)},
        {"the lowest car", Prize::LowestCar()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = PrizeGrant::Fingerprint(c.prize);
        PrizeGrant::Grant(c.prize);
        EXPECT_NE(PrizeGrant::Fingerprint(c.prize), before);
    }
    // For the car prize the fingerprint is the id of the lowest car not owned, or -1 when none is
    // left: 2, then 3, then -1.
    EXPECT_EQ(PrizeGrant::Fingerprint(Prize::LowestCar()), 3) << "car 2 went first";
    PrizeGrant::Grant(Prize::LowestCar());
    EXPECT_EQ(PrizeGrant::Fingerprint(Prize::LowestCar()), -1);
    PrizeGrant::Grant(Prize::LowestCar());
    EXPECT_EQ(OwnedCars(), 3);
    EXPECT_EQ(PrizeGrant::Fingerprint(Prize::LowestCar()), -1);
}

TEST_F(PendingPrizeTest, AFullPurseStaysFullHoweverOftenAPaymentIsRetried) {
    Records().GameData().SetCurrency(4294967000u);
    Prefs::Apply({pending.Mark(0)});
    // 4294967000 + 500 passes the 32-bit maximum by 205, so the grant stops at 4294967295;
    // wrapping round would leave 204.
    Prefs::SetString("pending_test_before", std::to_string(PrizeGrant::Fingerprint(Prize::Currency(500))));
    PrizeGrant::Grant(Prize::Currency(500));
    pending.Pay(Prize::Currency(500));
    EXPECT_EQ(Currency(), 4294967295u);
}

}
}
