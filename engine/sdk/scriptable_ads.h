// engine/sdk/scriptable_ads: an advertising SDK that does nothing by itself, for tests.
//
// It records every call the game makes and keeps every load pending until the test completes it;
// the test then raises the events of each banner and full-screen ad when and in the order it
// wants. Nothing is called back from inside a call of the game (the contract of ads_sdk.h): every
// callback runs inside one of the test's Fill / FailLoad / Raise... calls, on the test's thread.
//
//   engine::sdk::ScriptableAdsSdk sdk;          // outlives the world it is provided to
//   world.GetServices().ads = &sdk;
//   ... the game asks for an interstitial of "unit-1" ...
//   auto ad = sdk.Fill("unit-1");                // the oldest pending load of that unit
//   ad->RaiseOpened(); ad->RaiseClosed();
//
// Records (ScriptedBanner, ScriptedAd) are shared: they stay readable after the game destroyed or
// dropped its object, and then they raise nothing (Raise... returns false). Main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/sdk/ads_sdk.h"

namespace engine::sdk {

// One banner view the game created.
class ScriptedBanner {
 public:
  std::string adUnitId;
  AdSize size = AdSize::Banner;
  AdPosition position = AdPosition::Bottom;
  int loads = 0;           // LoadAd calls
  bool visible = false;    // after the last Show / Hide
  bool destroyed = false;  // Destroy was called

  // The game's view exists and was not destroyed: its handlers can still run.
  bool Alive() const { return view != nullptr && !destroyed; }
  // Each runs the matching handler of the live view; false when the view is gone or destroyed.
  bool RaiseLoaded();
  bool RaiseLoadFailed(const AdError& error);
  bool RaisePaid(const AdValue& value);
  bool RaiseImpressionRecorded();
  bool RaiseClicked();
  bool RaiseFullScreenContentOpened();

 private:
  friend class ScriptableAdsSdk;
  friend class ScriptedBannerView;
  BannerView* view = nullptr;
};

// One full-screen ad handed to the game by a load.
class ScriptedAd {
 public:
  AdFormat format = AdFormat::Interstitial;
  std::string adUnitId;
  bool canShow = true;    // what CanShowAd answers; the test may change it
  int shows = 0;          // Show calls while not destroyed
  bool onScreen = false;  // shown, and not closed, failed or destroyed since
  bool destroyed = false;

  bool Alive() const { return ad != nullptr && !destroyed; }
  // Each runs the matching handler of the live ad (Closed and FailedToShow also take it off the
  // screen); false when the ad is gone or destroyed.
  bool RaiseOpened();
  bool RaiseClosed();
  bool RaiseFailedToShow(const AdError& error);
  // Runs the reward callback of the last show (rewarded formats); false when there is none.
  bool RaiseReward(const Reward& reward = {10, "coins"});

 private:
  friend class ScriptableAdsSdk;
  template <class>
  friend class ScriptedFullScreen;
  FullScreenAd* ad = nullptr;
  RewardCallback onReward;
};

// One load the game asked for.
struct ScriptedLoad {
  AdFormat format = AdFormat::Interstitial;
  std::string adUnitId;
  std::optional<ScreenOrientation> orientation;  // app-open loads only
  bool completed = false;
};

class ScriptableAdsSdk : public AdsSdk {
 public:
  ScriptableAdsSdk();
  ~ScriptableAdsSdk() override;

  // ---- What the game called
  bool raiseAdEventsOnMainThread = false;
  int initializeCalls = 0;
  const std::vector<ScriptedLoad>& Loads() const;
  // Every banner view created, in order.
  const std::vector<std::shared_ptr<ScriptedBanner>>& Banners() const { return banners; }
  // Every ad handed out by a load, in order.
  const std::vector<std::shared_ptr<ScriptedAd>>& Ads() const { return ads; }
  // Loads of `adUnitId` not completed yet.
  std::size_t PendingLoads(const std::string& adUnitId) const;
  // The last banner created for the unit, or nullptr.
  std::shared_ptr<ScriptedBanner> LastBanner(const std::string& adUnitId) const;
  // The last ad handed out for the unit, or nullptr.
  std::shared_ptr<ScriptedAd> LastAd(const std::string& adUnitId) const;

  // ---- What the test decides
  TestAdUnitIds testIds;  // what TestUnitIds answers
  // Runs every initialisation callback not run yet (with a status object, or with none).
  void CompleteInitialize(bool withStatus = true);
  // Completes the oldest pending load of the unit with a fresh ad; nullptr (and nothing runs) when
  // the unit has no pending load.
  std::shared_ptr<ScriptedAd> Fill(const std::string& adUnitId);
  // Completes the oldest pending load of the unit with an error; false when none is pending.
  bool FailLoad(const std::string& adUnitId, const AdError& error = {3, "No fill."});

  // ---- AdsSdk
  void SetRaiseAdEventsOnMainThread(bool value) override { raiseAdEventsOnMainThread = value; }
  void Initialize(std::function<void(const InitializationStatus*)> onComplete) override;
  const TestAdUnitIds& TestUnitIds() const override { return testIds; }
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

 private:
  struct PendingLoad;
  PendingLoad* OldestPending(const std::string& adUnitId);
  void AddLoad(ScriptedLoad load, std::unique_ptr<PendingLoad> pending);

  std::vector<std::function<void(const InitializationStatus*)>> initializeCallbacks;
  std::vector<ScriptedLoad> loads;
  std::vector<std::unique_ptr<PendingLoad>> pending;  // one per entry of `loads`
  std::vector<std::shared_ptr<ScriptedBanner>> banners;
  std::vector<std::shared_ptr<ScriptedAd>> ads;
};

}  // namespace engine::sdk
