/*
 * Switches a captor between its patrol and a run at the player animal. Update first checks that
 * the animal is still in play, then starts, ends or continues a chase. StartChase and EndChase
 * hand the movement over by disabling and enabling the WaypoinController, so the walker does not
 * pull against the chase.
 */
#include "scenes/captor_sight.h"

#include <glm/geometric.hpp>

#include "engine/anim/anim.h"
#include "engine/core/world.h"
#include "gameplay/animal_attck_main.h"
#include "gameplay/animal_controller.h"
#include "gameplay/waypoin_controller.h"
#include "scenes/models/models.h"

namespace scenes {

// The catch is read from the "idle" flag of the animator that this object's own AnimalAttck_Main
// refers to; a missing component or animator counts as no catch.
bool CaptorSight::CaughtByMe() const {
  const auto* captor = GetObject().GetComponent<AnimalAttck_Main>();
  const engine::Animator* anim = captor ? captor->anim.Get() : nullptr;
  return anim && anim->GetBool("idle");
}

void CaptorSight::StartChase() {
  auto* walker = GetObject().GetComponent<WaypoinController>();
  if (!walker) return;
  chasing = true;
  home = GetObject().Position();
  chaseStart = GetWorld().GetTime().gameTime;
  walker->SetEnabled(false);
}

void CaptorSight::EndChase(bool rest) {
  chasing = false;
  if (rest) restUntil = GetWorld().GetTime().gameTime + restSeconds;
  if (CaughtByMe()) return;
  if (auto* walker = GetObject().GetComponent<WaypoinController>()) walker->SetEnabled(true);
}

void CaptorSight::Update() {
  if (done || sight <= 0) return;
  engine::World& world = GetWorld();
  if (animalTag < 0) animalTag = world.InternTag(models::kPlayerTag);
  const engine::Object* animal = world.FindWithTag(animalTag);
  if (!animal) return;
  const auto* movement = animal->GetComponentInParent<AnimalController>();
  if (!movement || !movement->Enabled()) {
    // The level is over for the animal: whoever caught it holds it, the rest go back to patrol.
    done = true;
    if (chasing) EndChase(false);
    return;
  }
  engine::Object& self = GetObject();
  const glm::vec3 place = self.Position();
  glm::vec3 to = animal->Position() - place;
  to.y = 0;
  const float distance = glm::length(to);
  if (!chasing) {
    if (distance < sight && world.GetTime().gameTime >= restUntil) StartChase();
    // StartChase leaves `chasing` false when there is no walker to take over from.
    if (!chasing) return;
  }
  glm::vec3 fromHome = place - home;
  fromHome.y = 0;
  const bool tired = world.GetTime().gameTime - chaseStart > chaseSeconds;
  // Giving up farther out than the start keeps the chase from flickering at the border: sight 10
  // starts it below 10 and drops it beyond 15.
  if (distance > 1.5f * sight || glm::length(fromHome) > leash || tired) return EndChase(true);
  if (distance < 1e-3f) return;
  self.LookAt(place + to);
  const float step = chaseSpeed * world.GetTime().scaledDeltaTime;
  // Capped at the distance, so a long frame cannot carry the captor past the animal.
  if (step != 0) self.Translate({0, 0, std::min(step, distance)});
}

}  // namespace scenes
