// menus/settings: the settings panel: sound on or off, and one of three graphics quality presets.
//
// Contract
// - "sound": 0 on, 1 off. "quality": 1 Low, 2 Medium, 3 High, one more than the engine's quality
//   level index (engine::QualitySettings, a world service; levels 0, 1, 2 lowest first).
// - Start shows the stored choices: sound on for any value but 1; the one stored preset's
//   indicator for 1 to 3, and for any other value the indicators as the scene has them. Start
//   never changes the engine's quality level.
// - Each operation stores its key first, then changes the objects; a quality choice applies its
//   level at once with expensive changes allowed.
#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

class Settings final : public engine::Behaviour {
 public:
  using ObjectRef = engine::Ref<engine::Object>;

  ObjectRef SoundManager;
  ObjectRef S_On;
  ObjectRef S_Off;
  ObjectRef Low;
  ObjectRef Medium;
  ObjectRef High;

  void Sound_On();
  void Sound_Off();
  void Quality_Low();
  void Quality_Medium();
  void Quality_High();

 protected:
  void Start() override;

 private:
  // The three presets in stored-value order (1, 2, 3): their indicators.
  static constexpr std::array<ObjectRef Settings::*, 3> kIndicators = {&Settings::Low, &Settings::Medium,
                                                                       &Settings::High};
  void ShowSound(bool on);
  void ShowQuality(int stored);  // 1..3
  void ChooseQuality(int stored);
};
