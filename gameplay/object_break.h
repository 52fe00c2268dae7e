// gameplay/object_break: props that break at the first solid contact with the player animal
// (an object tagged "Animal") and disappear at the end of that frame.
//
// ObjectBreak pays 1 into GameController::PropsScore, detaches (world place kept) and shows
// rewardparticle, plays Clip on the level controller's audio source (the sound outlives the prop)
// and counts down the target of myID (7 building, 6 bus, others nothing; never below 0).
// ObjectBreak2 pays 2, leaves a copy of the level controller's wreck template (rootobj) at its
// position, with the template's rotation, stores it in the controller's `duplicate` (the newest copy;
// earlier ones stay), and plays Clip the same way.
// Contacts of other tags are ignored, and so is any contact after the prop's removal was requested
// (one break per prop even when two of the animal's colliders touch it in one step). Without a
// running level controller the prop still pays and disappears; sound, counting and wreck are skipped.
//
// Lifetimes: fields per scene; ObjectBreak::Instance is the ObjectBreak that started last (never
// cleared).
#pragma once

#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

class ObjectBreak : public engine::Behaviour {
 public:
  static inline engine::Ref<ObjectBreak> Instance;

  // ---- Fields set in the scene, in declaration order
  engine::Ref<engine::Object> rewardparticle;  // effect shown at the break; detached first
  engine::AudioClip Clip;
  int myID = 0;  // target code: 6 bus, 7 building

  static constexpr int kPoints = 1;

  void Start() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
};

class ObjectBreak2 : public engine::Behaviour {
 public:
  engine::AudioClip Clip;

  static constexpr int kPoints = 2;

  void OnCollisionEnter(const engine::Collision& collision) override;
};
