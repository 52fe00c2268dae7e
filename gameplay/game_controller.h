// gameplay/game_controller: the level controller of the "GamePlay" scene.
//
// It turns the stored choices into a level (set-up), keeps the heads-up display in step every
// frame, owns the energy value, ends the level as complete when all six target counters are 0,
// and carries the level's buttons (pause, resume, home, restart, task panel, links, events) and
// the typing click.
//
// Set-up decisions where stored values do not fit the scene's lists (state::StoredIndex logs each
// key and value once): a variant index outside the kind's list shows no variant for that kind (its
// map branch still runs, without the spawn placement); a level index outside 0..9 skips the whole
// map branch of that kind (no level, panel, map switch, counters or level event). Other kinds are
// set up as usual. Stale kind-stamp targets (prey or prop of an earlier scene) are skipped.
//
// Sound: the scene puts the level's AudioListener and its music source on the SoundManager
// object, so deactivating it ("sound" = 1) leaves no active listener and the level is silent.
//
// Lifetimes: the fields are per scene (set by the scene builder); GameOver and PropsScore are
// per run (they cross scene changes); Instance is the controller that started last and reads
// empty once that controller is gone.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/anim/anim.h"
#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"
#include "gameplay/level_targets.h"
#include "state/progress.h"

namespace engine::prefs {
class PreferenceStore;
}
namespace gameplay {
struct TargetRow;
}

class GameController : public engine::Behaviour {
 public:
  using ObjectRef = engine::Ref<engine::Object>;
  using ObjectList = std::vector<ObjectRef>;

  // ---- Statics (per run)
  static inline engine::Ref<GameController> Instance;
  static inline int& PropsScore = state::CrossScene::propsScore;
  static inline int& GameOver = state::CrossScene::gameOver;

  // ---- Fields set in the scene, in declaration order
  ObjectRef City;
  ObjectRef Tutorial;
  ObjectRef SoundManager;  // carries the AudioListener and the music: inactive = silent
  ObjectRef TaskPanel;
  ObjectRef Citytextbar;
  ObjectRef Villagetextbar;
  ObjectRef ResumePanel;
  ObjectRef Village;
  ObjectRef Attack1;
  ObjectRef Attack2;
  ObjectRef EatSomeAnimal;
  ObjectRef DinoCurrentPlayer, BearCurrentPlayer, GorillaCurrentPlayer,
      TigerCurrentPlayer;  // set by the code
  ObjectRef Loading;
  ObjectRef joystick;
  ObjectRef CityDino, VillageDino, CityBear, VillageBear, CityGorilla, VillageGorilla, CityTiger,
      VillageTiger;
  ObjectList DinoPlayers, BearPlayers, GorillaPlayers, TigerPlayers;
  ObjectList DinoCityLevel, DinoVillageLevel, BearCityLevel, BearVillageLevel, GorillaCityLevel,
      GorillaVillageLevel, TigerCityLevel, TigerVillageLevel;
  ObjectList DinoSpawnCity, DinoSpawnVillage, BearSpawnCity, BearSpawnVillage, GorillaSpawnCity,
      GorillaSpwanVillage, TigerSpawnCity, TigerSpwanVillage;
  ObjectList DinoCityPanel, DinoVillagePanel, BearCityPanel, BearVillagePanel, GorillaCityPanel,
      GorillaVillagePanel, TigerCityPanel, TigerVillagePanel;
  engine::Ref<engine::FillImage> healthbar;
  engine::Ref<engine::AudioSource> audi;  // set by the code: the source on the controller's object
  ObjectRef rootobj;                      // wreck template
  ObjectRef duplicate;                    // last wreck copy
  engine::Ref<engine::Animator> anim;     // set by the code: the last prepared player variant's
  engine::AudioClip Texttyperclip;
  engine::Ref<engine::TextLabel> Scoretext;
  engine::Ref<engine::TextLabel> LevelCompleted;
  engine::Ref<engine::TextLabel> LevelFailed;
  int MaleDeadnumber = 0, SheepDeadnumber = 0, RabbiDeadnumber = 0, CowDeadnumber = 0, BusDeadnumber = 0,
      BuildingDeadnumber = 0;
  engine::Ref<engine::TextLabel> MaleDeadNumbertext, SheepDeadnumbertext, RabbiDeadnumbertext,
      CowDeadnumbertext, BusDeadnumbertext, BuildingDeadnumbertext;

