// engine/ui: the on-screen widgets: canvas, rect layout, buttons, labels, fill bars, panels, the
// on-screen joystick, pointer input and the draw list the renderer paints.
//
// Sections: units and layout | Canvas, UiRect | widgets | draw list | UiSystem.
//
// Contract
// - Units. Layout values are reference pixels of the canvas (1920x1080 unless set), origin at
//   the top left, +x right, +y down. Results (hit tests, draw list) are window pixels, same axes.
// - Scaling ("expand"): scale = min(window / reference) over both axes, so the whole reference
//   area always fits; the canvas then covers the whole window (window / scale reference pixels),
//   so widgets anchored to an edge stay on that edge at any aspect. CanvasScale::MatchHeight
//   instead takes scale = window height / reference height (wider windows show more width).
// - Tree. A root object with an enabled Canvas is a canvas. Its descendants lay out inside their
//   parent's rect: an object with a UiRect from its anchors, one without takes its parent's rect.
//   Only objects active in the hierarchy with enabled components take part, in hierarchy order:
//   later siblings and children draw over earlier ones and are hit first. Canvases draw in
//   sortOrder, then root order.
// - Pointers (PointerDown / Move / Up / Cancel, window pixels; mouse = id 0, touches any other
//   id, so the app maps finger ids away from 0) are queued and dispatched in the Events stage;
//   only the mouse hovers. A pointer hits the top-most Button,
//   OnScreenJoystick or blocking Panel under it; the hit goes to the nearest Button or joystick at
//   or above the hit object (a badge or label on a button still presses the button). A Button
//   clicks when one pointer went down and up on it while it stayed active and interactable.
//   Each pointer keeps what it went down on until it goes up or is cancelled, whatever it crosses,
//   so fingers on different widgets (the joystick and the attack control) never disturb each other.
// - Action controls (a Button with `heldInput`) answer as the pointer lands: the button clicks at
//   once, its release clicks nothing, and while that pointer stays down (wherever it moves) the
//   named engine::Input button reads held. The hold ends when the pointer lifts or is cancelled, or
//   the button stops being clickable (its finger then holds nothing until it lifts).
// - Clicks run the button's onClick handlers in order, on a snapshot, so a handler may change the
//   list or deactivate the button. A click on an inactive, disabled or non-interactable button
//   does nothing. All the handlers of one click are one action of the world (World::ActionScope).
// - The on-screen joystick is grabbed by a pointer going down inside its circle, one pointer at a
//   time. It feeds engine::Input (the world's Input service; without one it feeds nothing) while
//   dragged, and drops to 0 on release and at once whenever it stops being active.
// - Focus (keyboard and gamepad): one button at a time may hold the focus, a Ref, so it reads
//   empty when its button goes. MoveFocus steps it to the nearest button in a direction among
//   those a tap could press (TapReaches) under a scope object, which keeps it inside the panel in
//   front; from no focus, or a focus a tap can no longer reach, it starts at the first such button
//   in reading order. While the focus is shown (after MoveFocus or SetFocus, until a pointer goes
//   down) the draw list ends with one Focus command: a ring round the focused button's rect.
// - The draw list is of the latest Render stage (add the UiSystem before the renderer, or call
//   BuildDrawList): the stage marks it stale and the first DrawList() after it lays it out, so a
//   headless run that never reads it pays no layout. It stays valid until the next build.
// - Lifetimes: widgets belong to their objects; UiSystem state (queued events, captures, window
//   size, draw list) is per run and holds handles only, never raw widget pointers across frames.
// - Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/world.h"

