// GameController: the operations the level scene's buttons are bound to.
#include <optional>

#include "ads/ads_manager.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/prefs/prefs.h"
#include "gameplay/game_controller.h"
#include "state/store.h"

namespace {

using C = GameController;

}  // namespace

void C::Pausebutt() {
  SetActive(ResumePanel, true);
  GetWorld().SetTimeScale(0);
  // At most one interstitial, the non-video one first.
  WithAds([](AdsManager& ads) {
    if (ads.isNonVideoInterstitialAdLoaded()) {
      ads.ShowNonVideoInterstitialAd();
    } else if (ads.isVideoInterstitialAdLoaded()) {
      ads.ShowVideoInterstitialAd();
    }
  });
}

void C::Resumebutt() {
  SetActive(ResumePanel, false);
  GetWorld().SetTimeScale(1);
}

// Home and Reset restore the time scale first, so their wait also runs when pressed while paused.
void C::Home() {
  GetWorld().SetTimeScale(1);
  SetActive(Loading, true);
  StartRoutine(delayhome());
}

void C::Reset() {
  GetWorld().SetTimeScale(1);
  SetActive(Loading, true);
  StartRoutine(delayrestart());
}

engine::Routine C::delayhome() {
  co_await engine::Wait(3);
  GetWorld().LoadScene("MainMenu");
}

engine::Routine C::delayrestart() {
  co_await engine::Wait(3);
  GetWorld().ReloadActiveScene();
}

// Only the first selected kind counts here, even when the set-up prepared several.
void C::Instructiobutt() {
  const std::optional<state::AnimalKind> kind = state::FirstSelectedKind();
  if (!kind) return;
  const engine::prefs::PreferenceStore& prefs = state::Prefs(*this);
  const std::optional<state::Map> map = state::ChosenMap(prefs, *kind);
  if (!map) return;
  const std::optional<std::size_t> level =
      state::StoredIndex(prefs, state::LevelKey(*kind, *map), state::kLevelsPerMap);
  if (level) SetActive(At(this->*Slots(*kind, *map).panels, *level), true);
}

void C::Typerclip_() {
  if (engine::AudioSource* source = audi.Get()) source->PlayOneShot(Texttyperclip);
}

// The address is a setting of the button; the application opens http(s) pages only.
void C::Refrence(const std::string& address) {
  if (engine::Application* application = GetWorld().GetServices().application) {
    application->OpenWebPage(address);
  } else {
    engine::log::Warning("GAMEPLAY", "no application service; the page \"", address, "\" is not opened");
  }
}

void C::Analytics_Logevent(const std::string& eventName) {
  WithAds([&](AdsManager& ads) { ads.LogEvent(eventName); });
}