  // ---- Operations
  void Animalshowtext();
  engine::Routine DelayComplete();
  void EnergyLow();
  void RefillEnergy();
  void EatAnimal_();
  engine::Routine delayEatAnimal();

  void Pausebutt();
  void Resumebutt();
  void Home();
  void Reset();
  void Instructiobutt();
  void Typerclip_();
  void Refrence(const std::string& address);
  void Analytics_Logevent(const std::string& eventName);
  engine::Routine delayhome();
  engine::Routine delayrestart();

  // The level scene's attack control: spends one step of energy and shows the player animal's
  // attack clip for kAttackShowSeconds (AnimalController::Attack). The control shown at empty
  // energy (Attack2) is bound to EatAnimal_.
  void AttackButton_();
  static constexpr double kAttackShowSeconds = 0.6;

  // Where a kind's fields live, so the set-up (and scene builders) walk kinds and maps as data.
  struct MapSlots {
    ObjectRef GameController::*kindAndMap;  // CityDino, VillageDino, ...
    ObjectList GameController::*levels;     // DinoCityLevel, ...
    ObjectList GameController::*spawns;     // DinoSpawnCity, ...
    ObjectList GameController::*panels;     // DinoCityPanel, ...
  };
  struct KindSlots {
    ObjectList GameController::*players;       // DinoPlayers, ...
    ObjectRef GameController::*currentPlayer;  // DinoCurrentPlayer, ...
    std::array<MapSlots, 2> maps;              // City, Village
  };
  static const KindSlots& Slots(state::AnimalKind kind);
  static const MapSlots& Slots(state::AnimalKind kind, state::Map map);
  // The six target counters and their labels, in label order (gameplay::Target).
  static constexpr std::array<int GameController::*, 6> kCounters = {
      &GameController::MaleDeadnumber, &GameController::SheepDeadnumber, &GameController::RabbiDeadnumber,
      &GameController::CowDeadnumber,  &GameController::BusDeadnumber,   &GameController::BuildingDeadnumber};
  static constexpr std::array<engine::Ref<engine::TextLabel> GameController::*, 6> kCounterLabels = {
      &GameController::MaleDeadNumbertext,  &GameController::SheepDeadnumbertext,
      &GameController::RabbiDeadnumbertext, &GameController::CowDeadnumbertext,
      &GameController::BusDeadnumbertext,   &GameController::BuildingDeadnumbertext};

  // Lowers the counter that `code` names for `codeOwner` by 1 while it is above 0; other codes change
  // nothing (the prey and prop kind code tables of gameplay/level_targets.h).
  void CountDownKindCode(int code, gameplay::CodeOwner codeOwner);

  float Health() const { return health; }
  // The private level index fields, for tests and the result screen's view of the level.
  int LevelIndexField(state::AnimalKind kind, state::Map map) const;

  void Awake() override;   // the tutorial step
  void Start() override;   // the set-up
  void Update() override;  // the heads-up display and the completion test

 private:
  // Scene references may be empty (unset or gone): these skip them.
  static void SetActive(const ObjectRef& object, bool value);
  static ObjectRef At(const ObjectList& list, std::size_t index);  // empty past the end
  void PrepareKind(state::AnimalKind kind);
  void PreparePlayer(state::AnimalKind kind);
  void PrepareMap(state::AnimalKind kind, state::Map map);
  void ApplyTargets(const gameplay::TargetRow& row);
  bool AllTargetsDone() const;
  int& LevelField(state::AnimalKind kind, state::Map map);
  engine::Routine HideAttackClip(std::uint64_t press);

  int DinoCityLv = 0, DinovillageLv = 0, BearCityLv = 0, BearVillageLv = 0, GorillaCityLv = 0,
      GorillaVillageLv = 0, TigerCityLv = 0, TigerVillageLv = 0;
  float health = 100;
  std::uint64_t attackPresses = 0;  // per scene: only the latest press hides the attack clip
  // Game time at which the latest completion wait began (none yet: minus infinity).
  double completeWaitStartedAt = -std::numeric_limits<double>::infinity();
};
