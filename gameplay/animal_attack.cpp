/*
 * Turns the distance to the player animal into gait and pace each frame, and the first contact
 * with a "Player" collider into a catch that happens once. Start fills the references and the tag
 * that the later calls read. OnTriggerEnter checks `caught` and hands over to Catch, which applies
 * its effects in one call and leaves two timed steps behind: Delay hides the popup, then the world
 * removes the prey. The level controller is reached through its static Instance and is optional
 * throughout.
 */
#include "gameplay/animal_attack.h"

#include <array>
#include <glm/geometric.hpp>
#include <optional>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "gameplay/game_controller.h"
#include "gameplay/waypoin_controller.h"
#include "state/store.h"

namespace {

using A = AnimalAttack;

// Each kind's carry points, in kind order (state::Index).
constexpr std::array<A::ObjectList A::*, 4> kPickupLists = {&A::DinoPickupObj, &A::BearPickupObject,
                                                            &A::GorillaPickupObject, &A::TigerPickupobject};

}  // namespace

void A::Start() {
  Instance = engine::Ref<AnimalAttack>(this);
  Currentscore = 0;
  audioSource = engine::Ref<engine::AudioSource>(GetObject().GetComponent<engine::AudioSource>());
  animator = engine::Ref<engine::Animator>(GetObject().GetComponent<engine::Animator>());
  animalTag = GetWorld().InternTag("Animal");
}

void A::Update() {
  const engine::Object* animal = GetWorld().FindWithTag(animalTag);
  if (!animal) {
    if (!warnedNoAnimal) {
      warnedNoAnimal = true;
      engine::log::Warning("GAMEPLAY", "prey '", GetObject().Path(),
                           "' finds no active object tagged \"Animal\"; it keeps its gait and pace");
    }
    return;
  }
  // The limit is inclusive: at exactly 20 units the prey runs, at 20.1 it walks.
  SetPace(glm::distance(animal->Position(), GetObject().Position()) <= kRunDistance);
}

void A::SetPace(bool near) {
  if (engine::Animator* own = animator.Get()) {
    own->SetBool("walk", !near);
    own->SetBool("run", near);
  }
  if (WaypoinController* walker = WaypoinController::Instance.Get()) {
    walker->movementSpeed = near ? kRunPace : kWalkPace;
  }
}

void A::OnTriggerEnter(engine::Collider& other) {
  if (caught || !other.GetObject().CompareTag("Player")) return;
  Catch();
}

void A::Catch() {
  caught = true;
  engine::Object& self = GetObject();
  GameController* controller = GameController::Instance.Get();

  if (engine::AudioSource* source = audioSource.Get()) source->PlayOneShot(clip);
  // This stops the walker on the prey itself, which need not be the shared one whose speed SetPace
  // writes.
  if (auto* walker = self.GetComponent<WaypoinController>()) walker->SetEnabled(false);
  if (engine::Animator* own = animator.Get()) own->SetEnabled(false);
  Currentscore += Score;
  if (controller) {
    if (engine::Animator* player = controller->anim.Get()) player->SetTrigger("IsAttack");
  }
  AnimalId_();

  // Detaching comes before PickupObject_ moves the prey; still attached, the effect would travel
  // to the carry point with it.
  if (engine::Object* particle = Particle.Get()) particle->SetParent(nullptr, true);
  if (engine::Object* counter = CounterEffect.Get()) counter->SetActive(true);
  if (engine::Object* particle = Particle.Get()) particle->SetActive(true);

  if (auto* body = self.GetComponent<engine::Rigidbody>()) {
    body->SetConstraints(engine::RigidbodyConstraints::FreezePositionAll);
  }
  if (auto* capsule = self.GetComponent<engine::CapsuleCollider>()) capsule->SetEnabled(false);
  PickupObject_();
  if (controller) controller->RefillEnergy();
  StartRoutine(Delay());
  // Removal at 3 s comes after Delay's 2 s, so the routine still finds its object alive when it
  // hides the popup.
  GetWorld().Destroy(self, kRemoveSeconds);
}

void A::AnimalId_() {
  if (GameController* controller = GameController::Instance.Get()) {
    controller->CountDownKindCode(ID, gameplay::CodeOwner::Prey);
  }
}

void A::PickupObject_() {
  const std::optional<state::AnimalKind> kind = state::FirstSelectedKind();
  if (!kind) return;
  // The table order must match state::Index: index 1 selects BearPickupObject, so reordering
  // either side would hang the prey on another kind's carry point.
  const ObjectList& carryPoints = this->*kPickupLists[state::Index(*kind)];
  // The list size is the bound, so with two carry points only 0 and 1 are usable, and an empty
  // list never carries.
  const std::optional<std::size_t> variant =
      state::StoredIndex(state::Prefs(*this), state::VariantKey(*kind), carryPoints.size());
  if (!variant) return;  // outside the list: not carried, as without a selected kind (logged once)
  engine::Object* carry = carryPoints[*variant].Get();
  if (!carry) {
    engine::log::Warning("GAMEPLAY", "prey '", GetObject().Path(), "': carry point ", *variant, " of ",
                         state::Info(*kind).name, " is gone; the prey is not carried");
    return;
  }
  engine::Object& self = GetObject();
  // Parenting first and then copying the pose puts the prey exactly on the carry point, whatever
  // offset it had when caught.
  self.SetParent(carry, true);
  self.SetPosition(carry->Position());
  self.SetRotation(carry->Rotation());
}

engine::Routine A::Delay() {
  co_await engine::Wait(kEffectSeconds);
  // The reference is resolved after the wait, since the popup may have been destroyed in the
  // meantime.
  if (engine::Object* counter = CounterEffect.Get()) counter->SetActive(false);
}
