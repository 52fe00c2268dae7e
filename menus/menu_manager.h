// menus/menu_manager: the panels of the "MainMenu" scene and the menu's own buttons.
//
// Contract
// - Awake (the menu object's first activation): while "tutorial" is 0, the advertisement object
//   hides and the tutorial shows.
// - Start (after every object of the scene has woken): "main_menu" once per load of the scene,
//   then DelayAds, which every 2 seconds of game time requests one full-screen slot that is not
//   ready (five slots, 10 seconds); leaving the scene earlier ends it with the menu object.
// - PlayButt_, AnimalbackButt_, SelectButt and ExitButt_ change panels at once, keep a loading
//   screen up for 3 seconds of game time (their named routines) and then change the rest; nothing
//   cancels a routine but the end of the menu object. AnimalButt_ and BackButt act at once.
// - Ads and analytics go through AdsManager::Instance; web pages and quitting through the world's
//   Application. Analytics_Logevent deliberately sends nothing.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

class MenuManager final : public engine::Behaviour {
 public:
  using ObjectRef = engine::Ref<engine::Object>;

  static constexpr double kAdStepSeconds = 2.0;

  // ---- Fields set in the scene, in declaration order
  ObjectRef MainMenu;
  ObjectRef Tutorial;
  ObjectRef AnimalSelection;
  ObjectRef ExitPanel;
  ObjectRef AnimalPack;
  ObjectRef Adevertisement;
  ObjectRef loading;   // ExitButt_'s loading screen
  ObjectRef loading1;  // PlayButt_'s, AnimalbackButt_'s and SelectButt's

  // ---- Operations, bound to the menu's buttons
  void PlayButt_();
  void AnimalbackButt_();
  void AnimalButt_();
  void BackButt();
  void SelectButt();
  void ExitButt_();
  void Quit();
  void Refrence(const std::string& Link);
  void Analytics_Logevent(const std::string& id);
  void WatchVideoCall();
  void ShowInterSt_Ad();

  // ---- Timed routines
  engine::Routine DelayPlayButt();
  engine::Routine DelayAnimaBackButt();
  engine::Routine DelaySelectbutt();
  engine::Routine DelayExitButt();
  engine::Routine DelayAds();

  // One move between panels: what changes at once and what after the loading screen's wait.
  // Empty members change nothing.
  struct Transition {
    ObjectRef MenuManager::*hideNow;
    ObjectRef MenuManager::*showNow;  // the loading screen
    ObjectRef MenuManager::*showAfter;
    ObjectRef MenuManager::*hideAfter;  // the loading screen again
  };

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Begin(const Transition& transition);
  engine::Routine Finish(const Transition& transition);
};
