/*
 * Hands the ad to the ads client, creating that client if need be.
 */
#include "engine/services/InterstitialAd.h"

#include "engine/services/AdsClient.h"

namespace Korvan::Engine {

void InterstitialAd::Show() { AdsClient::Instance().Present(*this); }

}
