// scenes/effect_motion: makes a shown effect (a burst, a popup) swell, rise and spin for its short
// life instead of hanging still.
//
// Each time its object becomes active the effect starts again from `startScale` times the scale it
// had when first enabled, grows to `endScale` times it over `growSeconds`, and meanwhile rises
// `rise` units per second and turns `spin` degrees per second about the world up. All on scaled
// game time, so it freezes with the game. Hiding the effect is someone else's job (AutoFalse).
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace scenes {

class EffectMotion : public engine::Behaviour {
 public:
  float startScale = 0.4f;
  float endScale = 1.2f;
  float growSeconds = 0.5f;
  float rise = 1.5f;
  float spin = 90;

  void OnEnable() override;
  void Update() override;

 private:
  bool measured = false;
  glm::vec3 baseScale{1};
  float age = 0;  // seconds since it was last shown
};

}  // namespace scenes
