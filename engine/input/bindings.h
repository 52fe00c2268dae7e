// engine/input/bindings: which keys and gamepad buttons drive the game's actions; the player
// changes them in the settings and they are kept in the engine's settings file.
//
// Contract
// - Eight actions (Action): the four moves feed the axes ("Horizontal", "Vertical") and the
//   buttons of the same names; Attack, Pause, Back and Submit feed those buttons. Each has two
//   key slots (the second may be empty, Key::Unknown) and one gamepad button.
// - An action is used in play (the moves, Attack, Pause), in the menus (the moves, which move the
//   focus there, Back, Submit) or both. One key or pad button drives at most one action of each
//   place, so Space may attack in play while Return submits in the menus, and pad A may do both;
//   a change that would give an input a second action of a place it is used in is refused and
//   the old binding kept. F3, F11 and F12 are never bound (KeyIsReserved).
// - LoadBindings reads the settings file's "key_..." and "pad_..." values (engine/settings):
//   a value that names no key is ignored with a warning ("INPUT: ..."), its slot keeping the
//   default; a stored set in which one input has two actions of a place is ignored whole, with a
//   warning, for the defaults. StoreBindings writes every slot in one write of the file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/input/keys.h"

namespace engine {

class EngineSettings;

// Upper-case name for the screen ("A", "START", "D-PAD UP").
std::string_view PadButtonName(PadButton button);

enum class Action : std::uint8_t {
  MoveLeft,
  MoveRight,
  MoveForward,
  MoveBack,
  Attack,
  Pause,
  Back,
  Submit,
  Count
};
inline constexpr std::size_t kActionCount = static_cast<std::size_t>(Action::Count);
inline constexpr std::size_t kKeysPerAction = 2;

// The input button an action feeds ("MoveLeft", "Attack" ...).
std::string_view ActionButtonName(Action action);

struct ActionBinding {
  std::array<Key, kKeysPerAction> keys{};  // Key::Unknown: the slot is empty
  PadButton pad = PadButton::A;
  bool operator==(const ActionBinding&) const = default;
};

// What became of a change: bound (also when nothing changed), or refused because `holder`
// already has the input, or because the key is reserved.
struct BindResult {
  enum class Kind : std::uint8_t { Bound, Taken, Reserved };
  Kind kind = Kind::Bound;
  Action holder = Action::Count;
  bool Bound() const { return kind == Kind::Bound; }
};

class Bindings {
 public:
  // Arrows and W A S D move, Space attacks, Escape pauses and goes back, Return submits; the
  // d-pad moves, pad A attacks and submits, Start pauses, B goes back.
  static Bindings Defaults();

  const ActionBinding& Of(Action action) const { return actions[Index(action)]; }
  // `slot` below kKeysPerAction. Key::Unknown empties a slot but the first (refused as Reserved).
  BindResult BindKey(Action action, std::size_t slot, Key key);
  BindResult BindPad(Action action, PadButton button);
  // The action (`action` itself through its other slot included) of a place `action` is used in
  // that `key` already drives, other than in `slot` of `action`; or nullopt.
  std::optional<Action> KeyHolder(Action action, std::size_t slot, Key key) const;
  // The other action of a place `action` is used in that `button` drives, or nullopt.
  std::optional<Action> PadHolder(Action action, PadButton button) const;
  // True when no input drives two actions of one place.
  bool Consistent() const;

  bool operator==(const Bindings&) const = default;

 private:
  friend Bindings LoadBindings(const EngineSettings& settings);
  static std::size_t Index(Action action) { return static_cast<std::size_t>(action); }
  std::array<ActionBinding, kActionCount> actions{};
};

Bindings LoadBindings(const EngineSettings& settings);
bool StoreBindings(EngineSettings& settings, const Bindings& bindings);

}  // namespace engine
