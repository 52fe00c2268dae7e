// UiSystem: pointer events to presses, drags and clicks; headless clicks; rect queries.
#include <limits>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/detail/tree.h"

namespace engine {
namespace {

using ui_detail::HandlerAt;
using ui_detail::IndexOf;
using ui_detail::LayOut;
using ui_detail::Node;

// ClickAt's own pointer, so a scripted click never disturbs a real one.
constexpr PointerId kScriptPointer = std::numeric_limits<PointerId>::min();

// Why a button cannot be clicked by path, or nullptr when it can.
const char* Refusal(const Object& object, const Button* button) {
  // Tested first because the checks below dereference the button; together they mirror CanClick,
  // split up so the log can say which condition failed.
  if (!button) return "has no button";
  if (!object.ActiveInHierarchy()) return "is inactive";
  if (!button->Enabled()) return "has its button disabled";
  if (!button->interactable) return "is not interactable";
  return nullptr;
}

}  // namespace

UiSystem::UiSystem() = default;

void UiSystem::SetWindowSize(int width, int height) {
  // Keeps both sides of windowSize positive, as the canvas scale is derived from them; a bad size
  // leaves the last good one in force.
  if (width <= 0 || height <= 0) {
    log::Warning("UI", "window size ", width, "x", height, " ignored; kept ", windowSize.x, "x",
                 windowSize.y);
    return;
  }
  windowSize = {static_cast<float>(width), static_cast<float>(height)};
}

void UiSystem::PointerDown(PointerId id, glm::vec2 point) {
  queued.push_back({PointerPhase::Down, id, point});
}
void UiSystem::PointerMove(PointerId id, glm::vec2 point) {
  queued.push_back({PointerPhase::Move, id, point});
}
void UiSystem::PointerUp(PointerId id, glm::vec2 point) { queued.push_back({PointerPhase::Up, id, point}); }
// The point is a filler: Dispatch keeps it out of mousePoint, and Lift returns before hit testing
// when cancelled.
void UiSystem::PointerCancel(PointerId id) { queued.push_back({PointerPhase::Cancel, id, {0, 0}}); }

void UiSystem::RunStage(Stage stage, World& world) {
  if (stage == Stage::Render) {
    drawListStale = &world;
    return;
  }
  if (stage != Stage::Events) return;
  std::vector<PointerEvent> events;
  // Emptying the queue before dispatch means an event queued by a click handler waits for the next
  // Events stage instead of growing the list being walked.
  events.swap(queued);
  std::vector<std::string> clicks;
  clicks.swap(queuedClicks);
  dispatching = true;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const PointerEvent& event = events[i];
    // Only the last of a run of moves of one pointer matters: each costs a layout.
    const bool superseded = i + 1 < events.size() && event.phase == PointerPhase::Move &&
                            events[i + 1].phase == PointerPhase::Move && events[i + 1].id == event.id;
    // Only the direct neighbour is compared: moves 1, 1, 1 dispatch just the third, while moves 1,
    // 2, 1, 2 of two fingers are all dispatched.
    if (!superseded) Dispatch(world, event);
  }
  // Runs after the whole batch, so it sees the captures that outlast it rather than every step in
  // between.
  FeedHeldInputs(world);
  // Still inside `dispatching`, so the observer hears a replayed click as a Pointer click, like
  // the tap it stands for.
  for (const std::string& path : clicks) ClickIndexed(world, path);
  dispatching = false;
}

void UiSystem::QueueClick(std::string path) { queuedClicks.push_back(std::move(path)); }

void UiSystem::ClickBegins(World& world, const Button& button) {
  // The increment comes first in the test so that it happens even without an observer; ClickEnds
  // always decrements, and a skipped increment would take the count below zero. The outermost
  // click sees 0, one made by its handler sees 1 and is not reported.
  if (clicksRunning++ > 0 || !clickObserver) return;
  if (dispatching) {
    clickObserver(button, ClickSource::Pointer);
  } else if (!world.InFrame()) {
    clickObserver(button, ClickSource::BetweenFrames);
  }
}

void UiSystem::Dispatch(World& world, const PointerEvent& event) {
  if (event.id == kMousePointer && event.phase != PointerPhase::Cancel) mousePoint = event.point;
  switch (event.phase) {
    case PointerPhase::Down:
      Press(world, event.id, event.point);
      break;
    case PointerPhase::Move:
      Move(world, event.id, event.point);
      break;
    case PointerPhase::Up:
      Lift(world, event.id, event.point, false);
      break;
    case PointerPhase::Cancel:
      Lift(world, event.id, event.point, true);
      break;
  }
}

bool UiSystem::Press(World& world, PointerId id, glm::vec2 point) {
  if (id != kScriptPointer) focusShown = false;             // a pointer is in use: the ring would mislead
  if (captures.contains(id)) Lift(world, id, point, true);  // its release was lost
  const std::vector<Node> nodes = LayOut(world, windowSize);
  const int at = HandlerAt(nodes, point);
  // Nothing is captured here, so a pointer that lands on no widget and then slides onto a button
  // clicks nothing when it lifts.
  if (at < 0) return false;
  const Node& node = nodes[static_cast<std::size_t>(at)];
  Capture capture;
  capture.point = point;
  if (node.joystick) {
    if (node.joystick->Dragged()) return false;  // one finger steers it at a time
    capture.joystick = node.joystick;
    node.joystick->Drag(id, point, node.rect);
  } else if (node.button->CanClick()) {
    capture.button = node.button;
    capture.action = !node.button->heldInput.empty();
  } else {
    return false;
  }
  // Read before `capture` is moved into the map.
  Button* action = capture.action ? node.button : nullptr;
  captures[id] = std::move(capture);
  // Last: the click's handlers may change the hierarchy under `nodes`.
  return action && action->Click();
}

