/*
 * Lets keys and pad buttons work the on-screen buttons. Both behaviours look up the world's
 * services in Awake and poll the input in Update. ButtonHotkey turns a press, a hold or a toggle
 * into clicks on its first reachable target; FocusKeys moves the UiSystem's focus within its own
 * object and keeps a short stack of buttons the focus had to leave.
 */
#include "scenes/button_hotkey.h"

#include <utility>

#include "engine/core/world.h"
#include "engine/input/input.h"

namespace scenes {

void ButtonHotkey::Awake() {
  input = GetWorld().GetServices().input;
  ui = GetWorld().GetServices().ui;
  settings = GetWorld().GetServices().settings;
}

bool ButtonHotkey::Toggles() const { return toggleWith && settings && settings->Get(*toggleWith, 0) == 1; }

bool ButtonHotkey::Press() {
  for (const engine::Ref<engine::Button>& target : targets) {
    engine::Button* pressed = target.Get();
    // The first reachable target settles the result: if its Click returns false, later targets are
    // not tried.
    if (pressed && (ui ? ui->TapReaches(GetWorld(), *pressed) : pressed->CanClick())) return pressed->Click();
  }
  return false;
}

void ButtonHotkey::Update() {
  if (!input) return;
  if (input->GetButtonDown(button)) {
    const bool toggles = repeatSeconds > 0 && Toggles();
    // In toggle mode a press while repeating only stops, without a click. Any other press tries a
    // click now and starts a full interval, even when no target was reachable.
    const bool stop = toggles && repeating;
    repeating = repeatSeconds > 0 && !stop;
    untilRepeat = repeatSeconds;
    if (!stop) Press();
    return;
  }
  if (!repeating) return;
  if (!Toggles() && !input->GetButton(button)) {
    repeating = false;
    return;
  }
  untilRepeat -= GetWorld().GetTime().scaledDeltaTime;
  if (untilRepeat > 0) return;
  // Adding keeps the overshoot, so the rate holds: with 0.5 s and -0.02 left, the next click is
  // due in 0.48 s.
  untilRepeat += repeatSeconds;
  Press();
}

void FocusKeys::Awake() {
  input = GetWorld().GetServices().input;
  ui = GetWorld().GetServices().ui;
}

void FocusKeys::Update() {
  if (!input || !ui || input->Capturing()) return;
  using Step = engine::UiSystem::FocusStep;
  constexpr std::pair<const char*, Step> kSteps[] = {{"MoveLeft", Step::Left},
                                                     {"MoveRight", Step::Right},
                                                     {"MoveForward", Step::Up},
                                                     {"MoveBack", Step::Down}};
  for (const auto& [name, step] : kSteps) {
    if (input->GetButtonDown(name)) {
      ui->MoveFocus(GetWorld(), GetObject(), step);
      return;
    }
  }
  if (input->GetButtonDown("Submit")) {
    const engine::Button* before = ui->FocusShown() ? ui->Focused() : nullptr;
    // Only a focus that was already showing and stays on the same button is clicked; otherwise
    // this Submit just settles the focus.
    if (before && ui->KeepFocusIn(GetWorld(), GetObject(), true) == before) {
      ui->ClickFocused(GetWorld());
    } else {
      ui->KeepFocusIn(GetWorld(), GetObject(), true);
    }
    return;
  }
  if (ui->FocusShown()) Follow();
}

bool FocusKeys::Reachable(const engine::Button* button) const {
  return button &&
         (&button->GetObject() == &GetObject() || button->GetObject().IsDescendantOf(GetObject())) &&
         ui->TapReaches(GetWorld(), *button);
}

void FocusKeys::Follow() {
  engine::Button* focused = ui->Focused();
  if (Reachable(focused)) return;
  // Example: a dialog covers button A, so A is pushed and the focus moves into the dialog. Once
  // the dialog closes, A is reachable again and popped, and the dialog's button is not remembered.
  while (!left.empty()) {
    engine::Button* back = left.back().Get();
    if (back && Reachable(back)) {
      left.pop_back();
      ui->SetFocus(*back);
      return;
    }
    if (back) break;  // still out of reach: kept for later
    left.pop_back();  // gone
  }
  if (focused) {
    if (left.size() == kRemembered) left.erase(left.begin());
    left.emplace_back(*focused);
  }
  ui->KeepFocusIn(GetWorld(), GetObject(), false);
}

}  // namespace scenes
