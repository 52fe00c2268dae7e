#include "scenes/button_hotkey.h"

#include "engine/core/world.h"
#include "engine/input/input.h"

namespace scenes {

void ButtonHotkey::Awake() {
  input = GetWorld().GetServices().input;
  ui = GetWorld().GetServices().ui;
}

void ButtonHotkey::Update() {
  if (!input || !input->GetButtonDown(button)) return;
  for (const engine::Ref<engine::Button>& target : targets) {
    engine::Button* pressed = target.Get();
    if (pressed && (ui ? ui->TapReaches(GetWorld(), *pressed) : pressed->CanClick())) {
      pressed->Click();
      return;
    }
  }
}

}  // namespace scenes
