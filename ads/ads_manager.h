// ads/ads_manager: the one long-lived ad and analytics service.
//
// Contract
// - One object carries it in the first scene. Its Start makes it AdsManager::Instance, keeps the
//   object across scene changes, initialises the advertising SDK and the analytics service, asks
//   for the app-open ad and loads the two banners, hidden, 2 and 4 seconds of game time later. So
//   each of these happens once a run. A copy that starts while a service is live removes its own
//   object (at the end of the frame) and does nothing else.
// - The SDKs are world services (engine::sdk::AdsSdk, AnalyticsSdk). A world without one gets one
//   log line at start; every operation that needs it then does nothing.
// - Callers reach the service through Instance (WithAds below). Every operation returns at once:
//   a query answers from what is loaded now, a show that cannot happen starts a load instead.
// - Eight slots: two banners and six full-screen ads. The service owns every view and ad it holds
//   and destroys one it replaces. A shown ad leaves its slot while it is on screen (the slot reads
//   not ready and can load the next one) and is kept until the slot's next show, so its events
//   and a reward that arrives after its close still reach the service.
// - App-open: an attempt skips once after every other full-screen ad. One that comes while
//   another full-screen ad is on screen (shown within an earlier return's 0.1 s wait) shows
//   nothing and leaves the skip for the return from that ad. The resume that ends a pause which
//   began while one of our full-screen ads (the app-open ad too) was on screen is the return from
//   that ad: its attempt shows nothing and uses the skip, however fast the slot reloaded. A return
//   from the background shows the ad as usual.
// - Rewards: each show of a rewarded format pays 1000 coins at most once, through state::AddCoins,
//   whatever the order of its reward and closed callbacks and whatever amount the SDK reports. A
//   callback for an ad that was destroyed, or after the service is gone, changes nothing.
// - Analytics: events pass only once the dependency check reported 0 (DependencyStatus
//   Available); before that, or after another status, they are dropped. A throwing log call is
//   dropped silently. The check's continuation may run on another thread after this object is
//   gone: it touches only the shared atomic status, the analytics service and the log.
// - Main thread only, except that continuation. No locks.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/sdk/ads_sdk.h"
#include "engine/sdk/analytics_sdk.h"

// One full-screen ad slot: the loaded ad waiting to be shown, and the ad of the last show.
template <class Ad>
struct AdSlot {
  std::unique_ptr<Ad> ad;     // loaded, not shown yet (or shown and failed to show)
  std::unique_ptr<Ad> shown;  // the ad of the last show, until the next show replaces it
};

// The analytics readiness code. Shared with the dependency check's continuation, which may outlive
// the service; written there, read on the main thread.
class AnalyticsStatus {
 public:
  engine::sdk::DependencyStatus Load() const {
    return static_cast<engine::sdk::DependencyStatus>(value->load(std::memory_order_acquire));
  }
  void Store(engine::sdk::DependencyStatus status) const {
    value->store(static_cast<std::int32_t>(status), std::memory_order_release);
  }
  bool Available() const { return Load() == engine::sdk::DependencyStatus::Available; }

 private:
  // Not available until the check reports.
  std::shared_ptr<std::atomic<std::int32_t>> value = std::make_shared<std::atomic<std::int32_t>>(
      static_cast<std::int32_t>(engine::sdk::DependencyStatus::UnavailableOther));
};

class AdsManager : public engine::Behaviour {
 public:
  AdsManager() = default;
  AdsManager(const AdsManager&) = delete;  // one service; never copied with its object
  ~AdsManager() override;

  AnalyticsStatus dependencyStatus;
  // The service that started first and lives on; empty before that.
  static inline engine::Ref<AdsManager> Instance;

  // ---- Settings (set on the object that carries the service)
  bool isShowTestAds = false;  // every unit identifier but nonVideoInterstitialAdUnitId2 becomes a test one
  std::string AdsAppId;        // the advertising account; read by nothing here
  std::string bannerAdUnitId;
  engine::sdk::AdPosition bannerAdPosition = engine::sdk::AdPosition::Bottom;
  std::string rectBannerAdUnitId;
  engine::sdk::AdPosition rectBannerAdPosition = engine::sdk::AdPosition::BottomLeft;
  std::string nonVideoInterstitialAdUnitId;
  std::string nonVideoInterstitialAdUnitId2;
  std::string videoInterstitialAdUnitId;
  std::string rewardedAdUnitId;
  std::string rewardedInterstitialAdUnitId;
  std::string appOpenAdUnitId;

  // ---- State (read by tests and callers; written only by the service)
  AdSlot<engine::sdk::RewardedAd> _rewardedAd;
  bool _isInitialized = false;    // the SDK reported its initialisation; nothing reads it
  bool NotShowAppOpenAd = false;  // skip the next app-open attempt
  bool isShowingAd = false;       // an app-open ad is on screen

  // ---- Banners
  void RequestBannerAd();
  void ShowBannerAd();
  void HideBannerAd();
  void ListenToBannerAdEvents();
  void RequestRectBannerAd();
  void ShowRectBannerAd();
  void HideRectBannerAd();
  void ListenToRectBannerAdEvents();