namespace engine {

// ============================================================ units and layout

using UiColor = glm::vec4;  // straight RGBA, 0..1
using PointerId = std::int64_t;
inline constexpr PointerId kMousePointer = 0;

// An axis-aligned rectangle; units are said where it is used.
struct ScreenRect {
  glm::vec2 min{0};
  glm::vec2 size{0};
  glm::vec2 Max() const { return min + size; }
  glm::vec2 Center() const { return min + size * 0.5f; }
  bool Contains(glm::vec2 point) const {
    return point.x >= min.x && point.y >= min.y && point.x < min.x + size.x && point.y < min.y + size.y;
  }
  bool operator==(const ScreenRect&) const = default;
};

// ============================================================ Canvas, UiRect

enum class CanvasScale : std::uint8_t { Expand, MatchHeight };

class Canvas final : public Component {
 public:
  glm::vec2 referenceResolution{1920, 1080};
  CanvasScale scaleMode = CanvasScale::Expand;
  int sortOrder = 0;  // higher draws later (on top)

  // Window pixels per reference pixel for a window of this size.
  float ScaleFor(glm::vec2 windowSize) const;
};

// Where a UI object sits inside its parent's rect (reference pixels).
//   anchor box = parent.min + anchorMin * parent.size .. parent.min + anchorMax * parent.size
//   size       = anchor box size + sizeDelta
//   pivot point = anchor box min + anchor box size * pivot + anchoredPosition
//   rect.min   = pivot point - size * pivot
// So with anchorMin == anchorMax the rect has size sizeDelta and its pivot sits anchoredPosition
// away from the anchor point; with anchors apart it stretches, sizeDelta growing or shrinking it.
class UiRect final : public Component {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0};
  glm::vec2 sizeDelta{100, 100};

  ScreenRect Compute(const ScreenRect& parent) const;

  // Shorthands for scene code.
  static UiRect Fixed(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);  // pivot = anchor
  static UiRect Stretch(glm::vec2 anchorMin = {0, 0}, glm::vec2 anchorMax = {1, 1}, float inset = 0);
};

// ============================================================ widgets

enum class TextAlign : std::uint8_t { Left, Center, Right };
enum class TextVAlign : std::uint8_t { Top, Middle, Bottom };
enum class FillOrigin : std::uint8_t { Left, Right };  // horizontal fills, growing from that side

class Button final : public Component {
 public:
  bool interactable = true;
  UiColor normalColor{1, 1, 1, 1};
  UiColor hoverColor{0.9f, 0.9f, 0.9f, 1};
  UiColor pressedColor{0.7f, 0.7f, 0.7f, 1};
  UiColor disabledColor{0.6f, 0.6f, 0.6f, 0.5f};
  std::string image;        // optional face image, resolved by the renderer; empty: a flat face
  float cornerRadius = 12;  // reference pixels
  // An engine::Input button name ("Attack") makes this an action control (see the contract above);
  // empty: an ordinary button that clicks on release.
  std::string heldInput;
  // Run in order on each click. Bound by scene code; copied with the button (Instantiate), and
  // handles captured by Bind follow the copy.
  std::vector<std::function<void()>> onClick;

  void AddListener(std::function<void()> handler) { onClick.push_back(std::move(handler)); }
  // Binds an operation of a component (declared on its class or on a base of it); the argument is
  // stored with the binding. A target that is gone by the time of the click is skipped with a warning.
  template <class T, class Owner>
  requires std::is_base_of_v<Owner, T>
  void Bind(T& target, void (Owner::*operation)());
  template <class T, class Owner>
  requires std::is_base_of_v<Owner, T>
  void Bind(T& target, void (Owner::*operation)(std::string), std::string argument);
  template <class T, class Owner>
  requires std::is_base_of_v<Owner, T>
  void Bind(T& target, void (Owner::*operation)(const std::string&), std::string argument);
  template <class T, class Owner>
  requires std::is_base_of_v<Owner, T>
  void Bind(T& target, void (Owner::*operation)(int), int argument);

  // Active in hierarchy, enabled and interactable.
  bool CanClick() const;
  // Runs the handlers when CanClick; returns whether it did.
  bool Click();

