// scenes/button_hotkey: keys and gamepad buttons for the on-screen buttons: a named input button
// that presses one (Space for the attack control on a desktop, Escape for a panel's back), and the
// focus that moves among a panel's buttons with the arrows or the d-pad and presses one on Submit.
//
// ButtonHotkey: each frame where the input button went down, the first target a tap could press
// is clicked, exactly as that tap would: with a UiSystem, one that can be clicked and that no
// blocking panel or other button covers (a pause panel, a loading overlay, a tutorial over the
// attack control); without one, any that can be clicked (active, enabled, interactable). Targets
// that are gone are skipped; without an Input service nothing happens. With repeatSeconds above 0
// the press repeats that often (game time) while the input button stays held after a press of
// its own (an on-screen control that holds it answers with one click of its own); when `toggleWith`
// names an engine setting that reads 1 (kAttackMode), a press instead starts the repeating and the
// next press stops it.
//
// FocusKeys: the moves' buttons ("MoveLeft" ... "MoveBack": the arrows, W A S D, the d-pad, as
// bound) step the UiSystem's focus among the buttons at or below its object that a tap could
// press, and "Submit" (Return, pad A) clicks the focused one; the first such press only shows the
// focus, on the first button in reading order. While the focus shows and its button can no longer
// be reached (a panel opened over it, or its own panel closed), it goes back to the latest button
// it left that way which can be reached again, else to the first button that can: closing a
// dialog puts the focus back on the button that opened it.
// Nothing is done while the input captures a press for the remapping.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/settings/settings.h"
#include "engine/ui/ui.h"

namespace scenes {

class ButtonHotkey : public engine::Behaviour {
 public:
  std::string button = "Attack";                     // an engine::Input button name
  std::vector<engine::Ref<engine::Button>> targets;  // tried in order
  float repeatSeconds = 0;                           // 0: one click per press
  std::optional<engine::SettingKey> toggleWith;      // reads 1: presses start and stop the repeating

  void Awake() override;
  void Update() override;

 protected:
  void OnDisable() override { repeating = false; }

 private:
  bool Toggles() const;
  bool Press();  // clicks the first target a tap reaches; true when one clicked
  // The world's, looked up at Awake.
  const engine::Input* input = nullptr;
  const engine::UiSystem* ui = nullptr;
  const engine::EngineSettings* settings = nullptr;
  bool repeating = false;
  float untilRepeat = 0;
};

class FocusKeys : public engine::Behaviour {
 public:
  void Awake() override;
  void Update() override;

 private:
  static constexpr std::size_t kRemembered = 8;
  bool Reachable(const engine::Button* button) const;
  void Follow();  // the focus out of reach: back to a button it left, or to the first
  std::vector<engine::Ref<engine::Button>> left;  // latest last
  // The world's, looked up at Awake.
  const engine::Input* input = nullptr;
  engine::UiSystem* ui = nullptr;
};

}  // namespace scenes
