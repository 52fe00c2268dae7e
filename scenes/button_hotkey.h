// scenes/button_hotkey: presses an on-screen button from a named input button (Space for the
// attack control on a desktop).
//
// Each frame where the input button went down, the first target that can be clicked (active,
// enabled, interactable) is clicked, exactly as a tap on it would. Targets that are gone are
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

  void Update() override;
};

}  // namespace scenes