 private:
  template <class T, class Call>
  void BindCall(T& target, Call call);
  static void WarnTargetGone(const Button& button);
};

// Text size. Every label's font size is multiplied by the text scale (1 to 1.5: the world's
// EngineSettings TextScale, 1 without one) as far as its rect lets it grow: a label grows only
// while its longest word still fits the rect's width and its wrapped lines fit the rect's height
// (or the height they took at its own size, if more), and never drops below its own size. The fit
// is judged by EstimateTextWidth, so a headless run lays text out as the window does.
// The width of `text` on one line at `pixels`, by the average advances of DejaVu Sans (capitals,
// lower case and digits, spaces, the rest); a little wide rather than narrow.
float EstimateTextWidth(std::string_view text, float pixels, bool bold);

class TextLabel final : public Component {
 public:
  std::string text;
  float fontSize = 36;  // reference pixels
  UiColor color{1, 1, 1, 1};
  TextAlign align = TextAlign::Center;
  TextVAlign verticalAlign = TextVAlign::Middle;
  bool bold = false;
};

class FillImage final : public Component {
 public:
  UiColor color{1, 1, 1, 1};
  UiColor backgroundColor{0, 0, 0, 0};  // the empty part; transparent by default
  FillOrigin origin = FillOrigin::Left;

  float Fill() const { return fill; }
  void SetFill(float amount);  // clamped to 0..1; NaN reads 0

 private:
  float fill = 1;
};

class Panel final : public Component {
 public:
  UiColor color{0, 0, 0, 0.6f};
  std::string image;          // resolved by the renderer; empty: a flat colour
  float cornerRadius = 0;     // reference pixels
  bool blocksPointer = true;  // hides what lies beneath from pointers
};

// A filled regular polygon inside the largest circle of its rect: `sides` corners (3 to 12; any
// other number draws the circle itself), the first corner straight up when `rotationDegrees` is 0
// and turned clockwise on screen by it, with an outline `outlineWidth` reference pixels wide (0:
// none). Markers and arrows; it takes no pointer.
class UiShape final : public Component {
 public:
  UiColor color{1, 1, 1, 1};
  UiColor outlineColor{0, 0, 0, 0.8f};
  int sides = 0;
  float rotationDegrees = 0;
  float outlineWidth = 0;
};

// A circular pad (the largest circle in its rect). Dragging in it deflects the knob: offset from
// the centre divided by the pad radius, clamped to the unit circle, x right and y up.
class OnScreenJoystick final : public Component {
 public:
  UiColor padColor{1, 1, 1, 0.25f};
  UiColor knobColor{1, 1, 1, 0.6f};
  float knobScale = 0.4f;  // knob radius / pad radius

  glm::vec2 Value() const { return value; }
  bool Dragged() const { return pointer.has_value(); }

 protected:
  void OnDisable() override;

 private:
  friend class UiSystem;
  void Drag(PointerId id, glm::vec2 windowPoint, const ScreenRect& windowRect);
  void Release();
  void Feed() const;
  glm::vec2 value{0};
  std::optional<PointerId> pointer;
};

// ============================================================ draw list

enum class DrawKind : std::uint8_t { Panel, Fill, Button, Text, Joystick, Shape, Focus };
enum class WidgetState : std::uint8_t { Normal, Hover, Pressed, Disabled };

