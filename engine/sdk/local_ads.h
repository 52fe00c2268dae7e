// engine/sdk/local_ads: the local ad network, an AdsSdk that behaves like a real one and reaches
// no network. Installed as a world system (its events stage) and as the AdsSdk service.
//
// Contract
// - Time: the network's clock is the world's unscaled frame time (detail/sdk_clock.h): a paused
//   level does not stop an ad. Every outcome is drawn from one generator seeded by `seed`, in the
//   order of the calls, so the same calls on the same frames give the same ads.
// - Delivery: every handler and callback runs in the events stage of a later frame, never inside
//   the call that asked for it (also before SetRaiseAdEventsOnMainThread: the game has one thread).
// - Unit identifiers: the published test units (TestUnitIds: "local-test/<format>") and any
//   "local/<format>/<name>" with a non-empty name fill their own format; <format> is one of
//   AdFormatName's names. Any other identifier, or one of another format, never fills: its load
//   fails after the latency with kInvalidRequest and a text that says why.
// - Loads: after `latency` seconds a load fills with the format's fill rate, else fails with
//   kNoFill "No fill.". A loaded full-screen ad can be shown once (CanShowAd); a failed show uses
//   it up as well.
// - Show: fails (OnAdFullScreenContentFailed, next stage) when the ad was shown already, when
//   another full-screen ad is on screen, or with the show-failure rate. Otherwise: opened (after
//   the application was paused, with `pauseApplication`), then the ad runs for `adLength`
//   seconds. Headless (`closesByItself`) it then closes by itself; windowed it stays until the
//   close button, which interstitials and app-open ads show once the countdown is over and the
//   rewarded formats show from the start (closing early forfeits the reward).
// - Reward: a rewarded ad earns it when the countdown ends. `rewardOrder` says what the callbacks
//   do: RewardThenClose pays at once and closes after; CloseThenReward holds the reward until just
//   after the closed event, and pays it even when the closed handler destroyed the ad (as a reload
//   does); NoReward closes without one. A reward is paid at most once per show.
// - Close: resumes the application (when it paused it), then OnAdFullScreenContentClosed.
//   Destroying the ad on screen takes it off and resumes, with no further event or reward.
// - Banners: visible from creation (Hide hides them), drawn once loaded. The first time a loaded
//   banner is visible: impression recorded, then paid. A click on a drawn banner raises
//   OnAdClicked and opens nothing. A second LoadAd replaces a load still running.
// - Drawing: the network keeps its own canvas (root "SdkAdOverlay", kept across scenes, drawn over
//   every game canvas, 960x540 reference pixels, so a 320x50 banner is a sixth of the width):
//   banners at their anchor and size, and the full-screen ad over everything, with a creative
//   naming its format, the countdown ("Reward in N s" for the rewarded formats) and the close
//   button. It is built headless too, so clicks can be tested without a window.
// - Lifetime: per world. Ads and banner views may outlive the network: their calls then do
//   nothing. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/world.h"
#include "engine/sdk/ads_sdk.h"

namespace engine::sdk {

// "banner", "interstitial", "rewarded", "rewarded-interstitial", "app-open".
std::string_view AdFormatName(AdFormat format);
// Shown on the creative: "Banner", "Interstitial", "Rewarded", "Rewarded interstitial", "App open".
std::string_view AdFormatTitle(AdFormat format);

enum class RewardOrder { RewardThenClose, CloseThenReward, NoReward };

// Error codes of AdError from this network.
namespace ad_error {
inline constexpr int kInternal = 0;
inline constexpr int kInvalidRequest = 1;
inline constexpr int kNoFill = 3;
inline constexpr int kAlreadyShown = 19;
inline constexpr int kAnotherAdShowing = 20;
inline constexpr int kShowFailed = 21;
}  // namespace ad_error

struct LocalAdsSettings {
  std::array<double, kAdFormatCount> fillRate{1, 1, 1, 1, 1};  // by AdFormat, 0..1
  double loadLatency = 0.5;                                    // seconds
  double showFailRate = 0;                                     // 0..1
  double rewardAmount = 10;  // what the network reports; the game decides what it pays
  std::string rewardType = "coins";
  double adLength = 5;  // seconds a full-screen ad runs
  RewardOrder rewardOrder = RewardOrder::RewardThenClose;
  bool pauseApplication = true;  // as on a phone: paused while a full-screen ad covers the game
  std::uint64_t seed = 1;
  bool closesByItself = true;  // headless; the windowed game sets false (the player closes it)
};

namespace detail {
class AdNetwork;
class AdsOverlay;
}  // namespace detail

class LocalAds final : public System, public AdsSdk {
 public:
  // `pause(true)` when a full-screen ad covers the game, `pause(false)` when it is gone.
  using PauseHook = std::function<void(bool covered)>;

  LocalAds(World& world, LocalAdsSettings settings, PauseHook pause = {});
  ~LocalAds() override;
  LocalAds(const LocalAds&) = delete;
  LocalAds& operator=(const LocalAds&) = delete;

  // ---- AdsSdk
  void SetRaiseAdEventsOnMainThread(bool value) override;
  void Initialize(std::function<void(const InitializationStatus*)> onComplete) override;
  const TestAdUnitIds& TestUnitIds() const override;
  std::unique_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                               AdPosition position) override;
  void LoadInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                          LoadCallback<InterstitialAd> callback) override;
  void LoadRewardedAd(const std::string& adUnitId, const AdRequest& request,
                      LoadCallback<RewardedAd> callback) override;
  void LoadRewardedInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                  LoadCallback<RewardedInterstitialAd> callback) override;
  void LoadAppOpenAd(const std::string& adUnitId, ScreenOrientation orientation, const AdRequest& request,
                     LoadCallback<AppOpenAd> callback) override;

  // ---- System: advances the clock, delivers what is due, refreshes the overlay.
  void RunStage(Stage stage, World& world) override;

  // ---- For the game's tools and tests
  const LocalAdsSettings& Settings() const;
  // Mid-run changes (scripted runs): what is decided from now on follows `next` (fill and show
  // failure rolls, latency of new loads, length of ads shown later, reward and close rules when an
  // ad ends); loads already under way keep the outcome and latency they were given. A different
  // seed restarts the generator from it.
  void SetSettings(const LocalAdsSettings& next);
  double Now() const;  // the network's clock, seconds
  // The full-screen ad on screen, if any.
  std::optional<AdFormat> ShowingFormat() const;
  bool FullScreenAdOnScreen() const override { return ShowingFormat().has_value(); }
  // Seconds left of the ad on screen's countdown (0 once over, or with none on screen).
  double SecondsLeft() const;
  // What the close button does; false when there is no ad on screen or its button is not shown.
  bool CloseFullScreenAd();
  // Banners loaded and visible, so drawn.
  std::size_t DrawnBanners() const;

 private:
  std::shared_ptr<detail::AdNetwork> network;
  std::unique_ptr<detail::AdsOverlay> overlay;
};

// True when `adUnitId` fills `format` on this network; otherwise `why` says what is wrong.
bool IsLocalAdUnit(std::string_view adUnitId, AdFormat format, std::string* why = nullptr);

}  // namespace engine::sdk
