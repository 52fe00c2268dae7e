// menus/game_over: the "GameOver" scene's controller: the result of the level just played.
//
// Contract
// - Start reads the outcome code (state::CrossScene::gameOver). 2: the fail panel and "fail".
//   1: the Next button, the reward PropsScore + Currentscore + 500 shown and added to "Earning"
//   (saturating), the level advance of the first selected kind's chosen map (level key + 1; the
//   unlock key + 1 when it then equals the level key; Next hidden at level key 10; the completion
//   event "<prefix><level key>"), then the complete panel. Any outcome: the standard banner.
// - The writes are the save format: a level key may be left at 10 (after the last level) or below
//   0 (Restart lowers all eight), an unlock key at 11; their readers hold them in range.
// - Next and Home load "GamePlay" / "MainMenu" 3 seconds of game time after showing the overlay;
//   Restart first lowers all eight level keys by 1 when the level was completed.
// - Lifetimes: fields per scene; nothing of its own is stored beyond the keys above.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/ui.h"

class GameOver final : public engine::Behaviour {
 public:
  using ObjectRef = engine::Ref<engine::Object>;

  static constexpr int kCompleted = 1;
  static constexpr int kFailed = 2;
  static constexpr int kFixedReward = 500;

  ObjectRef CompletePanel;
  ObjectRef FailPanel;
  ObjectRef Nextbutton;
  ObjectRef Loading;
  engine::Ref<engine::TextLabel> Score;

  void Next();
  void Restart();
  void Home();
  void Refrence(const std::string& link);
  void Analytics_Logevent(const std::string& id);
  engine::Routine delagameplay();
  engine::Routine delayhome();

 protected:
  void Start() override;

 private:
  void ShowCompleted();
  void AdvanceLevel();
};