// One thing to paint, in window pixels. Fields not listed for a kind are left at their defaults.
struct DrawCommand {
  DrawKind kind = DrawKind::Panel;
  ScreenRect rect;  // all kinds: the widget's rect
  // Panel: background. Button: face colour for its state. Fill: the filled part. Text: the
  // glyphs. Joystick: the pad. Focus: the ring's inner band.
  UiColor color{1, 1, 1, 1};
  // Fill: the empty part. Joystick: the knob. Shape: the outline. Focus: the ring's outer band,
  // so the ring shows on light and dark faces alike.
  UiColor secondColor{0, 0, 0, 0};
  std::string text;    // Text
  std::string image;   // Panel, Button: image name, empty for none
  float fontSize = 0;  // Text
  TextAlign align = TextAlign::Center;
  TextVAlign verticalAlign = TextVAlign::Middle;
  bool bold = false;
  float fill = 0;  // Fill: 0..1
  FillOrigin fillOrigin = FillOrigin::Left;
  float cornerRadius = 0;                   // Panel, Button, Focus
  glm::vec2 knobCenter{0};                  // Joystick
  float knobRadius = 0;                     // Joystick; the pad's radius is half the rect's smaller side
  WidgetState state = WidgetState::Normal;  // Button
  int sides = 0;                            // Shape
  float rotationDegrees = 0;                // Shape
  float outlineWidth = 0;                   // Shape, Focus (each band), window pixels
};

// ============================================================ UiSystem

class UiSystem final : public System {
 public:
  // The services slot World::AddSystem fills with it.
  static constexpr UiSystem* Services::*kServiceSlot = &Services::ui;
  UiSystem();

  // Window size in pixels; 1920x1080 until told.
  void SetWindowSize(int width, int height);
  glm::vec2 WindowSize() const { return windowSize; }

  // Pointer events from the app, queued for the next Events stage.
  void PointerDown(PointerId id, glm::vec2 windowPoint);
  void PointerMove(PointerId id, glm::vec2 windowPoint);
  void PointerUp(PointerId id, glm::vec2 windowPoint);
  void PointerCancel(PointerId id);  // lets go without a click (focus lost, touch cancelled)

  // Headless clicks, run at once. Click: the button on the object at `path` (World::Find); false,
  // with a "UI: ..." log line, when there is no such object or button, or it cannot be clicked.
  static bool Click(World& world, std::string_view path);
  // The same for a path as Object::IndexedPath writes it (World::FindIndexed).
  static bool ClickIndexed(World& world, std::string_view path);
  // A press and release at this window point; true when a button clicked.
  bool ClickAt(World& world, glm::vec2 windowPoint);
  // Whether a tap at the centre of the button would press it: it can be clicked, is laid out, and
  // nothing that takes pointers (a blocking panel, another button) lies over its centre. A key that
  // stands for a button asks this, so it never reaches a button hidden from taps.
  bool TapReaches(World& world, const Button& button) const;

  // The object's rect in window pixels; nullopt when it is not laid out (inactive, not on a canvas).
  std::optional<ScreenRect> RectOf(World& world, const Object& object) const;

  // ---- Focus
  enum class FocusStep : std::uint8_t { Left, Right, Up, Down };
  // Steps the focus (see the contract) among the buttons at or below `scope`; shows it. Returns the
  // focused button, or nullptr when no button there can be reached (the focus is then dropped).
  Button* MoveFocus(World& world, const Object& scope, FocusStep step);
  // The focus on the first reachable button under `scope` in reading order, unless it is already
  // on a reachable one there; shows it when `show`. Returns the focused button or nullptr.
  Button* KeepFocusIn(World& world, const Object& scope, bool show);
  void SetFocus(Button& button);
  Button* Focused() const { return focus.Get(); }
  bool FocusShown() const { return focusShown && focus; }
  // Clicks the focused button when a tap could press it; true when it did.
  bool ClickFocused(World& world);

  // ---- Recording and replaying the player's clicks
  // Where a click came from: a pointer tap dispatched in the events stage, or a click made
  // between frames (a script, the bot, the app). A click that the frame's own code makes (a key
  // that stands for a button) is not reported: the key's press is the input that made it.
  enum class ClickSource : std::uint8_t { Pointer, BetweenFrames };
  using ClickObserver = std::function<void(const Button& button, ClickSource source)>;
  // One observer, told as the click begins (before the button's handlers); an empty function removes it.
  void SetClickObserver(ClickObserver observer) { clickObserver = std::move(observer); }
  // A click by indexed path (as ClickIndexed) in the next events stage, after the pointer events
  // queued before it: a recorded tap played back where the pointer's would have been dispatched.
  void QueueClick(std::string path);

