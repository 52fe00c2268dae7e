/*
 * Fails the level when an object tagged "Animal" enters the trigger. Capture stops both animals,
 * hangs the caught one on the captor and records the outcome, then `delay` times the overlay and
 * the scene change. The level controller is optional, so "GameOver" loads even without one.
 */
#include "gameplay/animal_attck_main.h"

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "gameplay/animal_controller.h"
#include "gameplay/game_controller.h"
#include "gameplay/waypoin_controller.h"

namespace {

template <class T>
void DisableInParent(engine::Object& object) {
  // The search goes upward because the collider that entered may sit on a child of the object
  // holding the component.
  if (T* found = object.GetComponentInParent<T>()) found->SetEnabled(false);
}

void SetActive(const engine::Ref<engine::Object>& object, bool value) {
  if (engine::Object* target = object.Get()) target->SetActive(value);
}

}  // namespace

void AnimalAttck_Main::Start() {
  anim = engine::Ref<engine::Animator>(GetObject().GetComponent<engine::Animator>());
}

void AnimalAttck_Main::OnTriggerEnter(engine::Collider& other) {
  engine::Object& entering = other.GetObject();
  if (!entering.CompareTag("Animal")) return;
  Capture(entering);
}

void AnimalAttck_Main::Capture(engine::Object& animal) {
  GameController* controller = GameController::Instance.Get();
  if (controller) SetActive(controller->joystick, false);

  DisableInParent<engine::Animator>(animal);
  DisableInParent<AnimalController>(animal);

  if (engine::Animator* own = anim.Get()) own->SetBool("idle", true);
  if (auto* walker = GetObject().GetComponent<WaypoinController>()) walker->SetEnabled(false);

  if (engine::Object* carry = PickupObj.Get()) {
    // Only the object that entered is attached, even when the components disabled above were found
    // on its ancestor.
    animal.SetParent(carry);
    animal.SetPosition(carry->Position());
    animal.SetRotation(carry->Rotation());
  }

  GameController::GameOver = 2;
  if (controller) {
    if (engine::TextLabel* failed = controller->LevelFailed.Get()) failed->GetObject().SetActive(true);
  }
  StartRoutine(delay());
}

engine::Routine AnimalAttck_Main::delay() {
  co_await engine::Wait(kLoadingDelaySeconds);
  // The controller is looked up again because it may have gone during the wait. The overlay
  // appears at 3 s and the scene loads at 6 s.
  if (GameController* controller = GameController::Instance.Get()) SetActive(controller->Loading, true);
  co_await engine::Wait(kResultDelaySeconds);
  GetWorld().LoadScene("GameOver");
}
