/*
 * Drives an effect's scale, height and heading from the time since it was enabled: OnEnable resets
 * the age and scale, and Update advances all three.
 */
#include "scenes/effect_motion.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/world.h"

namespace scenes {

void EffectMotion::OnEnable() {
  engine::Object& self = GetObject();
  // Measured once, because on later enables the object still has the scale Update left, and
  // measuring that would compound the growth.
  if (!measured) {
    measured = true;
    baseScale = self.LocalScale();
  }
  age = 0;
  self.SetLocalScale(baseScale * startScale);
}

void EffectMotion::Update() {
  const float dt = GetWorld().GetTime().scaledDeltaTime;
  if (dt <= 0) return;
  age += dt;
  engine::Object& self = GetObject();
  // The floor avoids dividing by zero. At age 0.25 with the default settings grown is 0.5, giving
  // 0.4 + 0.8 * 0.5 = 0.8 times the base scale.
  const float grown = std::min(age / std::max(growSeconds, 1e-3f), 1.0f);
  self.SetLocalScale(baseScale * (startScale + (endScale - startScale) * grown));
  self.SetPosition(self.Position() + glm::vec3(0, rise * dt, 0));
  self.SetRotation(glm::angleAxis(glm::radians(spin * dt), glm::vec3(0, 1, 0)) * self.Rotation());
}

}  // namespace scenes
