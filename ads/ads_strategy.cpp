#include "ads/ads_strategy.h"

#include <string>

#include "ads/ads_manager.h"
#include "engine/core/world.h"

namespace {

bool FirstInterstitialReady() {
  bool ready = false;
  WithAds([&](AdsManager& ads) { ready = ads.isNonVideoInterstitialAdLoaded(); });
  return ready;
}

}  // namespace

void AdsStrategy::Start() {
  Instance = engine::Ref<AdsStrategy>(this);
  stoptimer = false;
  GetWorld().SetTimeScale(1);
}

void AdsStrategy::Update() {
  if (stoptimer) return;
  timer += GetWorld().GetTime().scaledDeltaTime;
  if (timer >= kOpenAfter && FirstInterstitialReady()) {
    if (engine::Object* panel = Loading.Get()) panel->SetActive(true);
    stoptimer = true;
    return;
  }
  // At 45.1 s with no ad ready the count drops to 0, so readiness is next checked 40 s later.
  if (timer > kRestartAfter && !FirstInterstitialReady()) timer = 0;
}

void OnEnableAds::OnEnable() {
  timer = kCountdown;
  isone = false;
}

// The panel may hold the level's game time while it is up (a cover the player cannot close), so
// the countdown runs on the time a hold does not stop; a pause still stops it.
void OnEnableAds::Update() {
  timer -= GetWorld().GetTime().unheldDeltaTime;
  if (engine::TextLabel* label = TextHere.Get()) {
    label->text = "Ad is loading... " + std::to_string(static_cast<int>(timer));
  }
  if (timer > 0 || isone) return;
  WithAds([](AdsManager& ads) { ads.ShowNonVideoInterstitialAd(); });
  if (AdsStrategy* strategy = AdsStrategy::Instance.Get()) {
    strategy->stoptimer = false;
    strategy->timer = 0;
  }
  isone = true;
  GetObject().SetActive(false);
}
