#pragma once
#include "engine/core/Date.h"
#include "rewards/PendingPrize.h"
#include "rewards/Prize.h"

#include <array>
#include <optional>

namespace Korvan::Rewards {

// The seven-day reward track in the preferences: how far it has come, whether today's item is due,
// claiming it and paying it.
class DailyRewardTrack final {
public:
    static constexpr const char* LAST_GOT_THE_REWARD = "last_got_the_reward";
    static constexpr const char* CURRENT_REWARD_STREAK = "current_reward_streak";
    // The item claimed and not yet paid.
    static constexpr const char* PENDING_DAILY_REWARD = "pending_daily_reward";
    static constexpr int kItemCount = 7;

    // Item index = rewards claimed before it.
    static constexpr std::array<Prize, kItemCount> kItems{
        Prize::Currency(500),
        Prize::Upgrades(Common::UpgradeType::Handling, 1),
        Prize::Currency(1500),
        Prize::Upgrades(Common::UpgradeType::Brake, 2),
        Prize::Currency(3000),
        Prize::Upgrades(Common::UpgradeType::Engine, 3),
        Prize::LowestCar(),
    };

    static bool CanGiveReward();
    // 0..7; a stored value outside is read as the nearest end.
    static int GetStreak();
    static void SetStreak(int streak);
    static Engine::Date GetDate();
    // Stores today in the culture's default text.
    static void SetDate();

    // Counts the day for item id when it is the item due today: the streak, the date and the
    // pending item in one write. False (nothing changes) otherwise.
    static bool Claim(int id);
    static std::optional<int> Pending();
    // Pays the pending item, if any, exactly once.
    static void PayPending();

private:
    static const PendingPrize& PendingItem();
};

}
