// engine/sdk/detail/ad_network: the state and rules of the local ad network (local_ads.h has the
// contract). The ad objects handed to the game hold a weak handle to it and an id; every event is
// delivered by id, so an ad that was destroyed or freed simply hears nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "engine/sdk/ads_sdk.h"
#include "engine/sdk/detail/sdk_clock.h"
#include "engine/sdk/local_ads.h"

namespace engine::sdk::detail {

using AdId = std::uint64_t;

struct BannerState {
  BannerView* view = nullptr;
  std::string unit;
  AdSize size = AdSize::Banner;
  AdPosition position = AdPosition::Bottom;
  bool visible = true;
  bool loaded = false;
  bool impressionRecorded = false;
  std::uint64_t loadTicket = 0;  // the load whose outcome counts; a later LoadAd replaces it
  std::uint32_t look = 0;        // picks the creative's colours
};

struct FullScreenState {
  FullScreenAd* ad = nullptr;
  AdFormat format = AdFormat::Interstitial;
  std::string unit;
  bool used = false;  // shown, or a show was tried
  std::uint32_t look = 0;
};

// The full-screen ad on screen. Lifetime: from a successful Show to its close or destruction.
struct OnScreenAd {
  AdId id = 0;
  AdFormat format = AdFormat::Interstitial;
  std::string unit;
  std::uint32_t look = 0;
  double endsAt = 0;
  bool over = false;        // the countdown has ended
  bool earned = false;      // a rewarded format watched to the end (and the order pays one)
  bool closing = false;     // the close was asked for and is on its way
  RewardCallback onReward;  // empty once paid
};

class AdNetwork : public std::enable_shared_from_this<AdNetwork> {
 public:
  AdNetwork(const LocalAdsSettings& settings, LocalAds::PauseHook pause);

  const LocalAdsSettings& Settings() const { return settings; }
  // Later decisions follow `next`; a new seed restarts the generator from it.
  void SetSettings(const LocalAdsSettings& next);
  SdkClock& Clock() { return clock; }
  const SdkClock& Clock() const { return clock; }
  // One events stage: advance the clock by the unscaled frame time and deliver what is due.
  void Tick(double seconds);

  void Initialize(std::function<void(const InitializationStatus*)> onComplete);

  // ---- Registration: ad objects register when made and forget when destroyed or freed.
  AdId AddBanner(BannerView& view, std::string unit, AdSize size, AdPosition position);
  AdId AddFullScreen(FullScreenAd& ad, AdFormat format, std::string unit);
  void Forget(AdId id);

  // ---- Banners
  void LoadBanner(AdId id);
  void SetBannerVisible(AdId id, bool visible);
  void ClickBanner(AdId id);
  const std::map<AdId, BannerState>& Banners() const { return banners; }
  static bool Drawn(const BannerState& banner) { return banner.visible && banner.loaded; }

  // ---- Full-screen ads
  // Loads `format` from `unit`; after the latency `deliver` runs with whether the unit was
  // valid and filled (and why not), on this network's clock.
  void Load(AdFormat format, const std::string& unit, std::function<void(std::optional<AdError>)> deliver);
  bool CanShow(AdId id) const;
  void Show(AdId id, RewardCallback onReward);
  const std::optional<OnScreenAd>& OnScreen() const { return onScreen; }
  double SecondsLeft() const;
  bool CloseButtonShown() const;
  // The player pressed close: false when no close button is shown.
  bool CloseByPlayer();

 private:
  double Roll();
  static bool Rewarded(AdFormat format);
  void Opened(AdId id);
  void CountdownOver(AdId id);
  void CloseOnScreen();
  void PayReward(OnScreenAd& ad);
  void Resume();
  void RecordImpressionIfShown(AdId id);
  // Runs `call` on the live banner / ad of `id`; nothing when it is gone.
  void WithBanner(AdId id, const std::function<void(BannerView&)>& call);
  void WithAd(AdId id, const std::function<void(FullScreenAd&)>& call);
  std::weak_ptr<AdNetwork> Weak() { return weak_from_this(); }

  LocalAdsSettings settings;
  LocalAds::PauseHook pause;
  SdkClock clock;
  std::mt19937_64 random;
  AdId nextId = 1;
  std::map<AdId, BannerState> banners;
  std::map<AdId, FullScreenState> ads;
  std::optional<OnScreenAd> onScreen;
  bool pausedByAd = false;
};

// Copies a handler before calling it: the handler may destroy the object that holds it.
template <class Handler, class... Args>
void CallCopy(const Handler& handler, Args&&... args) {
  const Handler copy = handler;
  if (copy) copy(std::forward<Args>(args)...);
}

}  // namespace engine::sdk::detail
