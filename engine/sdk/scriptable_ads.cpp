/*
 * Acts as an ads SDK whose loads and events move only when a test drives them. A load adds an
 * entry to loads and, at the same index, a completer to pending; Fill or FailLoad takes the unit's
 * oldest open entry and runs its completer, which on a fill wraps a new record in an ad for the
 * game. The game's calls on a banner or ad write to its shared record, and the Raise methods go
 * back through the record's plain pointer to the handlers. The object's destructor clears that
 * pointer, so the record can outlive it.
 */
#include "engine/sdk/scriptable_ads.h"

#include <type_traits>
#include <utility>

namespace engine::sdk {

// ---- Banner views

class ScriptedBannerView final : public BannerView {
 public:
  explicit ScriptedBannerView(std::shared_ptr<ScriptedBanner> r) : record(std::move(r)) {
    record->view = this;
  }
  // Leaves destroyed as it is, so a test can tell a view that was merely dropped from one on which
  // Destroy was called.
  ~ScriptedBannerView() override { record->view = nullptr; }
  void LoadAd(const AdRequest&) override {
    // Calls after Destroy are ignored and not counted, so the record keeps the state it had at
    // that point.
    if (!record->destroyed) ++record->loads;
  }
  void Show() override {
    if (!record->destroyed) record->visible = true;
  }
  void Hide() override {
    if (!record->destroyed) record->visible = false;
  }
  void Destroy() override {
    record->destroyed = true;
    record->visible = false;
  }

 private:
  std::shared_ptr<ScriptedBanner> record;
};

namespace {

// Runs `handler` of the live view or ad `target` when it is set; false when nothing could run.
template <class Target, class Handler, class... Args>
bool RaiseOn(Target* target, bool alive, Handler Target::*handler, const Args&... args) {
  // Tested before target is touched, since target is null once the object is gone. A live target
  // with no handler set still gives true.
  if (!alive) return false;
  if (const auto& call = target->*handler) call(args...);
  return true;
}

}  // namespace

bool ScriptedBanner::RaiseLoaded() { return RaiseOn(view, Alive(), &BannerView::OnBannerAdLoaded); }
bool ScriptedBanner::RaiseLoadFailed(const AdError& error) {
  return RaiseOn(view, Alive(), &BannerView::OnBannerAdLoadFailed, error);
}
bool ScriptedBanner::RaisePaid(const AdValue& value) {
  return RaiseOn(view, Alive(), &BannerView::OnAdPaid, value);
}
bool ScriptedBanner::RaiseImpressionRecorded() {
  return RaiseOn(view, Alive(), &BannerView::OnAdImpressionRecorded);
}
bool ScriptedBanner::RaiseClicked() { return RaiseOn(view, Alive(), &BannerView::OnAdClicked); }
bool ScriptedBanner::RaiseFullScreenContentOpened() {
  return RaiseOn(view, Alive(), &BannerView::OnAdFullScreenContentOpened);
}

// ---- Full-screen ads

// What the four full-screen formats share; the two Show signatures are below, so that each one
// overrides its base's.
template <class Base>
class ScriptedFullScreen : public Base {
 public:
  explicit ScriptedFullScreen(std::shared_ptr<ScriptedAd> r) : record(std::move(r)) { record->ad = this; }
  ~ScriptedFullScreen() override { record->ad = nullptr; }
  bool CanShowAd() const override { return !record->destroyed && record->canShow; }
  void Destroy() override {
    record->destroyed = true;
    record->onScreen = false;
  }

 protected:
  // canShow is not consulted, so a show made while CanShowAd answers false still counts. Each show
  // replaces the reward callback of the one before.
  void ShowWith(RewardCallback onReward) {
    if (record->destroyed) return;
    ++record->shows;
    record->onScreen = true;
    record->onReward = std::move(onReward);
  }

