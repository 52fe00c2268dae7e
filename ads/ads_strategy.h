// ads/ads_strategy: the 40-second interstitial timer and its countdown panel.
//
// AdsStrategy counts scaled game time (so a paused level stops it). From 40 s on it opens its
// `Loading` panel the first frame the first non-video interstitial is ready; if none is ready once
// the count is above 45 s, the count starts again from 0. While the panel is up the count stops.
// OnEnableAds sits on that panel: each activation counts 4 s down on `TextHere` ("Ad is
// loading... 3", 2, 1, 0), then shows the interstitial once, re-arms the live AdsStrategy (count
// from 0) and deactivates its own object. The 4 s are scaled time that a hold of game time
// (engine::World::BeginTimeHold, which the panel may place on the level beneath it) does not stop. Without a
// live AdsStrategy the countdown still ends the same way and the re-arm is skipped.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"

class AdsStrategy : public engine::Behaviour {
 public:
  // The timer that started last.
  static inline engine::Ref<AdsStrategy> Instance;

  float timer = 0;         // seconds counted since the last re-arm; a setting for the first count
  bool stoptimer = false;  // the panel is up
  engine::Ref<engine::Object> Loading;  // the countdown panel, carrying OnEnableAds

  static constexpr float kOpenAfter = 40;     // seconds
  static constexpr float kRestartAfter = 45;  // seconds, strictly above

  void Update() override;

 protected:
  void Start() override;
};

class OnEnableAds : public engine::Behaviour {
 public:
  engine::Ref<engine::TextLabel> TextHere;
  float timer = 0;     // seconds left
  bool isone = false;  // this activation's interstitial was asked for

  static constexpr float kCountdown = 4;  // seconds

  void Update() override;

 protected:
  void OnEnable() override;
};
