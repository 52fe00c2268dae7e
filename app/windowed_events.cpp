/*
 * Turns each window event into calls on the runtime's input, UI and pause state. Route visits the
 * event variant, so the overload for its type runs while `requests` points at the caller's flags.
 * What is held (mouse, fingers, pad buttons, sticks) is remembered here, so that losing focus,
 * minimising or unplugging a pad can be answered with the matching releases.
 */
#include "app/windowed_events.h"

#include <iterator>
#include <optional>
#include <utility>
#include <variant>

namespace app {
namespace {

namespace platform = engine::platform;

// The loop's own keys, on their first press.
constexpr std::pair<platform::Key, bool LoopRequests::*> kLoopKeys[] = {
    {platform::Key::F3, &LoopRequests::toggleOverlay},
    {platform::Key::F11, &LoopRequests::toggleFullscreen},
    {platform::Key::F12, &LoopRequests::screenshot},
};

}  // namespace

EventRouter::EventRouter(engine::Runtime& r, int width, int height)
    : runtime(r), windowSize(static_cast<float>(width), static_cast<float>(height)) {}

void EventRouter::Route(const platform::Event& event, LoopRequests& out) {
  requests = &out;
  std::visit(*this, event);
  // Null outside Route: the quit and key overloads write through it, so they must be reached by
  // Route and not called directly.
  requests = nullptr;
}

void EventRouter::operator()(const platform::QuitEvent&) { requests->quit = true; }

void EventRouter::operator()(const platform::ResizeEvent& event) {
  windowSize = {static_cast<float>(event.width), static_cast<float>(event.height)};
  runtime.Ui().SetWindowSize(event.width, event.height);
}

void EventRouter::operator()(const platform::FocusEvent& event) {
  focused = event.gained;
  if (!focused) LetGoOfEverything();
  // Worked out from both flags: regaining focus while still minimised leaves the game paused.
  UpdatePause();
}

void EventRouter::operator()(const platform::MinimiseEvent& event) {
  minimised = event.minimised;
  if (minimised) LetGoOfEverything();
  UpdatePause();
}

void EventRouter::operator()(const platform::KeyEvent& event) {
  if (event.repeat || event.key == platform::Key::Unknown) return;
  if (event.down) {
    runtime.GetInput().KeyDown(event.key);
    // A loop key has gone to Input as well. Its flag is set through a pointer to member, so
    // another loop key takes a row in the table and a flag.
    for (const auto& [loopKey, request] : kLoopKeys) {
      if (loopKey == event.key) requests->*request = true;
    }
  } else {
    runtime.GetInput().KeyUp(event.key);
  }
}

void EventRouter::operator()(const platform::MouseButtonEvent& event) {
  if (event.button != platform::MouseButton::Left) return;
  const glm::vec2 point(static_cast<float>(event.x), static_cast<float>(event.y));
  mouseDown = event.down;
  if (event.down) {
    runtime.Ui().PointerDown(engine::kMousePointer, point);
  } else {
    runtime.Ui().PointerUp(engine::kMousePointer, point);
  }
}

void EventRouter::operator()(const platform::MouseMotionEvent& event) {
  runtime.Ui().PointerMove(engine::kMousePointer, {static_cast<float>(event.x), static_cast<float>(event.y)});
}

void EventRouter::operator()(const platform::TouchEvent& event) {
  const std::pair<std::int64_t, std::int64_t> finger{event.device, event.finger};
  // A touch at (0.5, 0.25) in a 1280 x 720 window lands on (640, 180).
  const glm::vec2 point = glm::vec2(event.x, event.y) * windowSize;
  const auto found = fingers.find(finger);
  if (event.phase == platform::TouchPhase::Down) {
    // Must come before the map entry is overwritten below, which would lose the old pointer's id.
    if (found != fingers.end()) runtime.Ui().PointerCancel(found->second);  // its up was lost
    const engine::PointerId id = nextFingerPointer++;
    fingers[finger] = id;
    runtime.Ui().PointerDown(id, point);
    return;
  }
  if (found == fingers.end()) return;
  if (event.phase == platform::TouchPhase::Motion) {
    runtime.Ui().PointerMove(found->second, point);
    return;
  }
  // Phases other than Down and Motion all end the touch here.
  runtime.Ui().PointerUp(found->second, point);
  fingers.erase(found);
}

void EventRouter::operator()(const platform::GamepadDeviceEvent& event) {
  if (!event.added) ReleasePad(event.gamepad);
}

void EventRouter::operator()(const platform::GamepadButtonEvent& event) {
  const engine::PadButton button = event.button;
  if (button == engine::PadButton::Count) return;
  std::set<engine::PadButton>& held = padHeld[event.gamepad];
  if (event.down) {
    held.insert(button);
    runtime.GetInput().PadButtonDown(button);
    return;
  }
  // Erased before the question below, or this pad would count as still holding the button.
  held.erase(button);
  if (!HeldByAnyPad(button)) runtime.GetInput().PadButtonUp(button);
}

// Two pads may hold the same button; it is up when neither does.
bool EventRouter::HeldByAnyPad(engine::PadButton button) const {
  for (const auto& [pad, buttons] : padHeld) {
    if (buttons.contains(button)) return true;
  }
  return false;
}

void EventRouter::operator()(const platform::GamepadAxisEvent& event) {
  if (event.axis != platform::GamepadAxis::LeftX && event.axis != platform::GamepadAxis::LeftY) return;
  // An event carries one axis; the other keeps its last value. LeftX 0.5, then LeftY -1, gives
  // (0.5, 1).
  glm::vec2& stick = sticks[event.gamepad];
  if (event.axis == platform::GamepadAxis::LeftX) {
    stick.x = event.value;
  } else {
    stick.y = -event.value;  // SDL's +Y is down; the game's is away from the player
  }
  stickPad = event.gamepad;
  FeedStick();
}

// With no pad chosen (-1) or no stick stored, Input gets a centred stick.
void EventRouter::FeedStick() {
  const auto found = sticks.find(stickPad);
  const glm::vec2 stick = found == sticks.end() ? glm::vec2(0) : found->second;
  runtime.GetInput().SetPadStick(stick.x, stick.y);
}

void EventRouter::ReleasePad(int pad) {
  const auto held = padHeld.find(pad);
  if (held != padHeld.end()) {
    // Moved out and the entry erased first, so HeldByAnyPad sees the other pads alone.
    const std::set<engine::PadButton> buttons = std::move(held->second);
    padHeld.erase(held);
    for (engine::PadButton button : buttons) {
      if (!HeldByAnyPad(button)) runtime.GetInput().PadButtonUp(button);
    }
  }
  sticks.erase(pad);
  // Unplugging a pad that was not driving the stick leaves the stick as it is.
  if (stickPad == pad) {
    stickPad = -1;
    FeedStick();
  }
}

void EventRouter::LetGoOfEverything() {
  runtime.GetInput().ReleaseAll();
  padHeld.clear();
  sticks.clear();
  stickPad = -1;
  if (mouseDown) runtime.Ui().PointerCancel(engine::kMousePointer);
  mouseDown = false;
  // A finger still on the screen is forgotten too: its moves are dropped until it goes down again,
  // under a new id.
  for (const auto& [finger, id] : fingers) runtime.Ui().PointerCancel(id);
  fingers.clear();
}

// May report the same state twice running, as when a minimised window also loses focus.
void EventRouter::UpdatePause() { runtime.NotifyPause(Paused()); }

}  // namespace app