  // ---- Full-screen slots: request a load, ask whether an ad can be shown now, show it.
  void RequestNonVideoInterstitialAd();
  bool isNonVideoInterstitialAdLoaded() const;
  void ShowNonVideoInterstitialAd();
  void RegisterNonVideoInterstitialEventHandlers(engine::sdk::InterstitialAd& ad);

  void RequestNonVideoInterstitialAd2();
  bool isNonVideoInterstitialAdLoaded2() const;
  void ShowNonVideoInterstitialAd2();
  void RegisterNonVideoInterstitialEventHandlers2(engine::sdk::InterstitialAd& ad);

  void RequestVideoInterstitialAd();
  bool isVideoInterstitialAdLoaded() const;
  void ShowVideoInterstitialAd();
  void RegisterVideoInterstitialEventHandlers(engine::sdk::InterstitialAd& ad);

  void RequestRewardedAd();
  bool isRewardedAdLoaded() const;
  void ShowRewardedAd();
  void RegisterRewardedAdEventHandlers(engine::sdk::RewardedAd& ad);

  void RequestRewardedInterstitialAd();
  bool isRewardedInterstitialAdLoaded() const;
  void ShowRewardedInterstitialAd();
  void RegisterRewardedInterstitialAdEventHandlers(engine::sdk::RewardedInterstitialAd& ad);

  void RequestAppOpenAd();
  bool IsAppOpenAdAvailable() const;
  // Starts ShowAppOpenAd on the service's object.
  void ShowOpenAppNew();
  // One app-open attempt, 0.1 s of game time from now (so it waits while the game is paused).
  engine::Routine ShowAppOpenAd();
  void RegisterAppOpenEventHandlers(engine::sdk::AppOpenAd& ad);

  // Adds 1000 coins to the stored total (state::AddCoins: its listeners hear the new total).
  void GrantReward();

  // ---- Analytics
  void AnalyticsInitialization();
  void LogEvent(const std::string& eventName);

  // Loads both banners, 2 and 4 s after the start.
  engine::Routine DelayAds();

  void OnApplicationPause(bool paused) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  template <class Ad>
  using Attach = void (AdsManager::*)(Ad&);
  template <class Ad>
  using Slot = AdSlot<Ad> AdsManager::*;

  engine::sdk::AdsSdk* Sdk() const;
  void ApplyTestUnitIds(const engine::sdk::TestAdUnitIds& ids);
  void RequestBanner(std::unique_ptr<engine::sdk::BannerView>& view, const std::string& unitId,
                     engine::sdk::AdSize size, engine::sdk::AdPosition position,
                     void (AdsManager::*listen)());
  void ListenToBanner(engine::sdk::BannerView& view);
  template <class Ad, class Issue>
  void RequestInto(Slot<Ad> slot, Attach<Ad> attach, bool logsLoadFailure, Issue issue);
  template <class Ad>
  static bool Ready(const AdSlot<Ad>& slot);
  template <class Ad, class Show>
  bool ShowFrom(AdSlot<Ad>& slot, Show show);
  // Closed: reload the slot; failed to show: the ad goes back into an empty slot.
  template <class Ad>
  void AttachReloadingHandlers(Ad& ad, Slot<Ad> slot, void (AdsManager::*request)());
  // Pays GrantReward at most once for the show it is given to.
  engine::sdk::RewardCallback RewardOnce(bool logsReward);
  // The ad's show is over (closed or failed to show).
  void Uncovered(const engine::sdk::FullScreenAd* ad);
  // An app-open attempt; the return from one of our own ads shows nothing.
  engine::Routine AppOpenAttempt(bool returnFromOwnAd);

  bool sdkMissingLogged = false;
  // The other full-screen ad shown last, until it closes or fails to show; compared, never
  // followed. An app-open attempt that comes meanwhile shows nothing and leaves NotShowAppOpenAd.
  const engine::sdk::FullScreenAd* coveringAd = nullptr;
  // The application went to the background while one of our full-screen ads was on screen; the
  // next resume is the return from that ad.
  bool awayForOwnAd = false;

  std::unique_ptr<engine::sdk::BannerView> _bannerView;
  std::unique_ptr<engine::sdk::BannerView> _rectBannerView;
  AdSlot<engine::sdk::InterstitialAd> _nonVideoInterstitialAd;
  AdSlot<engine::sdk::InterstitialAd> _nonVideoInterstitialAd2;
  AdSlot<engine::sdk::InterstitialAd> _videoInterstitialAd;
  AdSlot<engine::sdk::RewardedInterstitialAd> _rewardedInterstitialAd;
  AdSlot<engine::sdk::AppOpenAd> _appOpenAd;
};

// Runs `call` on the live service, if there is one: the one way the scenes' behaviours call it,
// so none of them tests Instance for itself.
template <class Call>
void WithAds(Call&& call) {
  if (AdsManager* ads = AdsManager::Instance.Get()) call(*ads);
}
