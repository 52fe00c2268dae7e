// The local ad network's rules: loads, shows, the countdown, rewards, closes and banner events.
#include "engine/sdk/detail/ad_network.h"

#include <algorithm>
#include <cmath>

namespace engine::sdk::detail {
namespace {

const AdValue kBannerImpressionValue{1200, "USD"};  // 0.0012 USD, as a test ad might report

std::size_t Slot(AdFormat format) { return static_cast<std::size_t>(format); }

// Spreads ids over the creative colours without drawing from the outcome generator.
std::uint32_t LookOf(AdId id) {
  // Consecutive ids differ mostly in their low bits. The wrapping multiply carries that difference
  // upwards, and the shift folds high bits back into the 32 that are kept.
  std::uint64_t x = id * 0x9E3779B97F4A7C15ull;
  x ^= x >> 29;
  return static_cast<std::uint32_t>(x);
}

}  // namespace

AdNetwork::AdNetwork(const LocalAdsSettings& s, LocalAds::PauseHook p)
    : settings(s), pause(std::move(p)), random(s.seed) {}

void AdNetwork::SetSettings(const LocalAdsSettings& next) {
  // Reseeds only for a different seed, so changing other settings midway does not restart the
  // sequence of outcomes.
  if (next.seed != settings.seed) random.seed(next.seed);
  settings = next;
}

void AdNetwork::Tick(double seconds) {
  clock.Advance(seconds);
  clock.RunDue();
}

// The result stays below 1, so in a test of Roll() < rate a rate of 0 never passes and a rate of 1
// always does.
double AdNetwork::Roll() {
  // 53 random bits as a double in [0, 1): the same on every standard library, unlike the
  // distributions.
  return static_cast<double>(random() >> 11) * 0x1.0p-53;
}

bool AdNetwork::Rewarded(AdFormat format) {
  return format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
}

void AdNetwork::Initialize(std::function<void(const InitializationStatus*)> onComplete) {
  clock.Post(0, [onComplete = std::move(onComplete)] {
    // Static, so the pointer stays valid after the callback returns.
    static const InitializationStatus kStatus;
    if (onComplete) onComplete(&kStatus);
  });
}

// ---- registration

AdId AdNetwork::AddBanner(BannerView& view, std::string unit, AdSize size, AdPosition position) {
  const AdId id = nextId++;
  BannerState state;
  // A bare pointer: Forget has to run before the view is gone, or a later event would call through
  // it.
  state.view = &view;
  state.unit = std::move(unit);
  state.size = size;
  state.position = position;
  state.look = LookOf(id);
  banners.emplace(id, std::move(state));
  return id;
}

AdId AdNetwork::AddFullScreen(FullScreenAd& ad, AdFormat format, std::string unit) {
  const AdId id = nextId++;
  ads.emplace(id, FullScreenState{&ad, format, std::move(unit), false, LookOf(id)});
  return id;
}

// Banners and full-screen ads take ids from one counter, so erasing from both maps removes at most
// one entry. An ad on screen goes without a closed event and its reward callback is dropped, but
// the application must still be resumed.
void AdNetwork::Forget(AdId id) {
  banners.erase(id);
  ads.erase(id);
  if (onScreen && onScreen->id == id) {
    onScreen.reset();
    Resume();
  }
}

// Looks the id up for each event, because the handler of the event before may have destroyed the
// view.
void AdNetwork::WithBanner(AdId id, const std::function<void(BannerView&)>& call) {
  auto found = banners.find(id);
  if (found != banners.end()) call(*found->second.view);
}

void AdNetwork::WithAd(AdId id, const std::function<void(FullScreenAd&)>& call) {
  auto found = ads.find(id);
  if (found != ads.end()) call(*found->second.ad);
}

// ---- banners

void AdNetwork::LoadBanner(AdId id) {
  auto found = banners.find(id);
  if (found == banners.end()) return;
  BannerState& banner = found->second;
  // Makes the newest load the one that counts: if a second load raises the ticket from 5 to 6
  // before the first is due, the first finds 6 and ends without an event.
  const std::uint64_t ticket = ++banner.loadTicket;
  std::string why;
  const bool valid = IsLocalAdUnit(banner.unit, AdFormat::Banner, &why);
  // Decided at the request, so outcomes follow the order of calls and not of deliveries. An
  // invalid unit skips the roll and uses up no random number.
  const bool fills = valid && Roll() < settings.fillRate[Slot(AdFormat::Banner)];
  clock.Post(settings.loadLatency, [this, id, ticket, valid, fills, why] {
    auto at = banners.find(id);
    if (at == banners.end() || at->second.loadTicket != ticket) return;  // gone, or a later load counts
    if (!fills) {
      const AdError error =
          valid ? AdError{ad_error::kNoFill, "No fill."} : AdError{ad_error::kInvalidRequest, why};
      WithBanner(id, [&](BannerView& view) { CallCopy(view.OnBannerAdLoadFailed, error); });
      return;
    }
    at->second.loaded = true;
    // This handler may destroy the banner and invalidate the iterator, so the impression step
    // starts again from the id.
    WithBanner(id, [](BannerView& view) { CallCopy(view.OnBannerAdLoaded); });
    RecordImpressionIfShown(id);
  });
}

void AdNetwork::SetBannerVisible(AdId id, bool visible) {
  auto found = banners.find(id);
  if (found == banners.end()) return;
  found->second.visible = visible;
  if (visible) clock.Post(0, [this, id] { RecordImpressionIfShown(id); });
}

void AdNetwork::RecordImpressionIfShown(AdId id) {
  auto found = banners.find(id);
  if (found == banners.end() || !Drawn(found->second) || found->second.impressionRecorded) return;
  // Set before the handlers run and not cleared by a reload, so hiding, showing or loading again
  // does not record a second impression.
  found->second.impressionRecorded = true;
  WithBanner(id, [](BannerView& view) { CallCopy(view.OnAdImpressionRecorded); });
  WithBanner(id, [](BannerView& view) { CallCopy(view.OnAdPaid, kBannerImpressionValue); });
}

void AdNetwork::ClickBanner(AdId id) {
  auto found = banners.find(id);
  if (found == banners.end() || !Drawn(found->second)) return;
  clock.Post(0, [this, id] {
    auto at = banners.find(id);
    // Checked again because the banner may have changed or gone between the click and this
    // callback.
    if (at == banners.end() || !Drawn(at->second)) return;
    WithBanner(id, [](BannerView& view) { CallCopy(view.OnAdClicked); });
  });
}

// ---- full-screen ads

void AdNetwork::Load(AdFormat format, const std::string& unit,
                     std::function<void(std::optional<AdError>)> deliver) {
  // Settles only the outcome: deliver receives an error, or nothing when the request fills.
  // Registering the ad is left to AddFullScreen.
  std::string why;
  const bool valid = IsLocalAdUnit(unit, format, &why);
  const bool fills = valid && Roll() < settings.fillRate[Slot(format)];
  clock.Post(settings.loadLatency, [deliver = std::move(deliver), valid, fills, why] {
    if (!valid) return deliver(AdError{ad_error::kInvalidRequest, why});
    if (!fills) return deliver(AdError{ad_error::kNoFill, "No fill."});
    deliver(std::nullopt);
  });
}

// True does not promise a successful show: another ad on screen is noticed only by Show.
bool AdNetwork::CanShow(AdId id) const {
  auto found = ads.find(id);
  return found != ads.end() && !found->second.used;
}

void AdNetwork::Show(AdId id, RewardCallback onReward) {
  auto found = ads.find(id);
  if (found == ads.end()) return;  // destroyed: a show does nothing
  FullScreenState& state = found->second;
  std::optional<AdError> error;
  // The failure roll comes last, so a show refused for the other reasons leaves the random
  // sequence untouched.
  if (state.used) {
    error = AdError{ad_error::kAlreadyShown, "The ad has already been shown."};
  } else if (onScreen) {
    error = AdError{ad_error::kAnotherAdShowing, "Another full-screen ad is already showing."};
  } else if (Roll() < settings.showFailRate) {
    error = AdError{ad_error::kShowFailed, "The ad failed to show."};
  }
  // Any attempt spends the ad, even a failed one; showing it again reports kAlreadyShown.
  state.used = true;
  if (error) {
    clock.Post(0, [this, id, error = *error] {
      WithAd(id, [&](FullScreenAd& ad) { CallCopy(ad.OnAdFullScreenContentFailed, error); });
    });
    return;
  }
  OnScreenAd shown;
  shown.id = id;
  shown.format = state.format;
  shown.unit = state.unit;
  shown.look = state.look;
  shown.endsAt = clock.Now() + settings.adLength;
  shown.onReward = std::move(onReward);
  // The screen is taken at once, before the opened event, so a second ad shown in between is
  // refused.
  onScreen = std::move(shown);
  clock.Post(0, [this, id] { Opened(id); });
  clock.Post(settings.adLength, [this, id] { CountdownOver(id); });
}

void AdNetwork::Opened(AdId id) {
  if (!onScreen || onScreen->id != id) return;  // destroyed before it opened
  if (settings.pauseApplication && pause && !pausedByAd) {
    pausedByAd = true;
    pause(true);
  }
  WithAd(id, [](FullScreenAd& ad) { CallCopy(ad.OnAdFullScreenContentOpened); });
}

void AdNetwork::CountdownOver(AdId id) {
  // A rewarded ad can be closed early while its countdown is still posted; the id test keeps that
  // late call from ending an ad shown since.
  if (!onScreen || onScreen->id != id || onScreen->over) return;
  onScreen->over = true;
  // Earned only here, so closing a rewarded ad before the countdown ends pays nothing.
  onScreen->earned = Rewarded(onScreen->format) && settings.rewardOrder != RewardOrder::NoReward;
  if (settings.closesByItself) {
    CloseOnScreen();
  } else if (onScreen->earned && settings.rewardOrder == RewardOrder::RewardThenClose) {
    PayReward(*onScreen);  // the player still sees the ad, and closes it
  }
}

bool AdNetwork::CloseButtonShown() const {
  // Rewarded formats can be closed from the start, the others only after the countdown. Once a
  // close is pending the button is gone, so a second press is refused.
  return onScreen && !onScreen->closing && (Rewarded(onScreen->format) || onScreen->over);
}

bool AdNetwork::CloseByPlayer() {
  if (!CloseButtonShown()) return false;
  onScreen->closing = true;
  const AdId id = onScreen->id;
  clock.Post(0, [this, id] {
    if (onScreen && onScreen->id == id) CloseOnScreen();
  });
  return true;
}

double AdNetwork::SecondsLeft() const {
  // Clamped because an ad can outstay its countdown while waiting for the player: an end at 30
  // read at 32 gives 0.
  return onScreen ? std::max(0.0, onScreen->endsAt - clock.Now()) : 0.0;
}

void AdNetwork::PayReward(OnScreenAd& ad) {
  // Moved to a local first, since the callback may destroy the ad and so reset the object this
  // reference names. Emptying the field makes a second call pay nothing, which CloseOnScreen
  // relies on after CountdownOver has paid.
  RewardCallback reward = std::move(ad.onReward);
  ad.onReward = nullptr;
  if (reward) reward(Reward{settings.rewardAmount, settings.rewardType});
}

void AdNetwork::CloseOnScreen() {
  // Taken off the screen before any handler runs; otherwise a closed handler that shows the next
  // ad would get kAnotherAdShowing.
  OnScreenAd closing = std::move(*onScreen);
  onScreen.reset();
  Resume();
  if (closing.earned && settings.rewardOrder == RewardOrder::RewardThenClose) PayReward(closing);
  WithAd(closing.id, [](FullScreenAd& ad) { CallCopy(ad.OnAdFullScreenContentClosed); });
  // Held past the closed event, and paid even when that handler destroyed the ad: the player
  // watched it to the end.
  if (closing.earned && settings.rewardOrder == RewardOrder::CloseThenReward) PayReward(closing);
}

void AdNetwork::Resume() {
  // Tests what was done, not the setting, so an ad that paused the application still resumes it if
  // pauseApplication is switched off meanwhile.
  if (!pausedByAd) return;
  pausedByAd = false;
  if (pause) pause(false);
}

}  // namespace engine::sdk::detail
