// gameplay/animal_attack: a prey animal of the level: it walks or runs by its distance to the
// player animal, and is caught when the player's catching collider (tagged "Player") enters it.
//
// Per frame (until the prey is removed, also after the catch): measure the distance to the active
// object tagged "Animal"; within 20 units set "run" (not "walk") on the prey's own Animator and 3 as
// movementSpeed of the SHARED walker WaypoinController::Instance, else "walk" and 1. The walker that
// started last gets the pace, not one on the prey; with several prey the last to tick wins.
//
// The catch (OnTriggerEnter from a collider whose object is tagged "Player"), once per prey: the
// prey's sound, its own walker and Animator disabled, Score paid into Currentscore, "IsAttack" on
// GameController::Instance->anim, the kind code counted down (AnimalId_), Particle detached (world
// place kept) and shown with CounterEffect, the rigid body's position locked, the own capsule
// collider disabled, the prey carried (PickupObject_), energy refilled, CounterEffect hidden 2 s
// later (Delay) and the prey removed 3 s after the catch.
//
// Missing pieces are skipped, never fatal: no walker or Animator on the prey, no rigid body or
// capsule, no level controller, no "Animal" object (the tick does nothing that frame; warned once),
// no selected kind (the prey is not carried). A stored variant index outside the kind's pickup list
// is not used: the prey is not carried, exactly as with no selected kind (state::StoredIndex logs
// it once per key and value).
//
// Lifetimes: the fields are per scene; Currentscore is per level (every prey start zeroes it) and
// lives in state::CrossScene; Instance is the prey that started last (never cleared).
#pragma once

#include <vector>

#include "engine/anim/anim.h"
#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "state/progress.h"

class AnimalAttack : public engine::Behaviour {
 public:
  using ObjectRef = engine::Ref<engine::Object>;
  using ObjectList = std::vector<ObjectRef>;

  // ---- Statics
  static inline int& Currentscore = state::CrossScene::currentScore;  // per level, crosses scenes
  static inline engine::Ref<AnimalAttack> Instance;                   // the prey that started last

  // ---- Fields set in the scene, in declaration order
  ObjectList DinoPickupObj;  // carry point of each variant of the kind, by variant index
  ObjectList BearPickupObject;
  ObjectList GorillaPickupObject;
  ObjectList TigerPickupobject;
  engine::AudioClip clip;   // played once at the catch
  ObjectRef CounterEffect;  // popup shown for 2 s at the catch; stays on the prey
  ObjectRef Particle;       // effect shown where the catch happened; detached first
  int Score = 0;            // points paid into Currentscore
  int ID = 0;               // prey kind code: 2 male, 3 cow, 4 sheep, 5 rabbit; others count nothing

  static constexpr float kRunDistance = 20;  // at or within it the prey runs
  static constexpr float kRunPace = 3;       // shared walker speed while the prey runs
  static constexpr float kWalkPace = 1;
  static constexpr double kEffectSeconds = 2;
  static constexpr double kRemoveSeconds = 3;

  // Lowers the level controller's counter of ID by 1 while it is above 0.
  void AnimalId_();
  // Attaches the prey to the carry point of the first selected kind's stored variant.
  void PickupObject_();
  // Waits 2 s of game time, then hides CounterEffect.
  engine::Routine Delay();

  bool Caught() const { return caught; }

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Catch();
  void SetPace(bool near);

  engine::Ref<engine::AudioSource> audioSource;  // on the prey's own object, looked up at Start
  engine::Ref<engine::Animator> animator;        // the same
  engine::TagId animalTag = 0;
  bool caught = false;  // the catch is final: a second "Player" contact in the same step is ignored
  bool warnedNoAnimal = false;
};
