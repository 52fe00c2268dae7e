// GameController: the level scene's attack control.
#include "gameplay/game_controller.h"

void GameController::AttackButton_() { EnergyLow(); }

engine::Routine GameController::HideAttackClip(std::uint64_t press) {
  co_await engine::Wait(kAttackShowSeconds);
  (void)press;
}
