// gameplay/animal_attck_main: the captor, a hostile walker that ends the level as failed when the
// player animal walks into its trigger volume.
//
// The catch (OnTriggerEnter from a collider whose object is tagged "Animal"): the level
// controller's joystick is hidden; the Animator and then the AnimalController found on the caught
// object or its nearest ancestor are disabled; the captor's own Animator gets "idle" = true and
// the WaypoinController on the captor's object is disabled; the caught object is attached to
// PickupObj and copies its world position, then rotation (it hangs there and moves with the
// captor); the outcome code becomes 2; the controller's LevelFailed label is shown; and `delay`
// starts: 3 s of game time, the loading overlay, 3 s more, then "GameOver" loads.
// A second catch repeats all of it, with a new `delay` (the first to end changes the scene).
// Because the completion test writes 1 on every frame with all counters at 0, a capture during
// the completion wait still ends as a completed level.
//
// Missing pieces are skipped, never fatal: no level controller (nothing of it is touched), no
// Animator or AnimalController on the caught animal, no PickupObj (the animal stays where it is).
//
// Lifetimes: fields per scene; `anim` is looked up at Start; `delay` ends with the captor's object.
#pragma once

#include "engine/anim/anim.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

class AnimalAttck_Main : public engine::Behaviour {
 public:
  // ---- Fields, in declaration order
  engine::Ref<engine::Object> PickupObj;  // set in the scene: where the caught animal is held
  engine::Ref<engine::Animator> anim;     // set by the code at Start: the captor's own Animator

  static constexpr double kLoadingDelaySeconds = 3;  // capture to loading overlay
  static constexpr double kResultDelaySeconds = 3;   // loading overlay to "GameOver"

  engine::Routine delay();

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Capture(engine::Object& animal);
};
