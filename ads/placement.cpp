/*
 * Turns scene events and a button press into show and hide calls on AdsManager, each made inside a
 * WithAds callback. Readiness is asked right before an interstitial or rewarded ad is shown; the
 * banner calls go out without asking.
 */
#include "ads/placement.h"

#include "ads/ads_manager.h"

void LoadingAds::OnEnable() {
  WithAds([](AdsManager& ads) {
    if (ads.isNonVideoInterstitialAdLoaded()) {
      ads.ShowNonVideoInterstitialAd();
    } else if (ads.isVideoInterstitialAdLoaded()) {
      ads.ShowVideoInterstitialAd();
    }
  });
}

void panelAds::OnEnable() {
  WithAds([](AdsManager& ads) { ads.ShowRectBannerAd(); });
}

void panelAds::OnDisable() {
  WithAds([](AdsManager& ads) { ads.HideRectBannerAd(); });
}

void bannerAd::Start() {
  WithAds([](AdsManager& ads) { ads.ShowBannerAd(); });
}

void RewardedCoinsButton::watchVideoToGet1000Coins() {
  WithAds([](AdsManager& ads) {
    if (ads.isRewardedAdLoaded()) {
      ads.ShowRewardedAd();
    } else if (ads.isRewardedInterstitialAdLoaded()) {
      ads.ShowRewardedInterstitialAd();
    }
  });
}
