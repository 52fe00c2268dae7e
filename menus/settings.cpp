/*
 * Restores the sound and quality choices on the scene's objects when the panel starts, and records
 * a new one when an operation runs. The stored preferences are the shared state: Start reads them,
 * while the operations write them. Both paths end in ShowSound or ShowQuality, so a restored
 * choice and a fresh one look the same.
 */
#include "menus/settings.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/quality/quality.h"
#include "menus/detail/scene_refs.h"
#include "state/progress.h"
#include "state/store.h"

namespace {

constexpr int kSoundOn = 0;
constexpr int kSoundOff = 1;

}  // namespace

void Settings::Start() {
  const engine::prefs::PreferenceStore& prefs = state::Prefs(*this);
  const int sound = prefs.GetInt(state::keys::kSound);
  if (sound != kSoundOn && sound != kSoundOff)
    engine::log::Warning("MENUS", "stored \"", state::keys::kSound, "\" = ", sound,
                         " is no choice; sound shown on");
  ShowSound(sound != kSoundOff);
  const int quality = prefs.GetInt(state::keys::kQuality);
  if (quality >= 1 && quality <= static_cast<int>(kIndicators.size())) {
    ShowQuality(quality);
  } else if (quality != 0) {  // 0: never chosen
    engine::log::Warning("MENUS", "stored \"", state::keys::kQuality, "\" = ", quality,
                         " is no choice; the indicators stay as the scene has them");
  }
}

void Settings::Sound_On() {
  const auto action = state::Action(*this);
  state::Prefs(*this).SetInt(state::keys::kSound, kSoundOn);
  ShowSound(true);
}

void Settings::Sound_Off() {
  const auto action = state::Action(*this);
  state::Prefs(*this).SetInt(state::keys::kSound, kSoundOff);
  ShowSound(false);
}

void Settings::Quality_Low() { ChooseQuality(1); }
void Settings::Quality_Medium() { ChooseQuality(2); }
void Settings::Quality_High() { ChooseQuality(3); }

void Settings::ShowSound(bool on) {
  menus::detail::SetActive(S_On, on);
  menus::detail::SetActive(S_Off, !on);
  menus::detail::SetActive(SoundManager, on);
}

void Settings::ShowQuality(int stored) {
  for (std::size_t i = 0; i < kIndicators.size(); ++i) {
    // Index i stands for stored value i + 1: with stored 2, only i = 1 (Medium) is switched on,
    // and the others are switched off in the same pass.
    menus::detail::SetActive(this->*kIndicators[i], static_cast<int>(i) + 1 == stored);
  }
}

void Settings::ChooseQuality(int stored) {
  const auto action = state::Action(*this);
  state::Prefs(*this).SetInt(state::keys::kQuality, stored);
  // Without the service the choice still counts: it is already stored, and ShowQuality below marks
  // it.
  if (engine::QualitySettings* quality = GetWorld().GetServices().quality) {
    quality->SetLevel(stored - 1, true);
  } else {
    engine::log::Warning("MENUS", "no quality settings service; the choice is stored but not applied");
  }
  ShowQuality(stored);
}
