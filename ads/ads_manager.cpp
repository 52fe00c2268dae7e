// AdsManager: the start sequence, the two banners and the analytics side.
#include "ads/ads_manager.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

using engine::sdk::AdPosition;
using engine::sdk::AdSize;
using engine::sdk::BannerView;

namespace {

void DestroyView(std::unique_ptr<BannerView>& view) {
  if (!view) return;
  view->Destroy();
  view.reset();
}

}  // namespace

AdsManager::~AdsManager() = default;

engine::sdk::AdsSdk* AdsManager::Sdk() const { return GetWorld().GetServices().ads; }

void AdsManager::Start() {
  engine::World& world = GetWorld();
  // 1. The first service stays. A later copy gives way before it touches anything: a second
  // initialisation, analytics check or app-open load would repeat what the run already did.
  if (Instance && Instance.Get() != this) {
    world.Destroy(GetObject());
    return;
  }
  Instance = engine::Ref<AdsManager>(this);
  // 2.
  world.KeepAcrossScenes(GetObject());

  engine::sdk::AdsSdk* sdk = Sdk();
  if (!sdk) {
    sdkMissingLogged = true;
    engine::log::Info("ADS", "no advertising SDK in this world: no ad will load or show");
  } else {
    // 3. to 5.
    if (isShowTestAds) ApplyTestUnitIds(sdk->TestUnitIds());
    sdk->SetRaiseAdEventsOnMainThread(true);
    engine::Ref<AdsManager> self(this);
    sdk->Initialize([self](const engine::sdk::InitializationStatus* status) {
      if (AdsManager* service = self.Get(); service && status) service->_isInitialized = true;
    });
  }
  // 6. Nothing waits for the check.
  try {
    AnalyticsInitialization();
  } catch (const std::exception& error) {
    engine::log::Info("ADS", "Exception Generated", error.what());
  } catch (...) {
    engine::log::Info("ADS", "Exception Generated", "unknown error");
  }
  // 7. and 8.
  RequestAppOpenAd();
  StartRoutine(DelayAds());
}

// Seven of the eight identifiers: the second non-video interstitial keeps its own.
void AdsManager::ApplyTestUnitIds(const engine::sdk::TestAdUnitIds& ids) {
  bannerAdUnitId = ids.banner;
  rectBannerAdUnitId = ids.banner;
  nonVideoInterstitialAdUnitId = ids.interstitial;
  videoInterstitialAdUnitId = ids.interstitial;
  rewardedAdUnitId = ids.rewarded;
  rewardedInterstitialAdUnitId = ids.rewardedInterstitial;
  appOpenAdUnitId = ids.appOpen;
}

void AdsManager::OnDestroy() {
  DestroyView(_bannerView);
  DestroyView(_rectBannerView);
  const auto release = [](auto& slot) {
    for (auto* ad : {&slot.ad, &slot.shown}) {
      if (*ad) (*ad)->Destroy();
      ad->reset();
    }
  };
  release(_nonVideoInterstitialAd);
  release(_nonVideoInterstitialAd2);
  release(_videoInterstitialAd);
  release(_rewardedAd);
  release(_rewardedInterstitialAd);
  release(_appOpenAd);
}

engine::Routine AdsManager::DelayAds() {
  co_await engine::Wait(2);
  RequestBannerAd();
  co_await engine::Wait(2);
  RequestRectBannerAd();
}

// ---- Banners

void AdsManager::RequestBanner(std::unique_ptr<BannerView>& view, const std::string& unitId, AdSize size,
                               AdPosition position, void (AdsManager::*listen)()) {
  engine::sdk::AdsSdk* sdk = Sdk();
  if (!sdk) return;
  DestroyView(view);
  view = sdk->CreateBannerView(unitId, size, position);
  if (!view) return;
  (this->*listen)();
  view->LoadAd(engine::sdk::AdRequest{});
  view->Hide();  // it loads hidden
}

void AdsManager::RequestBannerAd() {
  RequestBanner(_bannerView, bannerAdUnitId, AdSize::Banner, bannerAdPosition,
                &AdsManager::ListenToBannerAdEvents);
}

void AdsManager::RequestRectBannerAd() {
  RequestBanner(_rectBannerView, rectBannerAdUnitId, AdSize::MediumRectangle, rectBannerAdPosition,
                &AdsManager::ListenToRectBannerAdEvents);
}

void AdsManager::ListenToBannerAdEvents() {
  if (_bannerView) ListenToBanner(*_bannerView);
}

void AdsManager::ListenToRectBannerAdEvents() {
  if (_rectBannerView) ListenToBanner(*_rectBannerView);
}

// Only a click matters: the player leaves for the advertiser, and the return must not meet an
// app-open ad.
void AdsManager::ListenToBanner(BannerView& view) {
  engine::Ref<AdsManager> self(this);
  view.OnBannerAdLoaded = [] {};
  view.OnBannerAdLoadFailed = [](const engine::sdk::AdError&) {};
  view.OnAdPaid = [](const engine::sdk::AdValue&) {};
  view.OnAdImpressionRecorded = [] {};
  view.OnAdClicked = [self] {
    if (AdsManager* service = self.Get()) service->NotShowAppOpenAd = true;
  };
  view.OnAdFullScreenContentOpened = [] {};
}

void AdsManager::ShowBannerAd() {
  if (_bannerView) _bannerView->Show();
}

void AdsManager::HideBannerAd() {
  if (_bannerView) _bannerView->Hide();
}

void AdsManager::ShowRectBannerAd() {
  if (_rectBannerView) _rectBannerView->Show();
}

void AdsManager::HideRectBannerAd() {
  if (_rectBannerView) _rectBannerView->Hide();
}

// ---- Analytics

void AdsManager::AnalyticsInitialization() {
  engine::sdk::AnalyticsSdk* analytics = GetWorld().GetServices().analytics;
  if (!analytics) {
    engine::log::Info("ANALYTICS", "no analytics service in this world: every event is dropped");
    return;
  }
  std::shared_ptr<engine::sdk::DependencyTask> check = analytics->CheckAndFixDependenciesAsync();
  if (!check) return;
  // The continuation may run on the check's own thread, after this object is gone: it holds the
  // shared status and the service (a world service outlives every object).
  check->ContinueWith([status = dependencyStatus, analytics](const engine::sdk::DependencyTask& task) {
    const engine::sdk::DependencyStatus result = task.Result();
    status.Store(result);
    if (result == engine::sdk::DependencyStatus::Available) {
      analytics->GetDefaultApplication();
    } else {
      engine::log::Error("ANALYTICS", "Could not resolve all analytics dependencies: ",
                         engine::sdk::DependencyStatusName(result));
    }
  });
}

void AdsManager::LogEvent(const std::string& eventName) {
  if (!dependencyStatus.Available()) return;  // dropped, never queued
  engine::sdk::AnalyticsSdk* analytics = GetWorld().GetServices().analytics;
  if (!analytics) return;
  try {
    analytics->LogEvent(eventName);
  } catch (...) {
    // A failed event is dropped; the caller carries on.
  }
}
