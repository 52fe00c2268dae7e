/*
 * Times one push by the animal and breaks the building when it lasts too long. The enter event
 * raises delaytime, Update adds to time while it is set, and the exit event clears both, so
 * separate short pushes do not sum to a break. Start binds the component references that the later
 * steps read.
 */
#include "gameplay/breakhouse.h"

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "gameplay/game_controller.h"

namespace {

bool IsPlayerAnimal(const engine::Collision& collision) { return collision.GetObject().CompareTag("Animal"); }

}  // namespace

void Breakhouse::Start() {
  engine::Object& self = GetObject();
  animator = engine::Ref<engine::Animator>(self.GetComponent<engine::Animator>());
  // Has to follow the animator binding: with an empty reference SetShaking writes neither flag.
  SetShaking(false);
  body = engine::Ref<engine::Rigidbody>(self.GetComponent<engine::Rigidbody>());
  audioSource = engine::Ref<engine::AudioSource>(self.GetComponent<engine::AudioSource>());
}

void Breakhouse::SetShaking(bool shaking) {
  if (engine::Animator* own = animator.Get()) {
    own->SetBool("vibrate", shaking);
    own->SetBool("idle", !shaking);
  }
}

void Breakhouse::OnCollisionEnter(const engine::Collision& collision) {
  if (!IsPlayerAnimal(collision)) return;
  GameController::PropsScore += kPoints;
  delaytime = true;
  SetShaking(true);
}

void Breakhouse::OnCollisionExit(const engine::Collision& collision) {
  if (!IsPlayerAnimal(collision)) return;
  delaytime = false;
  time = 0;
  SetShaking(false);
}

void Breakhouse::Update() {
  if (!delaytime) return;
  time += GetWorld().GetTime().scaledDeltaTime;
  // With frames of 0.06 s the sum runs 0.06, 0.12, 0.18, 0.24, so the fourth frame is the first to
  // break.
  if (time > kBreakAfterSeconds) BreakStep();
}

// Runs on every frame past the threshold while the push lasts: the repeats are part of how a
// building goes (several knocks add up until the impulse lifts it off the animal).
void Breakhouse::BreakStep() {
  if (engine::AudioSource* source = audioSource.Get()) source->PlayOneShot(clip);
  if (engine::Object* effect = RewardParti.Get()) {
    effect->SetParent(nullptr, true);
    effect->SetActive(true);
  }
  // A kinematic body does not respond to forces, so this comes before AddForce.
  if (engine::Rigidbody* own = body.Get()) own->SetKinematic(false);
  if (engine::Animator* own = animator.Get()) own->SetEnabled(false);
  if (engine::Rigidbody* own = body.Get()) own->AddForce({0, kKnockImpulse, 0}, engine::ForceMode::Impulse);
  GetWorld().Destroy(GetObject(), kRemoveSeconds);
}
