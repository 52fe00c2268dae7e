// Input: device state in, this frame's axes and button edges out.
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <initializer_list>
#include <iterator>
#include <optional>

#include "engine/core/log.h"

namespace engine {
namespace {

// The moves that push each axis down and up.
struct AxisBinding {
  std::string_view name;
  Action negative;
  Action positive;
};
// Row order matters: SetPadStick and SetJoystick write left-right to axes[0] and up-down to
// axes[1].
constexpr AxisBinding kAxisBindings[] = {
    {"Horizontal", Action::MoveLeft, Action::MoveRight},
    {"Vertical", Action::MoveBack, Action::MoveForward},
};
constexpr std::size_t kAxes = std::size(kAxisBindings);
constexpr std::size_t kButtons = kActionCount;

constexpr Action ActionAt(std::size_t index) { return static_cast<Action>(index); }

std::size_t KeySlot(Key key) {
  const auto slot = static_cast<std::size_t>(key);
  return slot < kKeySlots ? slot : 0;  // anything else is Unknown
}
std::size_t PadSlot(PadButton button) {
  const auto slot = static_cast<std::size_t>(button);
  return slot < static_cast<std::size_t>(PadButton::Count) ? slot : 0;
}

float Clamp1(float value) { return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f; }

// Moves `current` toward `target` like a stick: at `sensitivity` toward a pressed value, at
// `gravity` back to rest, and straight through 0 when the direction reverses.
float Smooth(float current, float target, float deltaTime) {
  // Without the reset a reversal would first have to work its way back; from -0.8 with target 1
  // the value restarts at 0 and takes its first step up in the same call.
  if (target != 0 && current != 0 && (target > 0) != (current > 0)) current = 0;
  const float rate = target == 0 ? kKeyGravity : kKeySensitivity;
  const float step = rate * deltaTime;
  // Landing on a target that is within one step keeps the value from overshooting and swinging
  // around it: with a step of 0.1, 0.95 goes to 1, not 1.05.
  if (std::fabs(target - current) <= step) return target;
  return current + (target > current ? step : -step);
}

float LargestMagnitude(std::initializer_list<float> values) {
  float best = 0;
  for (float value : values) {
    // On a tie the earlier value stays, so {1, -1, 0} gives 1 and the keyboard wins in GetAxis.
    if (std::fabs(value) > std::fabs(best)) best = value;
  }
  return best;
}

}  // namespace

Input::Input() {
  static_assert(kAxes == kAxisCount && kButtons == kButtonCount,
                "Input: tables and state arrays differ in size");
}

// ---- Device state

void Input::KeyDown(Key key) {
  const std::size_t slot = KeySlot(key);
  if (slot == 0 || keysHeld[slot]) return;  // auto-repeat is not a new press
  keysHeld[slot] = true;
  // Kept apart from keysHeld so that a key pressed and released between two frames still counts as
  // a press in the next Advance.
  keysPressed[slot] = true;
}

void Input::KeyUp(Key key) { keysHeld[KeySlot(key)] = false; }

void Input::PadButtonDown(PadButton button) {
  const std::size_t slot = PadSlot(button);
  if (padHeld[slot]) return;
  padHeld[slot] = true;
  padPressed[slot] = true;
}

void Input::PadButtonUp(PadButton button) { padHeld[PadSlot(button)] = false; }

void Input::SetPadStick(float right, float up) {
  glm::vec2 stick(Clamp1(right), Clamp1(up));
  const float length = glm::length(stick);
  if (length < kStickDeadZone) {
    stick = {0, 0};
  } else {
    // Stretches what lies beyond the dead zone back to 0..1, so the stick leaves it without a
    // jump: with a dead zone of 0.2, a length of 0.6 gives 0.4 / 0.8 = 0.5. The min caps the
    // corners: (1, 1) becomes about (0.71, 0.71).
    const float rescaled = (std::min(length, 1.0f) - kStickDeadZone) / (1.0f - kStickDeadZone);
    stick *= rescaled / length;
  }
  axes[0].stick = stick.x;
  axes[1].stick = stick.y;
}

void Input::SetJoystick(glm::vec2 value) {
  if (!std::isfinite(value.x) || !std::isfinite(value.y)) value = {0, 0};
  const float length = glm::length(value);
  if (length > 1) value /= length;
  axes[0].joystick = value.x;
  axes[1].joystick = value.y;
}

void Input::SetScreenButton(std::string_view name, bool held) {
  const int index = ButtonIndex(name);
  // This sets a level only. GetButtonDown sees no edge from it; PressButton is what makes one.
  if (index >= 0) screenHeld[static_cast<std::size_t>(index)] = held;
}

// Presses waiting for the next Advance and axis overrides stay, and the keyboard axes ease back to
// 0 over the following frames.
void Input::ReleaseAll() {
  capturing = false;
  keysHeld.fill(false);
  padHeld.fill(false);
  screenHeld.fill(false);
  SetPadStick(0, 0);
  SetJoystick({0, 0});
}

// ---- Bindings and capture

void Input::SetBindings(const Bindings& replacement) {
  // Held state is stored by key and pad button, not by action, so a key held across the change
  // drives its new action at once.
  bindings = replacement;
  capturing = false;
}

void Input::BeginCapture() {
  capturing = true;
  // A result nobody took would otherwise make LatchCapture swallow presses before the new capture
  // has found its own.
  captured.reset();
}

std::optional<Input::Captured> Input::TakeCapture() {
  std::optional<Captured> taken = captured;
  captured.reset();
  return taken;
}

// The first press of this frame, in key order then pad order, ends the capture; it drives nothing.
void Input::LatchCapture() {
  // Starts at 1 because slot 0 is Key::Unknown. A reserved key is passed over and the capture goes
  // on.
  for (std::size_t slot = 1; slot < kKeyCount && capturing; ++slot) {
    const Key key = static_cast<Key>(slot);
    if (!keysDownFrame[slot] || KeyIsReserved(key)) continue;
    captured = key;
    capturing = false;
  }
  for (std::size_t slot = 0; slot < kPadCount && capturing; ++slot) {
    if (!padPressed[slot]) continue;
    captured = static_cast<PadButton>(slot);
    capturing = false;
  }
  if (!captured) return;
  // Advance reads these arrays next, so a Return just captured does not also count as Submit.
  keysDownFrame.fill(false);
  padPressed.fill(false);
}

std::span<const std::string_view> Input::AxisNames() {
  // Built once and kept for the life of the program, so the returned span stays valid.
  static const std::array<std::string_view, kAxes> names = [] {
    std::array<std::string_view, kAxes> made{};
    for (std::size_t i = 0; i < kAxes; ++i) made[i] = kAxisBindings[i].name;
    return made;
  }();
  return names;
}

std::span<const std::string_view> Input::ButtonNames() {
  static const std::array<std::string_view, kButtons> names = [] {
    std::array<std::string_view, kButtons> made{};
    for (std::size_t i = 0; i < kButtons; ++i) made[i] = ActionButtonName(ActionAt(i));
    return made;
  }();
  return names;
}

// ---- This frame's values

int Input::AxisIndex(std::string_view name) const {
  for (std::size_t i = 0; i < kAxes; ++i) {
    if (kAxisBindings[i].name == name) return static_cast<int>(i);
  }
  // emplace reports true only for a new name, so a lookup repeated each frame logs once.
  // ButtonIndex shares the same set.
  if (warned.emplace(name).second) log::Warning("INPUT", "no axis named '", name, "'; it reads 0");
  return -1;
}

int Input::ButtonIndex(std::string_view name) const {
  for (std::size_t i = 0; i < kButtons; ++i) {
    if (ActionButtonName(ActionAt(i)) == name) return static_cast<int>(i);
  }
  if (warned.emplace(name).second) log::Warning("INPUT", "no button named '", name, "'; it reads up");
  return -1;
}

float Input::GetAxis(std::string_view name) const {
  const int index = AxisIndex(name);
  if (index < 0) return 0;
  const AxisState& axis = axes[static_cast<std::size_t>(index)];
  // An override wins even at 0, so a script can hold an axis still whatever the devices report.
  if (axis.overridden) return axis.overrideValue;
  // The sources are not summed: full keyboard and full stick give 1, not 2.
  return LargestMagnitude({axis.keyboard, axis.stick, axis.joystick});
}

bool Input::ButtonHeld(std::size_t button) const {
  const ActionBinding& binding = bindings.Of(ActionAt(button));
  for (Key key : binding.keys) {
    if (key != Key::Unknown && keysHeld[KeySlot(key)]) return true;
  }
  return screenHeld[button] || padHeld[PadSlot(binding.pad)];
}

bool Input::ActionDownThisFrame(std::size_t action) const {
  const ActionBinding& binding = bindings.Of(ActionAt(action));
  for (Key key : binding.keys) {
    if (key != Key::Unknown && keysDownFrame[KeySlot(key)]) return true;
  }
  return padPressed[PadSlot(binding.pad)];
}

bool Input::GetButton(std::string_view name) const {
  const int index = ButtonIndex(name);
  return index >= 0 && ButtonHeld(static_cast<std::size_t>(index));
}

bool Input::GetButtonDown(std::string_view name) const {
  const int index = ButtonIndex(name);
  return index >= 0 && buttonsDownFrame[static_cast<std::size_t>(index)];
}

bool Input::GetKey(Key key) const { return keysHeld[KeySlot(key)]; }
bool Input::GetKeyDown(Key key) const { return keysDownFrame[KeySlot(key)]; }

// ---- Tests and scripts

void Input::SetAxisOverride(std::string_view name, float value) {
  const int index = AxisIndex(name);
  if (index < 0) return;
  AxisState& axis = axes[static_cast<std::size_t>(index)];
  axis.overridden = true;
  axis.overrideValue = Clamp1(value);
}

void Input::ClearOverrides() {
  for (AxisState& axis : axes) axis.overridden = false;
}

// Gives one down edge in the next Advance and leaves GetButton unchanged. Repeated calls before
// then merge into one press.
void Input::PressButton(std::string_view name) {
  const int index = ButtonIndex(name);
  if (index >= 0) buttonsPressed[static_cast<std::size_t>(index)] = true;
}

// ---- The frame

float Input::KeyTarget(std::size_t axis) const {
  const AxisBinding& binding = kAxisBindings[axis];
  const auto held = [this](Action action) {
    return ButtonHeld(static_cast<std::size_t>(action)) ? 1.0f : 0.0f;
  };
  // Both directions held give 1 - 1 = 0, which Smooth treats as released. ButtonHeld also counts
  // the bound pad buttons and screen buttons, so those are smoothed too.
  return held(binding.positive) - held(binding.negative);
}

void Input::Advance(float deltaTime) {
  if (!std::isfinite(deltaTime) || deltaTime < 0) deltaTime = 0;
  for (std::size_t i = 0; i < kAxes; ++i)
    axes[i].keyboard = Smooth(axes[i].keyboard, KeyTarget(i), deltaTime);

  // The order matters: presses move into the frame's array, a capture may then clear them, and
  // only after that are the button edges made. Presses arriving after this Advance wait for the
  // next.
  keysDownFrame = keysPressed;
  keysPressed.fill(false);
  if (capturing) LatchCapture();
  for (std::size_t i = 0; i < kButtons; ++i)
    buttonsDownFrame[i] = buttonsPressed[i] || ActionDownThisFrame(i);
  buttonsPressed.fill(false);
  padPressed.fill(false);
}

void Input::RunStage(Stage stage, World& world) {
  // World::Frame runs this stage first, so the frame's later steps see the same edges. deltaTime
  // is the unscaled step, so the axes keep moving while game time is held.
  if (stage == Stage::Events) Advance(world.GetTime().deltaTime);
}

}  // namespace engine
