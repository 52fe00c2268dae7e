// scenes/button_hotkey: presses an on-screen button from a named input button (Space for the
// attack control on a desktop).
//
// Each frame where the input button went down, the first target a tap could press is clicked,
// exactly as that tap would: with a UiSystem, one that can be clicked and that no blocking panel
// or other button covers (a pause panel, a loading overlay, a tutorial over the attack control);
// without one, any that can be clicked (active, enabled, interactable). Targets that are gone are
// skipped; without an Input service nothing happens.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"

namespace scenes {

class ButtonHotkey : public engine::Behaviour {
 public:
  std::string button = "Attack";                     // an engine::Input button name
  std::vector<engine::Ref<engine::Button>> targets;  // tried in order

  void Awake() override;
  void Update() override;

 private:
  // The world's, looked up at Awake.
  const engine::Input* input = nullptr;
  const engine::UiSystem* ui = nullptr;
};

}  // namespace scenes
