// scenes/follow_camera: a third-person camera that follows the player animal (the active object
// tagged "Animal") from behind and above.
//
// Each frame it eases toward a point `distance` behind the animal (along the animal's forward
// direction flattened onto the ground) and `height` above its feet, and turns to look at a point
// `lookAhead` in front of the animal and `lookHeight` above its feet. The easing is exponential
// on the scaled frame time (a fraction 1 - exp(-smoothing * dt) of the remaining way each frame),
// so it is the same at any frame rate and the camera holds still while the game is paused. On the
// first frame that finds the animal, and after losing it, the camera jumps to its place instead.
// Without an animal it stays where it is.
//
// Obstacles (box colliders, say the buildings) never come between the animal and the camera: when
// the line from the animal's head height to the camera enters one, the camera moves in over the
// ground at once, keeping its height (so it looks down more steeply rather than sinking behind the
// animal), until the line is clear; when no such place is clear it moves in along the line to
// just before the obstacle. It eases out again once the way is clear. A box the animal itself
// stands in is ignored, and so are obstacles that are gone or disabled.
//
// Lifetimes: the settings are per scene; the eased state lives with the component.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/physics/physics.h"

namespace scenes {

class FollowCamera : public engine::Behaviour {
 public:
  float distance = 14;
  float height = 8;
  float lookAhead = 6;
  float lookHeight = 3;
  float smoothing = 4;  // per second; higher follows more tightly
  std::vector<engine::Ref<engine::BoxCollider>> obstacles;
  float obstacleMargin = 1;  // units kept between the camera and an obstacle

  // Where the camera wants to be and what it looks at for an animal at this place and heading.
  struct Aim {
    glm::vec3 position{0};
    glm::vec3 target{0};
  };
  Aim AimFor(const engine::Object& animal) const;
  // `camera` moved in toward the animal (eye: a point above its feet) until the line from `eye`
  // is clear of the obstacles, as described above.
  glm::vec3 Unblocked(glm::vec3 eye, glm::vec3 camera) const;

  void Update() override;

 private:
  void FaceTarget();
  // The first place (0..1) along eye -> camera where an obstacle starts; 1 when the line is clear.
  float FirstObstacle(glm::vec3 eye, glm::vec3 camera) const;

  engine::TagId animalTag = -1;
  bool following = false;  // the previous frame found the animal
  glm::vec3 target{0};     // eased look-at point
};

}  // namespace scenes
