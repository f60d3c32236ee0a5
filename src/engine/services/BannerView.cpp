/*
 * Changes the banner's own flag first, then lets an existing ads client refresh the strip; neither
 * call creates a client.
 */
#include "engine/services/BannerView.h"

#include "engine/services/AdsClient.h"

namespace Korvan::Engine {

void BannerView::Show() {
    shown_ = true;
    if (AdsClient::Exists()) AdsClient::Instance().RefreshBanner();
}

void BannerView::Hide() {
    shown_ = false;
    if (AdsClient::Exists()) AdsClient::Instance().RefreshBanner();
}

}
