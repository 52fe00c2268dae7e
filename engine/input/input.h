// engine/input: named axes and buttons fed by the keyboard, a gamepad and the on-screen joystick.
//
// Contract
// - Axes "Horizontal" (+1 right) and "Vertical" (+1 up / forward) read from -1 to 1. An unknown
//   axis reads 0 and logs one warning per name. Each axis is the value of largest magnitude among
//   its sources (keyboard, gamepad left stick, on-screen joystick); a test override replaces it.
// - Keys and pad buttons drive actions through the bindings (engine/input/bindings.h; the
//   defaults until SetBindings). The keys of the moves drive "Horizontal" (MoveLeft -1, MoveRight
//   +1) and "Vertical" (MoveBack -1, MoveForward +1), and so do their pad buttons (the d-pad).
//   The value moves toward the pressed direction (both or none pressed: 0) by kKeySensitivity
//   units per second, falls back by kKeyGravity units per second, and jumps to 0 first when the
//   pressed direction is the opposite of its sign, like a stick let go and pushed the other way.
// - Gamepad left stick: a radial dead zone of kStickDeadZone, rescaled so that the edge of the
//   dead zone reads 0 and full deflection reads 1.
// - On-screen joystick: engine/ui sets it through SetJoystick; clamped to the unit circle.
// - Buttons, one per action: "MoveLeft", "MoveRight", "MoveForward", "MoveBack" (the keys and pad
//   buttons of the moves, not the stick), "Attack", "Pause", "Back" (the menus' back and close
//   buttons) and "Submit" (presses the focused widget); one key may drive two of them when they
//   are used in different places. GetButton is held now, GetButtonDown is "pressed since the
//   previous frame" and holds for one whole frame, also for a press released before the frame
//   ran. Unknown buttons read false (one warning).
// - Capture (the settings' remapping): after BeginCapture the first key or pad button pressed
//   (the reserved keys aside) is kept for TakeCapture and drives nothing in that frame; it is
//   then held as usual. Replacing the bindings or ReleaseAll ends a capture.
// - On-screen buttons: engine/ui holds a named button through SetScreenButton while a pointer
//   holds a Button bound to it (the attack control under a finger). GetButton reads it held like a
//   key; GetButtonDown does not see it, because the on-screen button answers its press with its
//   own click, and a key bound to the same button (ButtonHotkey) must not click it a second time.
// - The app reports device state at any time between frames (KeyDown ..., repeats are ignored);
//   the Events stage of World::Frame (or Advance in tests) turns it into this frame's values.
//   Smoothing runs on the unscaled frame time, so the axes work at time scale 0 (pause menus).
// - Lifetime: the state is per run; ReleaseAll forgets held keys (focus lost, scene reload by app).
// - Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/world.h"
#include "engine/input/bindings.h"
#include "engine/input/keys.h"

namespace engine {

// A key reaches full deflection in two frames at 60 fps and lets go as fast: a turn answers at
// once, and the step of one frame still softens a tap.
inline constexpr float kKeySensitivity = 30.0f;  // units per second toward the pressed value
inline constexpr float kKeyGravity = 30.0f;      // units per second back to 0
inline constexpr float kStickDeadZone = 0.2f;

class Input final : public System {
 public:
  // The services slot World::AddSystem fills with it.
  static constexpr Input* Services::*kServiceSlot = &Services::input;
  Input();

  // ---- Device state, from the app (any time between frames)
  void KeyDown(Key key);
  void KeyUp(Key key);
  void PadButtonDown(PadButton button);
  void PadButtonUp(PadButton button);
  // Left stick, each in -1..1, `up` positive when pushed away from the player (flip SDL's Y).
  void SetPadStick(float right, float up);
  // The on-screen joystick's deflection (x right, y up), unit circle; {0,0} when released.
  void SetJoystick(glm::vec2 value);
  // Whether an on-screen control holds the named button now; unknown names are refused (warned).
  void SetScreenButton(std::string_view name, bool held);
  // Lets go of every key, pad button, stick, on-screen button and the joystick (focus lost).
  void ReleaseAll();

  // ---- Bindings (engine/input/bindings.h)
  const Bindings& GetBindings() const { return bindings; }
  void SetBindings(const Bindings& replacement);

  // ---- Capture of the next press
  using Captured = std::variant<Key, PadButton>;
  void BeginCapture();
  void CancelCapture() { capturing = false; }
  bool Capturing() const { return capturing; }
  // The press the capture kept, once; nullopt before one came.
  std::optional<Captured> TakeCapture();

  // ---- The names, in a fixed order (a recorder keeps them with what it recorded)
  static std::span<const std::string_view> AxisNames();
  static std::span<const std::string_view> ButtonNames();

  // ---- This frame's values
  float GetAxis(std::string_view name) const;
  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  bool GetKey(Key key) const;
  bool GetKeyDown(Key key) const;  // went down since the previous frame

  // ---- Tests and scripts
  // The axis reads `value` (clamped to -1..1) until ClearOverrides; unknown names are refused.
  void SetAxisOverride(std::string_view name, float value);
  void ClearOverrides();
  // A press and release of the button, seen by GetButtonDown in the next frame.
  void PressButton(std::string_view name);

  // One frame: latches presses and moves the keyboard axes by `deltaTime` unscaled seconds.
  void Advance(float deltaTime);
  void RunStage(Stage stage, World& world) override;

 private:
  struct AxisState {
    float keyboard = 0;
    float stick = 0;
    float joystick = 0;
    bool overridden = false;
    float overrideValue = 0;
  };
  static constexpr std::size_t kAxisCount = 2;
  static constexpr std::size_t kButtonCount = kActionCount;
  static constexpr std::size_t kKeyCount = kKeySlots;
  static constexpr std::size_t kPadCount = static_cast<std::size_t>(PadButton::Count);

  int AxisIndex(std::string_view name) const;    // -1 and one warning when unknown
  int ButtonIndex(std::string_view name) const;  // the same
  float KeyTarget(std::size_t axis) const;
  bool ButtonHeld(std::size_t button) const;
  bool ActionDownThisFrame(std::size_t action) const;
  void LatchCapture();

  std::array<AxisState, kAxisCount> axes{};
  std::array<bool, kKeyCount> keysHeld{};
  std::array<bool, kKeyCount> keysPressed{};    // since the last Advance
  std::array<bool, kKeyCount> keysDownFrame{};  // this frame's edges
  std::array<bool, kPadCount> padHeld{};
  std::array<bool, kPadCount> padPressed{};
  std::array<bool, kButtonCount> screenHeld{};      // SetScreenButton
  std::array<bool, kButtonCount> buttonsPressed{};  // PressButton since the last Advance
  std::array<bool, kButtonCount> buttonsDownFrame{};
  Bindings bindings = Bindings::Defaults();
  bool capturing = false;
  std::optional<Captured> captured;
  mutable std::set<std::string, std::less<>> warned;  // unknown names already reported
};

}  // namespace engine
