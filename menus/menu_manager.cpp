/*
 * Moves the main menu between its panels and fills the ad slots in the background. A panel change
 * is a constant table entry: Begin applies its first half at once, and Finish applies the second
 * half after the loading wait. Start logs the menu event and launches DelayAds, which runs on its
 * own beside any panel change.
 */
#include "menus/menu_manager.h"

#include <array>
#include <functional>

#include "ads/ads_manager.h"
#include "engine/core/world.h"
#include "menus/detail/app_services.h"
#include "menus/detail/scene_refs.h"
#include "state/analytics_events.h"
#include "state/progress.h"
#include "state/store.h"

namespace {

using M = MenuManager;
using menus::detail::SetActive;

// Members are in the order hideNow, showNow, showAfter, hideAfter. Here MainMenu gives way to
// loading1 at once, and after the wait AnimalSelection appears and loading1 goes.
constexpr M::Transition kPlay{&M::MainMenu, &M::loading1, &M::AnimalSelection, &M::loading1};
constexpr M::Transition kAnimalBack{&M::AnimalSelection, &M::loading1, &M::MainMenu, &M::loading1};
// Shows nothing after the wait: what lies beneath is whatever the same button opened.
constexpr M::Transition kSelect{&M::AnimalPack, &M::loading1, nullptr, &M::loading1};
constexpr M::Transition kExit{&M::MainMenu, &M::loading, &M::ExitPanel, &M::loading};

// DelayAds: one slot per step, in this order; a slot already loaded is left alone.
struct AdStep {
  // Plain function pointers, which the captureless lambdas below convert to, so the table can be
  // constexpr.
  bool (*ready)(AdsManager&);
  void (*request)(AdsManager&);
};
constexpr std::array<AdStep, 5> kAdSteps = {{
    {[](AdsManager& a) { return a.isNonVideoInterstitialAdLoaded(); },
     [](AdsManager& a) { a.RequestNonVideoInterstitialAd(); }},
    {[](AdsManager& a) { return a.isNonVideoInterstitialAdLoaded2(); },
     [](AdsManager& a) { a.RequestNonVideoInterstitialAd2(); }},
    {[](AdsManager& a) { return a.isRewardedInterstitialAdLoaded(); },
     [](AdsManager& a) { a.RequestRewardedInterstitialAd(); }},
    {[](AdsManager& a) { return a.isRewardedAdLoaded(); }, [](AdsManager& a) { a.RequestRewardedAd(); }},
    {[](AdsManager& a) { return a.isVideoInterstitialAdLoaded(); },
     [](AdsManager& a) { a.RequestVideoInterstitialAd(); }},
}};

}  // namespace

// ---- Set-up

void MenuManager::Awake() {
  // Any value but 0 leaves both objects as the scene set them.
  if (state::Prefs(*this).GetInt(state::keys::kTutorial) != 0) return;
  SetActive(Adevertisement, false);
  SetActive(Tutorial, true);
}

void MenuManager::Start() {
  WithAds([](AdsManager& ads) { ads.LogEvent(std::string(state::events::kMainMenu)); });
  StartRoutine(DelayAds());
}

engine::Routine MenuManager::DelayAds() {
  for (const AdStep& step : kAdSteps) {
    // The wait comes before each step, the first included, so the slots get their turns at 2, 4,
    // 6, 8 and 10 seconds. Readiness is checked at the slot's turn, not when the routine starts.
    co_await engine::Wait(kAdStepSeconds);
    WithAds([&step](AdsManager& ads) {
      if (!step.ready(ads)) step.request(ads);
    });
  }
}

// ---- Panels

void MenuManager::Begin(const Transition& transition) {
  // These two member pointers are used untested, as is hideAfter in Finish, so a table must fill
  // them; only showAfter may be null. The handles they lead to may still be empty.
  SetActive(this->*transition.hideNow, false);
  SetActive(this->*transition.showNow, true);
}

// The routine keeps a reference across the wait, so the transition must outlive it; the namespace
// constants do, a local one in a button handler would not.
engine::Routine MenuManager::Finish(const Transition& transition) {
  co_await engine::Wait(menus::detail::kLoadingSeconds);
  if (transition.showAfter) SetActive(this->*transition.showAfter, true);
  SetActive(this->*transition.hideAfter, false);
}

engine::Routine MenuManager::DelayPlayButt() { return Finish(kPlay); }
engine::Routine MenuManager::DelayAnimaBackButt() { return Finish(kAnimalBack); }
engine::Routine MenuManager::DelaySelectbutt() { return Finish(kSelect); }
engine::Routine MenuManager::DelayExitButt() { return Finish(kExit); }

void MenuManager::PlayButt_() {
  Begin(kPlay);
  StartRoutine(DelayPlayButt());
}

void MenuManager::AnimalbackButt_() {
  Begin(kAnimalBack);
  StartRoutine(DelayAnimaBackButt());
}

void MenuManager::SelectButt() {
  Begin(kSelect);
  StartRoutine(DelaySelectbutt());
}

void MenuManager::ExitButt_() {
  Begin(kExit);
  StartRoutine(DelayExitButt());
}

// Opens the pack without a loading screen; SelectButt later hides it through kSelect, while
// BackButt just closes it.
void MenuManager::AnimalButt_() { SetActive(AnimalPack, true); }
void MenuManager::BackButt() { SetActive(AnimalPack, false); }

// ---- Application, ads and analytics

void MenuManager::Quit() { menus::detail::QuitApplication(GetWorld()); }
void MenuManager::Refrence(const std::string& Link) { menus::detail::OpenPage(GetWorld(), Link); }
void MenuManager::Analytics_Logevent(const std::string& /*id*/) {}
void MenuManager::WatchVideoCall() {
  WithAds([](AdsManager& ads) { ads.ShowRewardedAd(); });
}
void MenuManager::ShowInterSt_Ad() {
  WithAds([](AdsManager& ads) { ads.ShowNonVideoInterstitialAd(); });
}
