// An ad service stand-in for tests: records analytics events and full-screen shows, and answers
// the "is it loaded" queries from flags the test sets.
//
//   test::RecordingAds& ads = test::InstallRecordingAds(world);  // kept across scene changes
//   ads.nonVideoLoaded = true;
#pragma once

#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "engine/core/world.h"

namespace test {

class RecordingAds : public AdsManager {
 public:
  static constexpr const char* kNonVideoShow = "NonVideoInterstitial";
  static constexpr const char* kVideoShow = "VideoInterstitial";

  std::vector<std::string> events;  // LogEvent names, in order
  std::vector<std::string> shows;   // kNonVideoShow / kVideoShow, in order
  bool nonVideoLoaded = false;
  bool videoLoaded = false;

  void LogEvent(const std::string& eventName) override { events.push_back(eventName); }
  bool isNonVideoInterstitialAdLoaded() override { return nonVideoLoaded; }
  void ShowNonVideoInterstitialAd() override { shows.emplace_back(kNonVideoShow); }
  bool isVideoInterstitialAdLoaded() override { return videoLoaded; }
  void ShowVideoInterstitialAd() override { shows.emplace_back(kVideoShow); }
};

// A root object "Ads" kept across scenes, carrying a RecordingAds that is AdsManager::Instance
// at once (the service proper becomes it in its Start).
inline RecordingAds& InstallRecordingAds(engine::World& world) {
  engine::Object& holder = world.CreateObject("Ads");
  world.KeepAcrossScenes(holder);
  RecordingAds& ads = holder.AddComponent<RecordingAds>();
  AdsManager::Instance = engine::Ref<AdsManager>(&ads);
  return ads;
}

}  // namespace test
