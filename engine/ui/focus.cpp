// Focus: the button the keyboard or a gamepad acts on, stepped by direction among the buttons a
// tap could reach, and the ring that shows it.
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/ui/detail/tree.h"

namespace engine {
namespace {

using ui_detail::Node;

struct Reachable {
  Button* button;
  ScreenRect rect;
};

bool Under(const Object& object, const Object& scope) {
  return &object == &scope || object.IsDescendantOf(scope);
}

// The buttons under `scope` a tap could press, in reading order (top to bottom, then left to right).
std::vector<Reachable> ReachableButtons(const std::vector<Node>& nodes, const Object& scope) {
  std::vector<Reachable> found;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const Node& node = nodes[i];
    if (!node.button || !node.button->CanClick() || !Under(*node.object, scope)) continue;
    if (ui_detail::HandlerAt(nodes, node.rect.Center()) != static_cast<int>(i)) continue;  // covered
    found.push_back({node.button, node.rect});
  }
  std::stable_sort(found.begin(), found.end(), [](const Reachable& a, const Reachable& b) {
    return a.rect.min.y != b.rect.min.y ? a.rect.min.y < b.rect.min.y : a.rect.min.x < b.rect.min.x;
  });
  return found;
}

glm::vec2 Direction(UiSystem::FocusStep step) {
  constexpr glm::vec2 kDirections[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};  // window +y is down
  return kDirections[static_cast<std::size_t>(step)];
}

// The nearest button ahead of `from`: ahead by more than a quarter of its own extent that way (so
// the neighbours of a row are not ahead of each other up or down), nearer along the way counting
// less than sideways, so a step down stays in the column when it can.
const Reachable* Ahead(const std::vector<Reachable>& buttons, const Reachable& from, glm::vec2 direction) {
  const float extent = std::fabs(glm::dot(from.rect.size, direction));
  const Reachable* best = nullptr;
  float bestScore = 0;
  for (const Reachable& candidate : buttons) {
    if (candidate.button == from.button) continue;
    const glm::vec2 delta = candidate.rect.Center() - from.rect.Center();
    const float along = glm::dot(delta, direction);
    if (along <= 0.25f * extent) continue;
    const float sideways = std::fabs(glm::dot(delta, glm::vec2(direction.y, -direction.x)));
    const float score = along + 2 * sideways;
    if (!best || score < bestScore) {
      best = &candidate;
      bestScore = score;
    }
  }
  return best;
}

const Reachable* Find(const std::vector<Reachable>& buttons, const Button* button) {
  for (const Reachable& each : buttons) {
    if (each.button == button) return &each;
  }
  return nullptr;
}

}  // namespace

Button* UiSystem::KeepFocusIn(World& world, const Object& scope, bool show) {
  const std::vector<Reachable> buttons = ReachableButtons(ui_detail::LayOut(world, windowSize), scope);
  if (!Find(buttons, focus.Get()))
    focus = buttons.empty() ? Ref<Button>() : Ref<Button>(*buttons.front().button);
  if (show) focusShown = true;
  return focus.Get();
}

Button* UiSystem::MoveFocus(World& world, const Object& scope, FocusStep step) {
  const std::vector<Reachable> buttons = ReachableButtons(ui_detail::LayOut(world, windowSize), scope);
  focusShown = true;
  const Reachable* current = Find(buttons, focus.Get());
  if (!current) {
    focus = buttons.empty() ? Ref<Button>() : Ref<Button>(*buttons.front().button);
    return focus.Get();
  }
  if (const Reachable* next = Ahead(buttons, *current, Direction(step))) focus = Ref<Button>(*next->button);
  return focus.Get();
}

void UiSystem::SetFocus(Button& button) {
  focus = Ref<Button>(button);
  focusShown = true;
}

bool UiSystem::ClickFocused(World& world) {
  Button* button = focus.Get();
  return button && TapReaches(world, *button) && button->Click();
}

}  // namespace engine
