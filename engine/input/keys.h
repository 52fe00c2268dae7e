// engine/input/keys: the keys the game reads, shared by the window (which translates the
// platform's key codes into them) and the input system (which turns them into axes and buttons).
// Every other key arrives as Key::Unknown.
#pragma once

#include <cstdint>

namespace engine {

enum class Key : std::uint8_t {
  Unknown,
  Left,
  Right,
  Up,
  Down,
  W,
  A,
  S,
  D,
  Space,
  Escape,
  Return,
  F3,
  F11,
  F12,
  Count
};

}  // namespace engine
