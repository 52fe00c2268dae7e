// scenes/captor_sight: a captor's eyes. A ranger that sees the player animal within `sight` units
// leaves its patrol and runs at it; it gives up once the animal is half as far again as its sight,
// it has run `leash` units from where the chase began or it has run for `chaseSeconds`, then rests
// `restSeconds` (walking its patrol again) before it looks again. How far it sees and how fast it runs is
// what a level sets against the player, beside how many captors there are.
//
// Contract
// - Chasing, the ranger's WaypoinController is disabled and this behaviour moves the ranger
//   directly (facing the animal, chaseSpeed * scaled dt along its forward); giving up enables the
//   walker again, which heads back to the waypoint it was walking to.
// - Once the animal is caught (its AnimalController disabled), every captor stops looking for the
//   rest of the level; a chaser that did not make the catch walks its patrol again, the one that
//   did keeps its walker off, as the catch left it.
// - sight 0 (the default) is a blind captor: it only patrols. Nothing happens without an animal,
//   a walker or an AnimalAttck_Main on the same object.
// - Chasing() says whether it is running at the animal now, for warnings and sounds.
//
// Lifetimes: fields per scene; the chase state lasts while the ranger does.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace scenes {

class CaptorSight : public engine::Behaviour {
 public:
  float sight = 0;         // distance units
  float chaseSpeed = 0;    // distance units per second
  float leash = 24;        // distance units from where the chase began
  float chaseSeconds = 8;  // game seconds of one chase at most
  float restSeconds = 3;   // game seconds between giving up and looking again

  bool Chasing() const { return chasing; }
  void Update() override;

 private:
  void StartChase();
  void EndChase(bool rest);
  bool CaughtByMe() const;

  engine::TagId animalTag = -1;
  bool chasing = false;
  bool done = false;
  glm::vec3 home{0};
  double chaseStart = 0;
  double restUntil = 0;
};

}  // namespace scenes
