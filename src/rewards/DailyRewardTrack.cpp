/*
 * Runs the daily track entirely from preferences: the stored date decides whether a day is due,
 * and the streak doubles as the index of the next item. Claim only records what is owed;
 * PayPending later turns that record into a grant from kItems.
 */
#include "rewards/DailyRewardTrack.h"

#include "engine/core/Calendar.h"
#include "engine/core/Prefs.h"
#include "rewards/RewardDate.h"

#include <algorithm>

namespace Korvan::Rewards {

using Engine::Calendar;
using Engine::Prefs;

const PendingPrize& DailyRewardTrack::PendingItem() {
    static const PendingPrize pending(PENDING_DAILY_REWARD);
    return pending;
}

bool DailyRewardTrack::CanGiveReward() { return RewardDate::IsDue(Calendar::Today(), GetDate()); }

int DailyRewardTrack::GetStreak() { return std::clamp(Prefs::GetInt(CURRENT_REWARD_STREAK, 0), 0, kItemCount); }

void DailyRewardTrack::SetStreak(int streak) { Prefs::SetInt(CURRENT_REWARD_STREAK, streak); }

Engine::Date DailyRewardTrack::GetDate() { return RewardDate::Read(LAST_GOT_THE_REWARD); }

void DailyRewardTrack::SetDate() { Prefs::SetString(LAST_GOT_THE_REWARD, Calendar::ToDefaultText(Calendar::Today())); }

bool DailyRewardTrack::Claim(int id) {
    // After the seventh claim the streak stays at 7, so id 7 would match it; the bound check
    // refuses that claim.
    if (!CanGiveReward() || id != GetStreak() || id >= kItemCount) return false;
    // An item still unpaid from an earlier claim is paid before the next one is counted.
    PayPending();
    // Clearing the payment note matters: a fingerprint left from an earlier item could make the
    // new one look already paid.
    Prefs::Apply({{CURRENT_REWARD_STREAK, std::min(GetStreak() + 1, kItemCount)},
                  {LAST_GOT_THE_REWARD, Calendar::ToDefaultText(Calendar::Today())},
                  PendingItem().Mark(id),
                  PendingItem().ForgetPayment()});
    return true;
}

std::optional<int> DailyRewardTrack::Pending() { return PendingItem().Index(); }

void DailyRewardTrack::PayPending() { PendingItem().PayFrom(kItems); }

}
