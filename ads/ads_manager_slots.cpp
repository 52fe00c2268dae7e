// AdsManager: the six full-screen slots, the app-open attempt and the reward.
#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <utility>

#include "ads/ads_manager.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "state/coins.h"
#include "state/store.h"

using engine::sdk::AdError;
using engine::sdk::AdRequest;
using engine::sdk::AdsSdk;
using engine::sdk::AppOpenAd;
using engine::sdk::InterstitialAd;
using engine::sdk::RewardedAd;
using engine::sdk::RewardedInterstitialAd;

namespace {

constexpr int kRewardCoins = 1000;  // whatever the SDK's reward says

template <class Ad>
void DestroyAd(std::unique_ptr<Ad>& ad) {
  if (!ad) return;
  ad->Destroy();
  ad.reset();
}

// A close for the ad still in the slot (a failed show put it back): the reload must not release
// the ad whose handler is running, so it moves to where the slot's next show releases it.
template <class Ad>
void ParkIfLoaded(AdSlot<Ad>& slot, const Ad* closing) {
  if (slot.ad.get() != closing) return;
  DestroyAd(slot.shown);
  slot.shown = std::move(slot.ad);
}

// The shortest text that reads back as the same number: 10, 2.5, 0.1.
std::string AmountText(double amount) {
  std::array<char, 64> text{};
  const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), amount);
  return error == std::errc() ? std::string(text.data(), end) : std::to_string(amount);
}

}  // namespace

// ---- Shared by every slot

template <class Ad, class Issue>
void AdsManager::RequestInto(Slot<Ad> slot, Attach<Ad> attach, bool logsLoadFailure, Issue issue) {
  AdsSdk* sdk = Sdk();
  if (!sdk) return;
  DestroyAd((this->*slot).ad);
  engine::Ref<AdsManager> self(this);
  issue(*sdk, AdRequest{},
        [self, slot, attach, logsLoadFailure](std::unique_ptr<Ad> ad, std::optional<AdError> error) {
          AdsManager* service = self.Get();
          if (!service || !ad || error) {
            DestroyAd(ad);  // nothing keeps an ad the service cannot hold
            if (service && logsLoadFailure) {
              engine::log::Info("ADS", "app open ad failed to load an ad with error : ",
                                error ? error->ToString() : std::string("no ad"));
            }
            return;
          }
          // A second load of the slot that finishes later wins; the ad it replaces is released.
          AdSlot<Ad>& target = service->*slot;
          DestroyAd(target.ad);
          target.ad = std::move(ad);
          (service->*attach)(*target.ad);
        });
}

template <class Ad>
bool AdsManager::Ready(const AdSlot<Ad>& slot) {
  return slot.ad && slot.ad->CanShowAd();
}

// The ad leaves the slot for the time it is on screen and stays alive until the next show, so
// its close and its reward arrive in either order.
template <class Ad, class Show>
bool AdsManager::ShowFrom(AdSlot<Ad>& slot, Show show) {
  if (!Ready(slot)) return false;
  NotShowAppOpenAd = true;
  if (coveringAd == slot.shown.get()) coveringAd = nullptr;
  DestroyAd(slot.shown);
  slot.shown = std::move(slot.ad);
  coveringAd = slot.shown.get();
  show(*slot.shown);
  return true;
}

void AdsManager::Uncovered(const engine::sdk::FullScreenAd* ad) {
  if (coveringAd == ad) coveringAd = nullptr;
}

template <class Ad>
void AdsManager::AttachReloadingHandlers(Ad& ad, Slot<Ad> slot, void (AdsManager::*request)()) {
  engine::Ref<AdsManager> self(this);
  const Ad* which = &ad;  // compared, never followed
  ad.OnAdFullScreenContentOpened = [] {};
  ad.OnAdFullScreenContentClosed = [self, slot, request, which] {
    AdsManager* service = self.Get();
    if (!service) return;
    service->Uncovered(which);
    ParkIfLoaded(service->*slot, which);
    (service->*request)();
  };
  ad.OnAdFullScreenContentFailed = [self, slot, which](const AdError&) {
    AdsManager* service = self.Get();
    if (!service) return;
    service->Uncovered(which);
    // A failed show leaves the ad in its slot, unless a newer one has loaded meanwhile.
    AdSlot<Ad>& target = service->*slot;
    if (target.shown.get() == which && !target.ad) target.ad = std::move(target.shown);
  };
}

