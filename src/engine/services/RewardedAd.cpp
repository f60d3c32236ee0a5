/*
 * Hands the ad to the ads client, creating that client if need be.
 */
#include "engine/services/RewardedAd.h"

#include "engine/services/AdsClient.h"

namespace Korvan::Engine {

void RewardedAd::Show() { AdsClient::Instance().Present(*this); }

}
