#include "scenes/button_hotkey.h"

#include "engine/core/world.h"
#include "engine/input/input.h"

namespace scenes {

void ButtonHotkey::Update() {
  const engine::Input* input = GetWorld().Service<engine::Input>();
  if (!input || !input->GetButtonDown(button)) return;
  const engine::UiSystem* ui = GetWorld().Service<engine::UiSystem>();
  for (const engine::Ref<engine::Button>& target : targets) {
    engine::Button* pressed = target.Get();
    if (pressed && (ui ? ui->TapReaches(GetWorld(), *pressed) : pressed->CanClick())) {
      pressed->Click();
      return;
    }
  }
}

}  // namespace scenes