engine::sdk::RewardCallback AdsManager::RewardOnce(bool logsReward) {
  engine::Ref<AdsManager> self(this);
  auto paid = std::make_shared<bool>(false);
  return [self, paid, logsReward](const engine::sdk::Reward& reward) {
    AdsManager* service = self.Get();
    if (!service || *paid) return;
    *paid = true;
    if (logsReward) {
      engine::log::Info("ADS", "Rewarded ad granted a reward: ", AmountText(reward.Amount), " ", reward.Type);
    }
    service->GrantReward();
  };
}

void AdsManager::GrantReward() {
  const auto action = state::Action(*this);
  state::AddCoins(state::Prefs(*this), kRewardCoins);
}

// ---- Interstitials

namespace {

auto LoadInterstitial(const std::string& unitId) {
  return [&unitId](AdsSdk& sdk, const AdRequest& request, engine::sdk::LoadCallback<InterstitialAd> done) {
    sdk.LoadInterstitialAd(unitId, request, std::move(done));
  };
}

}  // namespace

void AdsManager::RequestNonVideoInterstitialAd() {
  RequestInto(&AdsManager::_nonVideoInterstitialAd, &AdsManager::RegisterNonVideoInterstitialEventHandlers,
              false, LoadInterstitial(nonVideoInterstitialAdUnitId));
}
bool AdsManager::isNonVideoInterstitialAdLoaded() const { return Ready(_nonVideoInterstitialAd); }
void AdsManager::ShowNonVideoInterstitialAd() {
  if (ShowFrom(_nonVideoInterstitialAd, [](InterstitialAd& ad) { ad.Show(); })) return;
  RequestNonVideoInterstitialAd();
  ShowVideoInterstitialAd();
}
void AdsManager::RegisterNonVideoInterstitialEventHandlers(InterstitialAd& ad) {
  AttachReloadingHandlers(ad, &AdsManager::_nonVideoInterstitialAd,
                          &AdsManager::RequestNonVideoInterstitialAd);
}

void AdsManager::RequestNonVideoInterstitialAd2() {
  RequestInto(&AdsManager::_nonVideoInterstitialAd2, &AdsManager::RegisterNonVideoInterstitialEventHandlers2,
              false, LoadInterstitial(nonVideoInterstitialAdUnitId2));
}
bool AdsManager::isNonVideoInterstitialAdLoaded2() const { return Ready(_nonVideoInterstitialAd2); }
void AdsManager::ShowNonVideoInterstitialAd2() {
  if (ShowFrom(_nonVideoInterstitialAd2, [](InterstitialAd& ad) { ad.Show(); })) return;
  RequestNonVideoInterstitialAd2();
}
void AdsManager::RegisterNonVideoInterstitialEventHandlers2(InterstitialAd& ad) {
  AttachReloadingHandlers(ad, &AdsManager::_nonVideoInterstitialAd2,
                          &AdsManager::RequestNonVideoInterstitialAd2);
}

void AdsManager::RequestVideoInterstitialAd() {
  RequestInto(&AdsManager::_videoInterstitialAd, &AdsManager::RegisterVideoInterstitialEventHandlers, false,
              LoadInterstitial(videoInterstitialAdUnitId));
}
bool AdsManager::isVideoInterstitialAdLoaded() const { return Ready(_videoInterstitialAd); }
void AdsManager::ShowVideoInterstitialAd() {
  if (ShowFrom(_videoInterstitialAd, [](InterstitialAd& ad) { ad.Show(); })) return;
  RequestVideoInterstitialAd();
}
void AdsManager::RegisterVideoInterstitialEventHandlers(InterstitialAd& ad) {
  AttachReloadingHandlers(ad, &AdsManager::_videoInterstitialAd, &AdsManager::RequestVideoInterstitialAd);
}

// ---- Rewarded formats

void AdsManager::RequestRewardedAd() {
  RequestInto(&AdsManager::_rewardedAd, &AdsManager::RegisterRewardedAdEventHandlers, false,
              [this](AdsSdk& sdk, const AdRequest& request, engine::sdk::LoadCallback<RewardedAd> done) {
                sdk.LoadRewardedAd(rewardedAdUnitId, request, std::move(done));
              });
}
bool AdsManager::isRewardedAdLoaded() const { return Ready(_rewardedAd); }
void AdsManager::ShowRewardedAd() {
  if (ShowFrom(_rewardedAd, [this](RewardedAd& ad) { ad.Show(RewardOnce(false)); })) return;
  RequestRewardedAd();
  ShowRewardedInterstitialAd();
}
void AdsManager::RegisterRewardedAdEventHandlers(RewardedAd& ad) {
  AttachReloadingHandlers(ad, &AdsManager::_rewardedAd, &AdsManager::RequestRewardedAd);
}

