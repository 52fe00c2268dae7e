// menus/splash_menu: the splash scene's controller: loading screen, privacy panel, then the menu.
//
// Contract
// - Start begins delayloading: 3 seconds of game time later the loading screen hides and the
//   privacy panel shows (and stays until the scene changes).
// - Loadscene (the continue button) shows the loading screen, begins delayscene ("MainMenu" 3
//   seconds later, whether or not an ad shows) and asks the ad service for its app-open ad.
// - Link opens a web page; nothing on the screen changes.
// - The routines belong to the splash object and end with it. Nothing is stored.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

class SplashMenu final : public engine::Behaviour {
 public:
  static constexpr const char* kNextScene = "MainMenu";

  engine::Ref<engine::Object> Loading;
  engine::Ref<engine::Object> PolicyPanel;

  void Loadscene();
  void Link(const std::string& Ref);
  engine::Routine delayloading();
  engine::Routine delayscene();

 protected:
  void Start() override;
};
