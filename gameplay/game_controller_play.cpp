// GameController: the heads-up display, energy and the completion test, once per frame.
#include <string>

#include "engine/core/world.h"
#include "gameplay/game_controller.h"

namespace {

using C = GameController;

void ShowLabel(const engine::Ref<engine::TextLabel>& label) {
  if (engine::TextLabel* target = label.Get()) target->GetObject().SetActive(true);
}

constexpr float kEnergyStep = 20;
constexpr float kFullEnergy = 100;

}  // namespace

void C::Update() {
  if (engine::FillImage* bar = healthbar.Get()) bar->SetFill(health / kFullEnergy);
  if (engine::TextLabel* score = Scoretext.Get()) {
    score->text = std::to_string(state::CrossScene::currentScore + PropsScore);
  }
  Animalshowtext();
  // Repeats on every frame with all counters at 0, each frame starting its own wait: the first
  // wait to end changes the scene, which ends the others. The outcome is written again each time,
  // so a capture during the wait still ends as a completed level. A frame on which game time has
  // not moved since the last wait began (paused) starts none: it would end on the same frame as
  // that one, and a long pause would pile them up.
  if (AllTargetsDone()) {
    GameOver = 1;
    const double now = GetWorld().GetTime().gameTime;
    if (now > completeWaitStartedAt) {
      completeWaitStartedAt = now;
      StartRoutine(DelayComplete());
    }
    ShowLabel(LevelCompleted);
  }
}

void C::Animalshowtext() {
  for (std::size_t i = 0; i < kCounters.size(); ++i) {
    if (engine::TextLabel* label = (this->*kCounterLabels[i]).Get())
      label->text = std::to_string(this->*kCounters[i]);
  }
}

bool C::AllTargetsDone() const {
  for (int C::*counter : kCounters) {
    if (this->*counter != 0) return false;
  }
  return true;
}

engine::Routine C::DelayComplete() {
  co_await engine::Wait(3);
  SetActive(Loading, true);
  co_await engine::Wait(3);
  GetWorld().LoadScene("GameOver");
}

// Energy moves in steps of 20 between 0 and 100, so the empty test is an exact comparison.
void C::EnergyLow() {
  if (!(health > 0)) return;
  health -= kEnergyStep;
  if (health == 0) {
    SetActive(Attack1, false);
    SetActive(Attack2, true);
  }
}

void C::RefillEnergy() {
  if (!(health < kFullEnergy)) return;
  health += kEnergyStep;
  if (health > 0) {
    SetActive(Attack1, true);
    SetActive(Attack2, false);
  }
}

void C::EatAnimal_() {
  SetActive(EatSomeAnimal, true);
  StartRoutine(delayEatAnimal());
}

engine::Routine C::delayEatAnimal() {
  co_await engine::Wait(2);
  SetActive(EatSomeAnimal, false);
}

void GameController::CountDownKindCode(int code, gameplay::CodeOwner codeOwner) {
  for (const gameplay::KindCode& entry : gameplay::kKindCodes) {
    if (entry.code != code || entry.owner != codeOwner) continue;
    int& remaining = this->*kCounters[gameplay::Index(entry.target)];
    if (remaining > 0) --remaining;
    return;
  }
}