  const std::vector<DrawCommand>& BuildDrawList(World& world);
  const std::vector<DrawCommand>& DrawList() const;

  void RunStage(Stage stage, World& world) override;

 private:
  enum class PointerPhase : std::uint8_t { Down, Move, Up, Cancel };
  struct PointerEvent {
    PointerPhase phase;
    PointerId id;
    glm::vec2 point;
  };
  // What a pointer that went down holds, until it goes up.
  struct Capture {
    Ref<Button> button;
    Ref<OnScreenJoystick> joystick;
    glm::vec2 point{0};   // its last position
    bool action = false;  // on an action control: clicked as it landed, holding its input button
  };

  void Dispatch(World& world, const PointerEvent& event);
  // Takes the widget under the pointer; true when that clicked an action control.
  bool Press(World& world, PointerId id, glm::vec2 point);
  void Move(World& world, PointerId id, glm::vec2 point);
  // Lets go of the pointer; true when that clicked a button.
  bool Lift(World& world, PointerId id, glm::vec2 point, bool cancelled);
  // Tells Input which buttons the action controls under pointers hold now.
  void FeedHeldInputs(World& world);

  friend class Button;
  // Button::Click reports here: the observer hears pointer taps and clicks between frames, and
  // only the outermost click (one a handler makes is part of it, and comes again with it).
  void ClickBegins(World& world, const Button& button);
  void ClickEnds() { --clicksRunning; }
  static bool ClickFound(Object* object, std::string_view path);

  glm::vec2 windowSize{1920, 1080};
  std::vector<PointerEvent> queued;
  std::vector<std::string> queuedClicks;
  ClickObserver clickObserver;
  bool dispatching = false;  // the events stage is dispatching pointer events or queued clicks
  int clicksRunning = 0;     // Button::Click calls under way, one inside another
  std::unordered_map<PointerId, Capture> captures;
  std::optional<glm::vec2> mousePoint;
  std::set<std::string, std::less<>> heldInputs;  // Input buttons the action controls hold
  Ref<Button> focus;
  bool focusShown = false;
  std::vector<DrawCommand> drawList;
  World* drawListStale = nullptr;  // the world of a Render stage not yet laid out
};

// ============================================================ template definitions

template <class T, class Call>
void Button::BindCall(T& target, Call call) {
  static_assert(std::is_base_of_v<Component, T>, "Button::Bind: the target must be a component");
  Ref<T> handle(target);
  onClick.push_back([handle, call, self = Ref<Button>(*this)]() {
    if (T* alive = handle.Get()) {
      call(*alive);
    } else if (self) {
      WarnTargetGone(*self);
    }
  });
}

template <class T, class Owner>
requires std::is_base_of_v<Owner, T>
void Button::Bind(T& target, void (Owner::*operation)()) {
  BindCall(target, [operation](T& t) { (t.*operation)(); });
}
template <class T, class Owner>
requires std::is_base_of_v<Owner, T>
void Button::Bind(T& target, void (Owner::*operation)(std::string), std::string argument) {
  BindCall(target, [operation, argument](T& t) { (t.*operation)(argument); });
}
template <class T, class Owner>
requires std::is_base_of_v<Owner, T>
void Button::Bind(T& target, void (Owner::*operation)(const std::string&), std::string argument) {
  BindCall(target, [operation, argument](T& t) { (t.*operation)(argument); });
}
template <class T, class Owner>
requires std::is_base_of_v<Owner, T>
void Button::Bind(T& target, void (Owner::*operation)(int), int argument) {
  BindCall(target, [operation, argument](T& t) { (t.*operation)(argument); });
}

}  // namespace engine
