// engine/sdk/ads_sdk: the advertising SDK as the game calls it.
//
// Contract
// - Every event handler and callback runs on the main thread, in the world's events stage, once
//   SetRaiseAdEventsOnMainThread(true) was called (the ad service does so before Initialize).
//   Nothing is ever called back from inside the call that asked for it.
// - Loads are asynchronous: the load callback runs once, later, with either an ad and no error
//   or no ad and an error.
// - The caller owns what it is given (banner views, loaded ads). Destroy() releases the SDK's
//   side; after Destroy, or once the object is gone, none of its handlers runs again, and a
//   show of it does nothing. Destroying an ad that is on screen takes it off. One exception: a
//   reward the player has earned is still paid (the Show's reward callback runs) when the SDK
//   delivers it after the closed event and the closed handler destroyed the ad, as a reload does.
// - Handlers are plain fields; an empty one is skipped.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine::sdk {

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
enum class AdSize { Banner, MediumRectangle };  // 320x50 and 300x250 reference pixels
enum class ScreenOrientation { Portrait, LandscapeLeft, LandscapeRight };
// The five formats, for the SDKs' own bookkeeping (the game's calls name them by operation).
enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };
inline constexpr std::size_t kAdFormatCount = 5;

struct AdRequest {};  // an empty request: no keywords, no extras

struct AdError {
  int code = 0;
  std::string message;
  std::string ToString() const { return message; }  // the readable text form
};

struct Reward {
  double Amount = 0;
  std::string Type;
};

struct AdValue {
  long long valueMicros = 0;
  std::string currencyCode;
};

struct InitializationStatus {};

class BannerView {
 public:
  virtual ~BannerView() = default;
  std::function<void()> OnBannerAdLoaded;
  std::function<void(const AdError&)> OnBannerAdLoadFailed;
  std::function<void(const AdValue&)> OnAdPaid;
  std::function<void()> OnAdImpressionRecorded;
  std::function<void()> OnAdClicked;
  std::function<void()> OnAdFullScreenContentOpened;

  virtual void LoadAd(const AdRequest& request) = 0;
  // Visible or not whether or not the load has finished.
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;
};

// What the four full-screen formats share.
class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;
  std::function<void()> OnAdFullScreenContentOpened;
  std::function<void()> OnAdFullScreenContentClosed;
  std::function<void(const AdError&)> OnAdFullScreenContentFailed;

  virtual bool CanShowAd() const = 0;
  virtual void Destroy() = 0;
};

class InterstitialAd : public FullScreenAd {
 public:
  virtual void Show() = 0;
};

class AppOpenAd : public FullScreenAd {
 public:
  virtual void Show() = 0;
};

using RewardCallback = std::function<void(const Reward&)>;

class RewardedAd : public FullScreenAd {
 public:
  virtual void Show(RewardCallback onReward) = 0;
};

class RewardedInterstitialAd : public FullScreenAd {
 public:
  virtual void Show(RewardCallback onReward) = 0;
};

template <class Ad>
using LoadCallback = std::function<void(std::unique_ptr<Ad> ad, std::optional<AdError> error)>;

// The identifiers the SDK publishes for testing, one per format.
struct TestAdUnitIds {
  std::string banner;
  std::string interstitial;
  std::string rewarded;
  std::string rewardedInterstitial;
  std::string appOpen;
};

class AdsSdk {
 public:
  virtual ~AdsSdk() = default;

  virtual void SetRaiseAdEventsOnMainThread(bool value) = 0;
  // `onComplete` runs once, with a status object.
  virtual void Initialize(std::function<void(const InitializationStatus*)> onComplete) = 0;
  virtual const TestAdUnitIds& TestUnitIds() const = 0;

  // A view that is not loaded yet.
  virtual std::unique_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                       AdPosition position) = 0;
  virtual void LoadInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                  LoadCallback<InterstitialAd> callback) = 0;
  virtual void LoadRewardedAd(const std::string& adUnitId, const AdRequest& request,
                              LoadCallback<RewardedAd> callback) = 0;
  virtual void LoadRewardedInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                          LoadCallback<RewardedInterstitialAd> callback) = 0;
  virtual void LoadAppOpenAd(const std::string& adUnitId, ScreenOrientation orientation,
                             const AdRequest& request, LoadCallback<AppOpenAd> callback) = 0;

  // A full-screen ad covers the game now; for presentation only (the music ducks under one).
  virtual bool FullScreenAdOnScreen() const { return false; }
};

}  // namespace engine::sdk
