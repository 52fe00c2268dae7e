// scenes/feel/hud_pulse: the heads-up display answers what happens: the energy bar swells and
// glows for a moment when eating refills it, a target counter swells and flashes white each time it
// drops, and a counter at 0 (done, or not asked for) greys out with its caption and icon.
//
// It only reads the level controller (its counters and energy) and changes the look of the labels
// and the bar (size, colour), never their text or fill. With the engine settings' reduced motion
// (read at Start) nothing swells or flashes: the counters only grey at 0. Lifetimes: fields per
// scene.
#pragma once

#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"
#include "gameplay/level_targets.h"

class GameController;

namespace scenes::feel {

class HudPulse : public engine::Behaviour {
 public:
  static constexpr float kPulseSeconds = 0.45f;

  engine::Ref<GameController> controller;
  engine::Ref<engine::FillImage> energy;
  engine::Ref<engine::UiRect> energyFrame;
  // Every label showing a target's count (the controller's and its copies), their captions and
  // the kind's icons beside them (greyed with the captions).
  struct Counter {
    std::vector<engine::Ref<engine::TextLabel>> values;
    std::vector<engine::Ref<engine::TextLabel>> captions;
    std::vector<engine::Ref<engine::UiShape>> icons;
  };
  std::array<Counter, gameplay::kTargetCount> counters;

  void Start() override;
  void Update() override;

 private:
  struct Look {
    float size = 0;
    engine::UiColor colour{1};
  };
  void ShowCounter(std::size_t target, int count, float dt);
  void ShowEnergy(float dt);

  std::array<int, gameplay::kTargetCount> last{};
  std::array<float, gameplay::kTargetCount> pulse{};  // seconds left of each counter's pulse
  std::array<std::vector<Look>, gameplay::kTargetCount> valueLooks, captionLooks;  // as built
  std::array<std::vector<engine::UiColor>, gameplay::kTargetCount> iconColours;    // as built
  float energyPulse = 0;
  float lastHealth = -1;
  engine::UiColor energyColour{1};
  glm::vec2 frameSize{0};
  bool started = false;
  bool reducedMotion = false;
};

}  // namespace scenes::feel