 private:
  std::shared_ptr<ScriptedAd> record;
};

// InterstitialAd, AppOpenAd
template <class Base>
class ScriptedPlainShow final : public ScriptedFullScreen<Base> {
 public:
  using ScriptedFullScreen<Base>::ScriptedFullScreen;
  // The empty callback makes RaiseReward return false for these formats. `this->` is needed
  // because the base depends on a template parameter, so a bare ShowWith would not be found.
  void Show() override { this->ShowWith({}); }
};

// RewardedAd, RewardedInterstitialAd
template <class Base>
class ScriptedRewardedShow final : public ScriptedFullScreen<Base> {
 public:
  using ScriptedFullScreen<Base>::ScriptedFullScreen;
  void Show(RewardCallback onReward) override { this->ShowWith(std::move(onReward)); }
};

// Picks the wrapper by whether Base::Show accepts a RewardCallback: RewardedAd gets
// ScriptedRewardedShow, while InterstitialAd, whose Show takes nothing, gets ScriptedPlainShow.
template <class Base>
using ScriptedAdOf = std::conditional_t<std::is_invocable_v<decltype(&Base::Show), Base&, RewardCallback>,
                                        ScriptedRewardedShow<Base>, ScriptedPlainShow<Base>>;

// Does not change onScreen, which Show has already set.
bool ScriptedAd::RaiseOpened() { return RaiseOn(ad, Alive(), &FullScreenAd::OnAdFullScreenContentOpened); }
bool ScriptedAd::RaiseClosed() {
  if (!Alive()) return false;
  // Cleared before the handler runs, so a handler that shows the ad again leaves onScreen true.
  onScreen = false;
  return RaiseOn(ad, true, &FullScreenAd::OnAdFullScreenContentClosed);
}
bool ScriptedAd::RaiseFailedToShow(const AdError& error) {
  if (!Alive()) return false;
  onScreen = false;
  return RaiseOn(ad, true, &FullScreenAd::OnAdFullScreenContentFailed, error);
}
bool ScriptedAd::RaiseReward(const Reward& reward) {
  // onScreen is not checked and the callback is kept, so a reward can be raised after RaiseClosed
  // and more than once for one show.
  if (!Alive() || !onReward) return false;
  RewardCallback call = onReward;  // the handler may destroy the ad
  call(reward);
  return true;
}

// ---- Loads

struct ScriptableAdsSdk::PendingLoad {
  // Hands a fresh ad (with its record) or an error to the game's callback.
  std::function<void(std::shared_ptr<ScriptedAd> record, std::optional<AdError> error)> complete;
};

namespace {

// Hides the ad type behind one signature, so loads of all four formats fit in the same pending
// list. With an empty game callback no ad object is made, and the record from Fill is then not
// Alive.
template <class Base>
std::function<void(std::shared_ptr<ScriptedAd>, std::optional<AdError>)> Completer(
    LoadCallback<Base> callback) {
  return [callback = std::move(callback)](std::shared_ptr<ScriptedAd> record, std::optional<AdError> error) {
    if (!callback) return;
    if (error) {
      callback(nullptr, std::move(error));
      return;
    }
    callback(std::make_unique<ScriptedAdOf<Base>>(std::move(record)), std::nullopt);
  };
}

}  // namespace

ScriptableAdsSdk::ScriptableAdsSdk()
    : testIds{"scripted-test-banner", "scripted-test-interstitial", "scripted-test-rewarded",
              "scripted-test-rewarded-interstitial", "scripted-test-app-open"} {}

// Defined here because destroying the unique_ptrs in pending needs the full PendingLoad, which the
// header only declares.
ScriptableAdsSdk::~ScriptableAdsSdk() = default;

const std::vector<ScriptedLoad>& ScriptableAdsSdk::Loads() const { return loads; }

std::size_t ScriptableAdsSdk::PendingLoads(const std::string& adUnitId) const {
  std::size_t count = 0;
  for (const ScriptedLoad& load : loads) count += (!load.completed && load.adUnitId == adUnitId) ? 1 : 0;
  return count;
}

std::shared_ptr<ScriptedBanner> ScriptableAdsSdk::LastBanner(const std::string& adUnitId) const {
  // Searched from the newest: with banners for units a, b, a, asking for a returns the third.
  for (auto it = banners.rbegin(); it != banners.rend(); ++it) {
    if ((*it)->adUnitId == adUnitId) return *it;
  }
  return nullptr;
}

std::shared_ptr<ScriptedAd> ScriptableAdsSdk::LastAd(const std::string& adUnitId) const {
  for (auto it = ads.rbegin(); it != ads.rend(); ++it) {
    if ((*it)->adUnitId == adUnitId) return *it;
  }
  return nullptr;
}

void ScriptableAdsSdk::CompleteInitialize(bool withStatus) {
  // The queue is emptied before any callback runs, so an Initialize made from inside one waits for
  // the next CompleteInitialize instead of changing the list being walked.
  auto callbacks = std::exchange(initializeCallbacks, {});
  // Lives only for this call, so a callback must not keep the pointer.
  const InitializationStatus status;
  for (auto& callback : callbacks) {
    if (callback) callback(withStatus ? &status : nullptr);
  }
}

// Entries are marked and never removed, which keeps the indexes of loads and pending paired. With
// loads u1 (completed), u2, u1, asking for u1 marks index 2 and returns pending[2].
ScriptableAdsSdk::PendingLoad* ScriptableAdsSdk::OldestPending(const std::string& adUnitId) {
  for (std::size_t i = 0; i < loads.size(); ++i) {
    if (!loads[i].completed && loads[i].adUnitId == adUnitId) {
      loads[i].completed = true;
      return pending[i].get();
    }
  }
  return nullptr;
}

std::shared_ptr<ScriptedAd> ScriptableAdsSdk::Fill(const std::string& adUnitId) {
  for (std::size_t i = 0; i < loads.size(); ++i) {
    if (loads[i].completed || loads[i].adUnitId != adUnitId) continue;
    // Marked before the callback runs, so a Fill made from inside it moves on to the next load of
    // the unit.
    loads[i].completed = true;
    auto record = std::make_shared<ScriptedAd>();
    record->format = loads[i].format;
    record->adUnitId = adUnitId;
    // Listed before the callback runs, so LastAd already finds this record from inside it.
    ads.push_back(record);
    // The callback may start new loads: keep the completer out of the vectors while it runs.
    auto complete = std::move(pending[i]->complete);
    complete(record, std::nullopt);
    return record;
  }
  return nullptr;
}

bool ScriptableAdsSdk::FailLoad(const std::string& adUnitId, const AdError& error) {
  PendingLoad* load = OldestPending(adUnitId);
  if (!load) return false;
  // Moved out first, as in Fill, so the callback may add loads. A failed load makes no record, and
  // Ads stays unchanged.
  auto complete = std::move(load->complete);
  complete(nullptr, error);
  return true;
}

void ScriptableAdsSdk::Initialize(std::function<void(const InitializationStatus*)> onComplete) {
  ++initializeCalls;
  // An empty callback is queued too and skipped when the queue is run.
  initializeCallbacks.push_back(std::move(onComplete));
}

std::unique_ptr<BannerView> ScriptableAdsSdk::CreateBannerView(const std::string& adUnitId, AdSize size,
                                                               AdPosition position) {
  auto record = std::make_shared<ScriptedBanner>();
  record->adUnitId = adUnitId;
  record->size = size;
  record->position = position;
  banners.push_back(record);
  return std::make_unique<ScriptedBannerView>(record);
}

// The one place where both vectors grow; adding to just one would pair later loads with the wrong
// completer.
void ScriptableAdsSdk::AddLoad(ScriptedLoad load, std::unique_ptr<PendingLoad> completer) {
  loads.push_back(std::move(load));
  pending.push_back(std::move(completer));
}

// The request is not recorded; the entry keeps the format and unit id, and its orientation stays
// empty.
void ScriptableAdsSdk::LoadInterstitialAd(const std::string& adUnitId, const AdRequest&,
                                          LoadCallback<InterstitialAd> callback) {
  AddLoad({AdFormat::Interstitial, adUnitId, std::nullopt},
          std::make_unique<PendingLoad>(PendingLoad{Completer(std::move(callback))}));
}

void ScriptableAdsSdk::LoadRewardedAd(const std::string& adUnitId, const AdRequest&,
                                      LoadCallback<RewardedAd> callback) {
  AddLoad({AdFormat::Rewarded, adUnitId, std::nullopt},
          std::make_unique<PendingLoad>(PendingLoad{Completer(std::move(callback))}));
}

void ScriptableAdsSdk::LoadRewardedInterstitialAd(const std::string& adUnitId, const AdRequest&,
                                                  LoadCallback<RewardedInterstitialAd> callback) {
  AddLoad({AdFormat::RewardedInterstitial, adUnitId, std::nullopt},
          std::make_unique<PendingLoad>(PendingLoad{Completer(std::move(callback))}));
}

void ScriptableAdsSdk::LoadAppOpenAd(const std::string& adUnitId, ScreenOrientation orientation,
                                     const AdRequest&, LoadCallback<AppOpenAd> callback) {
  // The requested orientation is kept here, so a test can check it through Loads.
  AddLoad({AdFormat::AppOpen, adUnitId, orientation},
          std::make_unique<PendingLoad>(PendingLoad{Completer(std::move(callback))}));
}

}  // namespace engine::sdk
