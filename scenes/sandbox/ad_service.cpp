// The ad service's object, carried by the sandbox until the game has its first scene of its own,
// with the consent flow beside it. Entering the sandbox again builds a copy, which runs its start
// sequence and removes itself, leaving the first service in place, so consent is asked once a run.
#include "ads/ads_manager.h"
#include "ads/consent_manager.h"
#include "scenes/sandbox/detail/build.h"

namespace scenes::sandbox {

void BuildAdService(Site& site) {
  engine::Object& holder = site.world.CreateObject("AdsManager");
  AdsManager& ads = holder.AddComponent<AdsManager>();
  holder.AddComponent<ConsentManager>();
  // The SDK's own test units, except for the second non-video interstitial, which keeps its own.
  ads.isShowTestAds = true;
  ads.AdsAppId = "stomptown-desktop";
  ads.bannerAdUnitId = "stomptown-banner";
  ads.bannerAdPosition = engine::sdk::AdPosition::Top;
  ads.rectBannerAdUnitId = "stomptown-rect-banner";
  ads.rectBannerAdPosition = engine::sdk::AdPosition::BottomLeft;
  ads.nonVideoInterstitialAdUnitId = "stomptown-interstitial";
  ads.nonVideoInterstitialAdUnitId2 = "stomptown-interstitial-2";
  ads.videoInterstitialAdUnitId = "stomptown-video-interstitial";
  ads.rewardedAdUnitId = "stomptown-rewarded";
  ads.rewardedInterstitialAdUnitId = "stomptown-rewarded-interstitial";
  ads.appOpenAdUnitId = "stomptown-app-open";
}

}  // namespace scenes::sandbox
