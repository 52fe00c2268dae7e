// ads/placement: the small behaviours that show ads where a scene puts them.
//
// - LoadingAds: each time its object becomes active (a loading screen), shows the first non-video
//   interstitial if it is ready, else the video interstitial if that one is; never asks for a load.
// - panelAds: the medium-rectangle banner is shown while its panel is active and hidden when the
//   panel goes (also when another panelAds panel is still open: the last change wins).
// - bannerAd: shows the standard banner when its object first starts; it stays afterwards.
// - RewardedCoinsButton: the main menu's coin offer; watchVideoToGet1000Coins shows the rewarded
//   ad, else the rewarded interstitial, else nothing (and starts no load). The shown ad's reward
//   pays the coins.
// Each reaches the service through AdsManager::Instance and does nothing while there is none.
#pragma once

#include "engine/core/component.h"

class LoadingAds : public engine::Behaviour {
 protected:
  void OnEnable() override;
};

class panelAds : public engine::Behaviour {
 protected:
  void OnEnable() override;
  void OnDisable() override;
};

class bannerAd : public engine::Behaviour {
 protected:
  void Start() override;
};

class RewardedCoinsButton : public engine::Behaviour {
 public:
  void watchVideoToGet1000Coins();
};
