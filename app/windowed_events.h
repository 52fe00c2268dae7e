// app/windowed_events: what the window's events do to the game.
//
// - Keys go to engine::Input (arrows / WASD axes, Space = Attack, Escape = Pause, Return = Submit);
//   auto-repeats are dropped. F3, F11 and F12 (first press only) become loop requests.
// - The left mouse button and its motion are UI pointer 0. Each finger that goes down (known by its
//   device and finger id) becomes a UI pointer of its own, numbered from 1 and never reused in a
//   run, until it goes up; its position is scaled from 0..1 to the window's drawable pixels. A
//   finger going down again without its up lets go of the first touch without a click; moves and
//   ups of fingers not down are dropped. So the joystick and an action control take two fingers.
//   (Mouse stand-ins made from fingers never get here: the window drops them.)
// - Gamepads, hot-plugged: the left stick of the pad moved last drives Input's stick (up positive,
//   so SDL's Y is flipped); A, B, X, Y, Back and Start are Input's pad buttons (A = Attack, Start =
//   Pause). A pad unplugged lets go of its buttons and its stick.
// - The game pauses (Runtime::NotifyPause) while the window is unfocused or minimised and resumes
//   when it is neither; losing focus or minimising (a phone or a browser tab sent to the
//   background) also lets go of every key, button, pointer and finger.
// - A resize tells the UiSystem the new size.
// Lifetime: one per windowed run, main thread only.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>

#include "engine/input/input.h"
#include "engine/platform/window.h"
#include "engine/runtime/runtime.h"

namespace app {

// What the events ask of the loop itself; the loop clears what it has done.
struct LoopRequests {
  bool quit = false;
  bool toggleOverlay = false;
  bool toggleFullscreen = false;
  bool screenshot = false;
};

class EventRouter {
 public:
  EventRouter(engine::Runtime& runtime, int width, int height);

  void Route(const engine::platform::Event& event, LoopRequests& requests);
  bool Paused() const { return !focused || minimised; }
  bool Minimised() const { return minimised; }

  // The event kinds, for std::visit.
  void operator()(const engine::platform::QuitEvent& event);
  void operator()(const engine::platform::ResizeEvent& event);
  void operator()(const engine::platform::FocusEvent& event);
  void operator()(const engine::platform::MinimiseEvent& event);
  void operator()(const engine::platform::KeyEvent& event);
  void operator()(const engine::platform::MouseButtonEvent& event);
  void operator()(const engine::platform::MouseMotionEvent& event);
  void operator()(const engine::platform::TouchEvent& event);
  void operator()(const engine::platform::GamepadDeviceEvent& event);
  void operator()(const engine::platform::GamepadButtonEvent& event);
  void operator()(const engine::platform::GamepadAxisEvent& event);

 private:
  void UpdatePause();
  void LetGoOfEverything();
  void ReleasePad(int pad);
  bool HeldByAnyPad(engine::PadButton button) const;
  void FeedStick();

  engine::Runtime& runtime;
  LoopRequests* requests = nullptr;  // during Route
  glm::vec2 windowSize;
  bool focused = true;
  bool minimised = false;
  bool mouseDown = false;
  std::map<std::pair<std::int64_t, std::int64_t>, engine::PointerId> fingers;  // down: (device, finger)
  engine::PointerId nextFingerPointer = 1;
  std::unordered_map<int, glm::vec2> sticks;                     // per pad, x right, y up
  std::unordered_map<int, std::set<engine::PadButton>> padHeld;  // per pad
  int stickPad = -1;                                             // the pad moved last
};

}  // namespace app
