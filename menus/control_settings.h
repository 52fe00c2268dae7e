// menus/control_settings: the second page of the settings panel: the controls (which key and
// which gamepad button does each action, and whether the attack key is held or toggled) and the
// accessibility choices (text size, colour-safe palette, captions, reduced motion).
//
// Contract
// - Everything here lives in the engine's settings file (engine::EngineSettings, the world's
//   settings slot), never in the save: the bindings through engine::StoreBindings, the choices
//   under their own keys (kAttackMode, kTextScale, kColourSafePalette, kCaptions, kReducedMotion).
//   Without a settings slot the bindings hold for the run and the choices are not kept.
// - RemapKey / RemapPad wait for the next key or pad button press (engine::Input's capture) and
//   bind it; the slot's caption shows "..." meanwhile and Message says what to press. A press the
//   bindings refuse (it drives another action of the same place, or it is the window's own key)
//   changes nothing and Message says which action has it. Pressing the slot's own key keeps it;
//   for the second key slot it empties the slot. A gamepad button pressed while a key is awaited,
//   or a key while a pad button is, keeps the old binding. Leaving the page ends the wait.
// - ResetControls puts every binding back to the defaults (engine::Bindings::Defaults).
// - Each choice operation stores its value, then shows its mark; OnEnable shows the stored choices
//   and the bound keys' names.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/input/bindings.h"
#include "engine/input/input.h"
#include "engine/settings/settings.h"
#include "engine/ui/ui.h"

class ControlSettings final : public engine::Behaviour {
 public:
  using LabelRef = engine::Ref<engine::TextLabel>;
  using ObjectRef = engine::Ref<engine::Object>;

  // The captions of one action's buttons: its two keys and its gamepad button.
  struct Row {
    std::array<LabelRef, engine::kKeysPerAction> keys;
    LabelRef pad;
  };
  std::array<Row, engine::kActionCount> Rows;
  LabelRef Message;
  // The mark of each choice of a setting, shown under the chosen one.
  struct Choice {
    engine::SettingKey key;
    int value;
    ObjectRef mark;
  };
  std::vector<Choice> Choices;

  // The action's name on the page ("MOVE LEFT").
  static std::string_view Title(engine::Action action);

  void RemapKey(int slot);  // action index * kKeysPerAction + the key slot
  void RemapPad(int action);
  void ResetControls();
  void SetAttackMode(int mode);  // 0 hold, 1 toggle
  void SetTextScale(int percent);
  void SetColourSafePalette(int on);
  void SetCaptions(int on);
  void SetReducedMotion(int on);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct Pending {
    engine::Action action;
    std::optional<std::size_t> keySlot;  // nullopt: the pad button
  };
  void Await(Pending wanted);
  void Finish(const engine::Input::Captured& press);
  void Apply(const engine::Bindings& bindings, std::string message);
  void Choose(const engine::SettingKey& key, int value);
  void ShowBindings();
  void ShowChoices();
  engine::Input* input = nullptr;
  engine::EngineSettings* settings = nullptr;
  std::optional<Pending> pending;
};
