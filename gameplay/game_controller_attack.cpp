// GameController: the level scene's attack control.
#include "engine/core/world.h"
#include "gameplay/animal_controller.h"
#include "gameplay/game_controller.h"

namespace {

// The movement behaviour of the player animal: on the object tagged "Animal" or an ancestor.
AnimalController* PlayerController(engine::World& world) {
  engine::Object* animal = world.FindWithTag("Animal");
  return animal ? animal->GetComponentInParent<AnimalController>() : nullptr;
}

}  // namespace

void GameController::AttackButton_() {
  EnergyLow();
  AnimalController* player = PlayerController(GetWorld());
  if (!player) return;
  player->Attack = true;
  StartRoutine(HideAttackClip(++attackPresses));
}

// Only the latest press ends the clip, so pressing again while it shows keeps it for the full time.
engine::Routine GameController::HideAttackClip(std::uint64_t press) {
  engine::Ref<AnimalController> player(PlayerController(GetWorld()));
  co_await engine::Wait(kAttackShowSeconds);
  if (press != attackPresses) co_return;
  if (AnimalController* alive = player.Get()) alive->Attack = false;
}
