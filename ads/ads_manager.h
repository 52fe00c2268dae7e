// ads/ads_manager: the one long-lived ad and analytics service, as the game calls it.
//
// Every caller reaches it through AdsManager::Instance, a handle that reads empty before the
// service starts (or after it is gone): callers skip the call then. The operations return at once;
// a query answers from what is loaded now, a show that cannot happen shows nothing.
// Until the ad service proper lands, this base class answers "nothing is loaded" and drops events;
// tests install a recording stand-in (tests/support/recording_ads.h).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

class AdsManager : public engine::Behaviour {
 public:
  // The service that started last; it lives across scene changes.
  static inline engine::Ref<AdsManager> Instance;

  void Start() override { Instance = engine::Ref<AdsManager>(this); }

  virtual void LogEvent(const std::string& eventName) { (void)eventName; }
  virtual bool isNonVideoInterstitialAdLoaded() { return false; }
  virtual void ShowNonVideoInterstitialAd() {}
  virtual bool isVideoInterstitialAdLoaded() { return false; }
  virtual void ShowVideoInterstitialAd() {}
};

// Runs `call` on the live service, if there is one.
template <class Call>
void WithAds(Call&& call) {
  if (AdsManager* ads = AdsManager::Instance.Get()) call(*ads);
}
