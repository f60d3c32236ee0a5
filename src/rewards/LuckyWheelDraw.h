#pragma once
#include "engine/core/Date.h"
#include "rewards/PendingPrize.h"
#include "rewards/Prize.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace Korvan::Rewards {

// The wheel's day, its weighted draw and its pending prize in the preferences.
class LuckyWheelDraw final {
public:
    static constexpr const char* LAST_ROTATED_WHEEL = "last_rotated_wheel";
    // The segment drawn and not yet paid.
    static constexpr const char* PENDING_WHEEL_SEGMENT = "pending_wheel_segment";
    static constexpr int kSegmentCount = 8;

    // Segment i rests at 360 - 45 * i degrees.
    static constexpr std::array<Prize, kSegmentCount> kSegments{
        Prize::LowestCar(),
        Prize::Currency(100),
        Prize::Upgrades(Common::UpgradeType::Engine, 3),
        Prize::Currency(5000),
        Prize::Upgrades(Common::UpgradeType::Handling, 3),
        Prize::Currency(2000),
        Prize::Upgrades(Common::UpgradeType::Brake, 3),
        Prize::Currency(500),
    };

    static bool CanRotateDaily();
    static Engine::Date GetDate();
    // Stores today in the "u" form.
    static void SetDate();

    // r uniform in 0..sum (both ends), then the first segment whose running total reaches r:
    // segment 0 also wins r = 0. A negative weight counts as 0.
    static int CalculateChance(std::span<const std::int32_t> percentages);

    // Counts the spin: the date and the pending segment in one write.
    static void Count(int target);
    static std::optional<int> Pending();
    static void PayPending();

private:
    static const PendingPrize& PendingSegment();
};

}