void AdsManager::RequestRewardedInterstitialAd() {
  RequestInto(
      &AdsManager::_rewardedInterstitialAd, &AdsManager::RegisterRewardedInterstitialAdEventHandlers, false,
      [this](AdsSdk& sdk, const AdRequest& request, engine::sdk::LoadCallback<RewardedInterstitialAd> done) {
        sdk.LoadRewardedInterstitialAd(rewardedInterstitialAdUnitId, request, std::move(done));
      });
}
bool AdsManager::isRewardedInterstitialAdLoaded() const { return Ready(_rewardedInterstitialAd); }
void AdsManager::ShowRewardedInterstitialAd() {
  if (ShowFrom(_rewardedInterstitialAd, [this](RewardedInterstitialAd& ad) { ad.Show(RewardOnce(true)); }))
    return;
  RequestRewardedInterstitialAd();
}
void AdsManager::RegisterRewardedInterstitialAdEventHandlers(RewardedInterstitialAd& ad) {
  AttachReloadingHandlers(ad, &AdsManager::_rewardedInterstitialAd,
                          &AdsManager::RequestRewardedInterstitialAd);
}

// ---- App-open

void AdsManager::RequestAppOpenAd() {
  RequestInto(&AdsManager::_appOpenAd, &AdsManager::RegisterAppOpenEventHandlers, true,
              [this](AdsSdk& sdk, const AdRequest& request, engine::sdk::LoadCallback<AppOpenAd> done) {
                sdk.LoadAppOpenAd(appOpenAdUnitId, engine::sdk::ScreenOrientation::LandscapeLeft, request,
                                  std::move(done));
              });
}

bool AdsManager::IsAppOpenAdAvailable() const { return Ready(_appOpenAd); }

void AdsManager::ShowOpenAppNew() { StartRoutine(ShowAppOpenAd()); }

engine::Routine AdsManager::ShowAppOpenAd() { return AppOpenAttempt(false); }

engine::Routine AdsManager::AppOpenAttempt(bool returnFromOwnAd) {
  co_await engine::Wait(0.1);
  // Another ad came on screen during the wait (a tap right after the last one closed): nothing
  // shows over it, and the skip it set is left for the return from it, which is the one it is for.
  if (coveringAd) co_return;
  // The return from one of our own ads skips as NotShowAppOpenAd would, and uses that skip up.
  if (returnFromOwnAd || !IsAppOpenAdAvailable() || isShowingAd || NotShowAppOpenAd) {
    NotShowAppOpenAd = false;
    co_return;
  }
  engine::log::Info("ADS", "Showing app open ad.");
  isShowingAd = true;
  DestroyAd(_appOpenAd.shown);
  _appOpenAd.shown = std::move(_appOpenAd.ad);
  _appOpenAd.shown->Show();
}

// The app-open slot loads again only after a close, never after a failed load or show.
void AdsManager::RegisterAppOpenEventHandlers(AppOpenAd& ad) {
  engine::Ref<AdsManager> self(this);
  ad.OnAdFullScreenContentOpened = [] {};
  const AppOpenAd* which = &ad;  // compared, never followed
  ad.OnAdFullScreenContentClosed = [self, which] {
    AdsManager* service = self.Get();
    if (!service) return;
    service->isShowingAd = false;
    ParkIfLoaded(service->_appOpenAd, which);
    service->RequestAppOpenAd();
  };
  ad.OnAdFullScreenContentFailed = [self, which](const AdError&) {
    AdsManager* service = self.Get();
    if (!service) return;
    service->isShowingAd = false;
    AdSlot<AppOpenAd>& slot = service->_appOpenAd;
    if (slot.shown.get() == which && !slot.ad) slot.ad = std::move(slot.shown);
  };
}

// Only the return from the background is an app-open moment. A pause that comes while one of our
// full-screen ads covers the game is that ad taking the screen, so its resume is the return from
// the ad, whichever the SDK delivers first of the closed event and the resume. Were it an
// attempt, an app-open ad that reloads within the attempt's wait would show after every close,
// its own included, one after another.
void AdsManager::OnApplicationPause(bool paused) {
  if (paused) {
    if (coveringAd || isShowingAd) awayForOwnAd = true;
    return;
  }
  StartRoutine(AppOpenAttempt(std::exchange(awayForOwnAd, false)));
}
