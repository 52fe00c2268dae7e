// Widget behaviour that is not layout: clicking, fill clamping, the joystick's deflection.
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/detail/tree.h"

namespace engine {

bool Button::CanClick() const { return interactable && IsActiveAndEnabled(); }

bool Button::Click() {
  if (!CanClick()) return false;
  // Every handler of one click is one action of the player's.
  const World::ActionScope action(GetWorld());
  // Told before the handlers, which may move or rename what was clicked.
  UiSystem* ui = GetWorld().GetServices().ui;
  if (ui) ui->ClickBegins(GetWorld(), *this);
  // A snapshot: a handler may rebind the button, deactivate it or destroy its object.
  const std::vector<std::function<void()>> handlers = onClick;
  for (const auto& handler : handlers) {
    if (handler) handler();
  }
  if (ui) ui->ClickEnds();
  return true;
}

void Button::WarnTargetGone(const Button& button) {
  log::Warning("UI", "button '", button.GetObject().Path(), "': a bound target is gone; skipped");
}

void FillImage::SetFill(float amount) {
  fill = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
}

void OnScreenJoystick::Drag(PointerId id, glm::vec2 windowPoint, const ScreenRect& windowRect) {
  pointer = id;
  const float radius = ui_detail::PadRadius(windowRect);
  glm::vec2 offset = radius > 0 ? (windowPoint - windowRect.Center()) / radius : glm::vec2(0);
  offset.y = -offset.y;  // screen y grows downward, the axis grows upward
  const float length = glm::length(offset);
  value = length > 1 ? offset / length : offset;
  Feed();
}

void OnScreenJoystick::Release() {
  const bool wasFeeding = pointer.has_value() || value != glm::vec2(0);
  pointer.reset();
  value = {0, 0};
  if (wasFeeding) Feed();
}

void OnScreenJoystick::Feed() const {
  if (Input* input = GetWorld().GetServices().input) input->SetJoystick(value);
}

void OnScreenJoystick::OnDisable() { Release(); }

}  // namespace engine
