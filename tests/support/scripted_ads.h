// The real ad service over the scriptable SDKs, for tests.
//
//   test::ScriptedSdks sdks;                 // declared before the world: it outlives it
//   engine::World world;
//   sdks.ProvideTo(world);
//   AdsManager& ads = test::InstallAdsManager(world);   // starts in the next frame
//   test::RunFrames(world, 1);
//   ads.RequestNonVideoInterstitialAd();
//   sdks.ads.Fill(test::kNonVideoUnit)->RaiseClosed();
//
// Each slot has a unit identifier of its own, so a test completes a slot's load by its unit.
#pragma once

#include "ads/ads_manager.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/sdk/scriptable_ads.h"
#include "engine/sdk/scriptable_analytics.h"
#include "engine/sdk/scriptable_consent.h"

namespace test {

inline constexpr char kBannerUnit[] = "unit-banner";
inline constexpr char kRectBannerUnit[] = "unit-rect-banner";
inline constexpr char kNonVideoUnit[] = "unit-non-video";
inline constexpr char kNonVideoUnit2[] = "unit-non-video-2";
inline constexpr char kVideoUnit[] = "unit-video";
inline constexpr char kRewardedUnit[] = "unit-rewarded";
inline constexpr char kRewardedInterstitialUnit[] = "unit-rewarded-interstitial";
inline constexpr char kAppOpenUnit[] = "unit-app-open";

struct ScriptedSdks {
  engine::sdk::ScriptableAdsSdk ads;
  engine::sdk::ScriptableAnalyticsSdk analytics;
  engine::sdk::ScriptableConsentSdk consent;

  // The analytics check reports `Available` at once unless the test changes it before the start.
  ScriptedSdks() { analytics.completeAtOnce = engine::sdk::DependencyStatus::Available; }

  void ProvideTo(engine::World& world) {
    world.GetServices().ads = &ads;
    world.GetServices().analytics = &analytics;
    world.GetServices().consent = &consent;
  }
};

inline void SetUnitIds(AdsManager& service) {
  service.bannerAdUnitId = kBannerUnit;
  service.rectBannerAdUnitId = kRectBannerUnit;
  service.nonVideoInterstitialAdUnitId = kNonVideoUnit;
  service.nonVideoInterstitialAdUnitId2 = kNonVideoUnit2;
  service.videoInterstitialAdUnitId = kVideoUnit;
  service.rewardedAdUnitId = kRewardedUnit;
  service.rewardedInterstitialAdUnitId = kRewardedInterstitialUnit;
  service.appOpenAdUnitId = kAppOpenUnit;
}

// A root "Ads" carrying an AdsManager with the units above; it starts in the next frame. The root
// is kept across scenes at once, so a scene loaded before that frame does not remove it.
inline AdsManager& InstallAdsManager(engine::World& world, const char* name = "Ads") {
  engine::Object& holder = world.CreateObject(name);
  world.KeepAcrossScenes(holder);
  AdsManager& service = holder.AddComponent<AdsManager>();
  SetUnitIds(service);
  return service;
}

}  // namespace test
