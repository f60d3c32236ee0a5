/*
 * On waking, settles the daily item and then the wheel segment, each from its own mark.
 */
#include "rewards/PendingPrizes.h"

#include "rewards/DailyRewardTrack.h"
#include "rewards/LuckyWheelDraw.h"

namespace Korvan {

void PendingPrizes::Awake() {
    Rewards::DailyRewardTrack::PayPending();
    Rewards::LuckyWheelDraw::PayPending();
}

}