void UiSystem::Move(World& world, PointerId id, glm::vec2 point) {
  auto found = captures.find(id);
  // A pointer holding nothing, such as a hovering mouse, leaves here without the cost of a layout.
  if (found == captures.end()) return;
  found->second.point = point;
  OnScreenJoystick* joystick = found->second.joystick.Get();
  // The capture can outlive the grab: disabling the joystick clears its pointer, and another
  // finger may have taken it since, so the stick must still name this id.
  if (!joystick || joystick->pointer != id) return;
  const std::vector<Node> nodes = LayOut(world, windowSize);
  const int at = IndexOf(nodes, joystick->GetObject());
  if (at < 0 || !nodes[static_cast<std::size_t>(at)].joystick) {
    // With no rect to measure against, the stick drops to 0. The capture stays, but later moves
    // stop at the pointer check above.
    joystick->Release();
    return;
  }
  // For a pad of radius 100 centred on (200, 800), a pointer at (200, 750) gives (0, 0.5), and one
  // at (350, 800) is clamped from 1.5 to (1, 0).
  joystick->Drag(id, point, nodes[static_cast<std::size_t>(at)].rect);
}

bool UiSystem::Lift(World& world, PointerId id, glm::vec2 point, bool cancelled) {
  auto found = captures.find(id);
  if (found == captures.end()) return false;
  // Taken out of the map before anything else runs, so the click's handlers find this pointer
  // already let go.
  const Capture capture = std::move(found->second);
  captures.erase(found);
  if (OnScreenJoystick* joystick = capture.joystick.Get(); joystick && joystick->pointer == id)
    joystick->Release();
  Button* button = capture.button.Get();
  // An action control clicked in Press, so its release must not click again.
  if (!button || cancelled || capture.action) return false;
  const std::vector<Node> nodes = LayOut(world, windowSize);
  const int at = HandlerAt(nodes, point);
  // The release is hit tested afresh: sliding off the button, or something now covering it, means
  // no click.
  if (at < 0 || nodes[static_cast<std::size_t>(at)].button != button) return false;
  return button->Click();
}

void UiSystem::FeedHeldInputs(World& world) {
  // A set, so two fingers on controls with the same input name count as one hold that lasts until
  // both let go.
  std::set<std::string, std::less<>> held;
  for (auto& [id, capture] : captures) {
    if (!capture.action) continue;
    const Button* button = capture.button.Get();
    if (button && button->CanClick()) {
      held.insert(button->heldInput);
    } else {
      capture.button = {};  // hidden or locked under the finger: it holds nothing until it lifts
    }
  }
  if (held.empty() && heldInputs.empty()) return;
  Input* input = world.GetServices().input;
  if (!input) return;
  // Compares with the names fed last time: going from {Attack, Jump} to {Jump} sends Attack false,
  // then Jump true.
  for (const std::string& name : heldInputs) {
    if (!held.contains(name)) input->SetScreenButton(name, false);
  }
  // Every frame, not only on change: Input::ReleaseAll may have let go of a finger still down.
  for (const std::string& name : held) input->SetScreenButton(name, true);
  heldInputs = std::move(held);
}

bool UiSystem::Click(World& world, std::string_view path) { return ClickFound(world.Find(path), path); }

bool UiSystem::ClickIndexed(World& world, std::string_view path) {
  return ClickFound(world.FindIndexed(path), path);
}

// Goes straight to the object without a hit test, so a button covered by a panel still clicks;
// TapReaches is the check for that.
bool UiSystem::ClickFound(Object* object, std::string_view path) {
  if (!object) {
    log::Warning("UI", "Click: no object at '", path, "'");
    return false;
  }
  Button* button = object->GetComponent<Button>();
  if (const char* reason = Refusal(*object, button)) {
    log::Warning("UI", "Click: '", path, "' ", reason);
    return false;
  }
  return button->Click();
}

bool UiSystem::ClickAt(World& world, glm::vec2 point) {
  const bool pressed = Press(world, kScriptPointer, point);
  // Lift stands on the left so that it always runs; after `pressed ||` it would be skipped for an
  // action control, leaving the script pointer's capture behind. An ordinary button reports its
  // click through Lift, an action control through `pressed`.
  return Lift(world, kScriptPointer, point, false) || pressed;
}

bool UiSystem::TapReaches(World& world, const Button& button) const {
  if (!button.CanClick()) return false;
  const std::vector<Node> nodes = LayOut(world, windowSize);
  const int at = IndexOf(nodes, button.GetObject());
  if (at < 0) return false;
  const int hit = HandlerAt(nodes, nodes[static_cast<std::size_t>(at)].rect.Center());
  // Compares the button that would take the hit, not the object struck, so a label over the centre
  // still counts as reaching its own button. A rect at (100, 100) sized 200x60 is probed at (200,
  // 130) only.
  return hit >= 0 && nodes[static_cast<std::size_t>(hit)].button == &button;
}

std::optional<ScreenRect> UiSystem::RectOf(World& world, const Object& object) const {
  // Lays the whole tree out on each call, so the rect reflects changes made this frame; keep the
  // result rather than asking repeatedly in a loop.
  const std::vector<Node> nodes = LayOut(world, windowSize);
  const int at = IndexOf(nodes, object);
  if (at < 0) return std::nullopt;
  return nodes[static_cast<std::size_t>(at)].rect;
}

}  // namespace engine
