// menus/level_selection: the level-selection panel of one kind, written once for the four kinds.
// LevelSelection_dino, _bear, _gorilla and _tiger are thin faces that only name their kind; the
// keys and event names come from the kind (state/progress.h, state/analytics_events.h).
//
// Contract
// - Start sets the game time scale to 1. Each time the panel becomes active (OnEnable) an unlock
//   count that reads 0 is raised to 1 and stored, both counts are read (held in 1..10, one warning
//   per stored value outside), and the lock badges (child 1 of each level button) of the unlocked
//   levels hide. Badges of buttons past the end of a list are simply not there to hide.
// - A level press always writes the map's level key and the map flag pair; only a press on an
//   unlocked level shows the overlay, raises "<prefix><level>" at once and loads "GamePlay" after
//   3 seconds of game time (Delayloading, which ends with the panel's object).
// - Lifetimes: fields per scene; the two counts per activation; the keys are stored.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/ui.h"
#include "state/progress.h"

namespace menus {

class LevelSelectionScreen : public engine::Behaviour {
 public:
  using ButtonList = std::vector<engine::Ref<engine::Button>>;

  // ---- Fields, in declaration order
  ButtonList levelButton_1;  // City, in level order
  ButtonList levelButton_2;  // Village, in level order
  int unlockLevelNum_1 = 0;
  int unlockLevelNum_2 = 0;
  engine::Ref<engine::Object> loading;

  // ---- Operations, bound to the level buttons with their level index
  void LevelCounter_1(int levelNum);
  void LevelCounter_2(int levelNum);
  void unlockLevels_1(int num);
  void unlockLevels_2(int num);
  engine::Routine Delayloading();

  state::AnimalKind Kind() const { return kind; }

 protected:
  explicit LevelSelectionScreen(state::AnimalKind screenKind) : kind(screenKind) {}
  void Start() override;
  void OnEnable() override;

 private:
  void ChooseLevel(state::Map map, int levelNum);
  int& UnlockCount(state::Map map);
  static void HideBadges(const ButtonList& buttons, int num);

  state::AnimalKind kind;
};

}  // namespace menus

class LevelSelection_dino final : public menus::LevelSelectionScreen {
 public:
  LevelSelection_dino() : LevelSelectionScreen(state::AnimalKind::Dino) {}
};

class LevelSelection_bear final : public menus::LevelSelectionScreen {
 public:
  LevelSelection_bear() : LevelSelectionScreen(state::AnimalKind::Bear) {}
};

class LevelSelection_gorilla final : public menus::LevelSelectionScreen {
 public:
  LevelSelection_gorilla() : LevelSelectionScreen(state::AnimalKind::Gorilla) {}
};

class LevelSelection_tiger final : public menus::LevelSelectionScreen {
 public:
  LevelSelection_tiger() : LevelSelectionScreen(state::AnimalKind::Tiger) {}
};
