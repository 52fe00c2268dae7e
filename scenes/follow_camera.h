// scenes/follow_camera: a third-person camera that follows the player animal (the active object
// tagged "Animal") from behind and above.
//
// The camera hangs on a boom from a pivot at the animal's feet: `distance` behind along the boom's
// yaw and `height` above, looking at a point `lookAhead` in front along the same yaw and
// `lookHeight` above the feet (AimFor gives that resting place for the animal's own heading).
// - The pivot eases toward the animal's feet: a fraction 1 - exp(-smoothing * dt) of the remaining
//   way each frame, on the scaled frame time, so the same at any frame rate and still while paused.
// - The boom's yaw takes up `yawFollowThrough` of the animal's own turning at once and follows the
//   rest of its heading on a critically damped spring of angular frequency `yawStiffness`: a steady
//   turn is followed with a small lag that closes without overshoot when the turn stops, and a
//   heading that jumps is eased into; never a swing along a chord that would fill the view with
//   the animal's flank.
// - Lean into speed: the faster the animal goes (up to `leanSpeed` units per second, eased over
//   about `1 / leanRate` seconds), the farther the boom (`leanDistance` of `distance` more), the
//   farther ahead the look, and the wider the view (`leanFov` degrees on the SceneCamera's own).
// - Shake (Shake, a strength 0..1 that adds up to 1) jolts the camera for `shakeSeconds`, fading,
//   at most `shakeAmplitude` units; visual only.
// - Reduced motion (`reducedMotion`): no shake, no lean (the boom, the look ahead and the view keep
//   their rest), and a gentler turn: the boom takes up `gentleFollowThrough` of the animal's turning
//   at once and its spring is `gentleYawStiffness`, so it swings round later and more softly.
//   Nothing bobs in either mode: the pivot follows the animal's feet (its object), never its body's
//   stride.
// On the first frame that finds the animal, and after losing it, the camera jumps to its place.
// Without an animal it stays where it is.
//
// Obstacles (box colliders, say the buildings) never come between the animal and the camera: when
// the line from the animal's head height to the camera enters one, the boom shortens over the
// ground at once, keeping its height (so it looks down more steeply rather than sinking behind the
// animal), until the line is clear; when no such place is clear it moves in along the line to
// just before the obstacle. It lengthens again, easing, once the way is clear. A box the animal
// itself stands in is ignored, and so are obstacles that are gone or disabled.
//
// Lifetimes: the settings are per scene; the spring, pivot, lean and shake state live with the
// component.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/physics/physics.h"

namespace engine {
class SceneCamera;
}

namespace scenes {

class FollowCamera : public engine::Behaviour {
 public:
  float distance = 14;
  float height = 8;
  float lookAhead = 6;
  float lookHeight = 3;
  float smoothing = 6;             // per second; higher keeps the pivot closer to the feet
  float yawStiffness = 9;          // radians per second; higher follows turns more tightly
  float yawFollowThrough = 0.85f;  // share of the animal's turning rate the boom takes up at once
  float leanSpeed = 14;            // units per second at which the lean is full
  float leanRate = 3;              // per second
  float leanDistance = 0.12f;      // share of `distance` added at full lean
  float leanLookAhead = 0.5f;      // share of `lookAhead` added at full lean
  float leanFov = 6;               // degrees added to the view at full lean
  float shakeAmplitude = 0.6f;     // units at strength 1
  float shakeSeconds = 0.45f;
  bool reducedMotion = false;
  float gentleYawStiffness = 6;      // reduced motion's yawStiffness
  float gentleFollowThrough = 0.7f;  // reduced motion's yawFollowThrough
  std::vector<engine::Ref<engine::BoxCollider>> obstacles;
  float obstacleMargin = 1;  // units kept between the camera and an obstacle

  // Where the camera rests and what it looks at for an animal standing still at this place and
  // heading.
  struct Aim {
    glm::vec3 position{0};
    glm::vec3 target{0};
  };
  Aim AimFor(const engine::Object& animal) const;
  // `camera` moved in toward the animal (eye: a point above its feet) until the line from `eye`
  // is clear of the obstacles, as described above.
  glm::vec3 Unblocked(glm::vec3 eye, glm::vec3 camera) const;
  // A jolt of `strength` (a bus 0.3, a house 1); ignored with reducedMotion.
  void Shake(float strength);
  float ShakeLeft() const { return shake; }
  // The boom's yaw in degrees (0 looks along +Z, 90 along +X) and how far the lean has gone (0..1).
  float YawDegrees() const;
  float Lean() const { return lean; }

  void Update() override;

 private:
  void Jump(const engine::Object& animal);
  void Follow(const engine::Object& animal, float dt);
  void Place(const engine::Object& animal, float dt);
  void FaceTarget(glm::vec3 target);
  // The first place (0..1) along eye -> camera where an obstacle starts; 1 when the line is clear.
  float FirstObstacle(glm::vec3 eye, glm::vec3 camera) const;
  // The longest share of the boom (in tenths) whose end over the ground is clear; 0 when none is.
  float ClearBoom(glm::vec3 eye, glm::vec3 camera) const;
  glm::vec3 ShakeOffset() const;

  engine::TagId animalTag = -1;
  bool following = false;  // the previous frame found the animal
  glm::vec3 pivot{0};      // eased feet
  float yaw = 0;           // radians, the boom's heading
  float yawVelocity = 0;   // radians per second
  float lastHeading = 0;   // the animal's heading the previous frame
  glm::vec3 lastFeet{0};
  float lean = 0;
  float boom = 1;  // share of the boom in use: below 1 while an obstacle keeps the camera in
  float shake = 0;
  float shakeClock = 0;
  float baseFov = -1;  // the SceneCamera's own view, read once
};

}  // namespace scenes
