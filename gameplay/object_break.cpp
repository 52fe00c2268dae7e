#include "gameplay/object_break.h"

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "gameplay/game_controller.h"

namespace {

// The first contact with the player animal breaks the prop; it is gone at the end of the frame,
// and contacts until then (another collider of the animal in the same step) change nothing.
bool Breaks(const engine::Behaviour& prop, const engine::Collision& collision) {
  return collision.GetObject().CompareTag("Animal") && !prop.GetObject().DestroyRequested();
}

// The prop disappears at once, so its sound plays on the level controller's source.
void PlayOnController(GameController* controller, const engine::AudioClip& clip) {
  if (!controller) return;
  if (engine::AudioSource* source = controller->audi.Get()) source->PlayOneShot(clip);
}

}  // namespace

void ObjectBreak::Start() { Instance = engine::Ref<ObjectBreak>(this); }

void ObjectBreak::OnCollisionEnter(const engine::Collision& collision) {
  if (!Breaks(*this, collision)) return;
  GameController* controller = GameController::Instance.Get();
  GameController::PropsScore += kPoints;
  if (engine::Object* effect = rewardparticle.Get()) {
    effect->SetParent(nullptr, true);
    effect->SetActive(true);
  }
  PlayOnController(controller, Clip);
  if (controller) controller->CountDownKindCode(myID, gameplay::CodeOwner::Prop);
  GetWorld().Destroy(GetObject());
}

void ObjectBreak2::OnCollisionEnter(const engine::Collision& collision) {
  if (!Breaks(*this, collision)) return;
  GameController* controller = GameController::Instance.Get();
  GameController::PropsScore += kPoints;
  if (const engine::Object* wreck = controller ? controller->rootobj.Get() : nullptr) {
    engine::Object& copy = GetWorld().Instantiate(*wreck);
    controller->duplicate = engine::Ref<engine::Object>(copy);
    copy.SetActive(true);
    copy.SetPosition(GetObject().Position());
  }
  PlayOnController(controller, Clip);
  GetWorld().Destroy(GetObject());
}
