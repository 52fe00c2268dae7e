// gameplay/breakhouse: a building that shakes while the player animal pushes against it and is
// knocked away once one push has lasted more than 0.2 s of game time.
//
// A solid contact beginning with an object tagged "Animal" pays 3 into GameController::PropsScore
// (every contact pays again) and sets "vibrate" on / "idle" off; its end resets the contact time
// and sets them back. While a contact lasts the scaled frame time adds up; every frame past 0.2 s
// runs the break step again: the sound, RewardParti detached (world place kept) and shown, the body
// made dynamic, the Animator disabled, an impulse of (0, 200, 0) in world axes, and a removal
// request 2 s later (the first request wins). At time scale 0 nothing advances.
//
// Lifetimes: the fields are per scene; the contact state (time, delaytime) is per contact.
// Missing Animator, body or audio source on the object are skipped.
#pragma once

#include "engine/anim/anim.h"
#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {
class Rigidbody;
}

class Breakhouse : public engine::Behaviour {
 public:
  // ---- Fields set in the scene
  engine::Ref<engine::Object> RewardParti;  // effect shown at the break; detached first
  engine::AudioClip clip;                   // played at each break step

  static constexpr int kPoints = 3;
  static constexpr float kBreakAfterSeconds = 0.2f;
  static constexpr float kKnockImpulse = 200;  // upward, N*s
  static constexpr double kRemoveSeconds = 2;

  // The contact state, for tests and debugging overlays.
  float ContactTime() const { return time; }
  bool InContact() const { return delaytime; }

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionExit(const engine::Collision& collision) override;

 private:
  void SetShaking(bool shaking);
  void BreakStep();

  engine::Ref<engine::Animator> animator;  // "vibrate" / "idle" on the building's own object
  float time = 0;                          // seconds of the current contact, game time
  bool delaytime = false;                  // a contact with the player animal lasts
  engine::Ref<engine::Rigidbody> body;
  engine::Ref<engine::AudioSource> audioSource;
};
