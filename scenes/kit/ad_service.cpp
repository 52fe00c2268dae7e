// The ad service's object with the consent flow beside it.
#include "scenes/kit/ad_service.h"

#include "ads/ads_manager.h"
#include "ads/consent_manager.h"

namespace scenes::kit {

void BuildAdService(engine::World& world) {
  if (AdsManager::Instance) return;  // the run's service came with an earlier scene
  engine::Object& holder = world.CreateObject("AdsManager");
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

}  // namespace scenes::kit
