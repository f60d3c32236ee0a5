/*
 * Keeps the wheel's daily date and its owed segment in preferences and draws segments by weight. A
 * draw changes nothing stored; Count records it, and PayPending grants it from kSegments.
 */
#include "rewards/LuckyWheelDraw.h"

#include "engine/core/Calendar.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "rewards/RewardDate.h"

#include <algorithm>
#include <limits>

namespace Korvan::Rewards {

using Engine::Calendar;
using Engine::Prefs;

const PendingPrize& LuckyWheelDraw::PendingSegment() {
    static const PendingPrize pending(PENDING_WHEEL_SEGMENT);
    return pending;
}

bool LuckyWheelDraw::CanRotateDaily() { return RewardDate::IsDue(Calendar::Today(), GetDate()); }

Engine::Date LuckyWheelDraw::GetDate() { return RewardDate::Read(LAST_ROTATED_WHEEL); }

void LuckyWheelDraw::SetDate() { Prefs::SetString(LAST_ROTATED_WHEEL, Calendar::ToUniversalSortableText(Calendar::Today())); }

int LuckyWheelDraw::CalculateChance(std::span<const std::int32_t> percentages) {
    std::int64_t sum = 0;
    for (const std::int32_t weight : percentages) sum += std::max(weight, 0);
    // Weights are content; a total beyond the generator's range is capped rather than wrapped.
    sum = std::min<std::int64_t>(sum, std::numeric_limits<int>::max() - 1);
    // The upper bound is exclusive, hence the + 1, which the cap above keeps within int. With
    // weights 10, 0, 30, r runs from 0 to 40: 0 to 10 picks segment 0, 11 to 40 picks segment 2.
    const int r = Engine::Random::Range(0, static_cast<int>(sum) + 1);
    std::int64_t total = 0;
    for (std::size_t i = 0; i < percentages.size(); ++i) {
        total += std::max(percentages[i], 0);
        if (total >= r) return static_cast<int>(i);
    }
    // Reached only with no weights at all; if all are 0, r is 0 and the loop already returns
    // segment 0.
    return 0;
}

void LuckyWheelDraw::Count(int target) {
    // Mark overwrites the single pending key, so an older segment has to be paid first.
    PayPending();
    Prefs::Apply({{LAST_ROTATED_WHEEL, Calendar::ToUniversalSortableText(Calendar::Today())},
                  PendingSegment().Mark(target),
                  PendingSegment().ForgetPayment()});
}

std::optional<int> LuckyWheelDraw::Pending() { return PendingSegment().Index(); }

void LuckyWheelDraw::PayPending() { PendingSegment().PayFrom(kSegments); }

}
