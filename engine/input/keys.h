// engine/input/keys: the keys and gamepad buttons the game reads, shared by the window (which
// translates the platform's codes into them) and the input system (which turns them into axes and buttons).
//
// Each key's value is its USB HID keyboard usage (the numbering SDL's scancodes follow), so a
// binding stored as a number means the same physical key in every build. Every other key arrives
// as Key::Unknown. KeyName gives the player-facing name; KeyFromCode checks a stored number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// One line per block of the usage table.
// clang-format off
enum class Key : std::uint8_t {
  Unknown = 0,
  A = 4, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num1 = 30, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9, Num0,
  Return = 40, Escape, Backspace, Tab, Space, Minus, Equals, LeftBracket, RightBracket, Backslash,
  Semicolon = 51, Apostrophe, Grave, Comma, Period, Slash,
  F1 = 58, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Insert = 73, Home, PageUp, Delete, End, PageDown, Right, Left, Down, Up,
  Keypad1 = 89, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9, Keypad0,
  LeftCtrl = 224, LeftShift, LeftAlt,
  RightCtrl = 228, RightShift, RightAlt,
};
// clang-format on

// Numbered as SDL numbers a game controller's buttons (the numbers kept in the settings file);
// the window reports a button it does not name as Count.
enum class PadButton : std::uint8_t {
  A,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Count
};

// Room for every key value (the state arrays of engine/input are indexed by it).
inline constexpr std::size_t kKeySlots = 256;

namespace keys_detail {

struct Named {
  Key key;
  std::string_view name;
};
// The keys whose name is not their own letter or digit.
inline constexpr Named kNamed[] = {
    {Key::Return, "RETURN"},
    {Key::Escape, "ESCAPE"},
    {Key::Backspace, "BACKSPACE"},
    {Key::Tab, "TAB"},
    {Key::Space, "SPACE"},
    {Key::Minus, "-"},
    {Key::Equals, "="},
    {Key::LeftBracket, "["},
    {Key::RightBracket, "]"},
    {Key::Backslash, "\\"},
    {Key::Semicolon, ";"},
    {Key::Apostrophe, "'"},
    {Key::Grave, "`"},
    {Key::Comma, ","},
    {Key::Period, "."},
    {Key::Slash, "/"},
    {Key::F1, "F1"},
    {Key::F2, "F2"},
    {Key::F3, "F3"},
    {Key::F4, "F4"},
    {Key::F5, "F5"},
    {Key::F6, "F6"},
    {Key::F7, "F7"},
    {Key::F8, "F8"},
    {Key::F9, "F9"},
    {Key::F10, "F10"},
    {Key::F11, "F11"},
    {Key::F12, "F12"},
    {Key::Insert, "INSERT"},
    {Key::Home, "HOME"},
    {Key::PageUp, "PAGE UP"},
    {Key::Delete, "DELETE"},
    {Key::End, "END"},
    {Key::PageDown, "PAGE DOWN"},
    {Key::Right, "RIGHT"},
    {Key::Left, "LEFT"},
    {Key::Down, "DOWN"},
    {Key::Up, "UP"},
    {Key::Keypad1, "PAD 1"},
    {Key::Keypad2, "PAD 2"},
    {Key::Keypad3, "PAD 3"},
    {Key::Keypad4, "PAD 4"},
    {Key::Keypad5, "PAD 5"},
    {Key::Keypad6, "PAD 6"},
    {Key::Keypad7, "PAD 7"},
    {Key::Keypad8, "PAD 8"},
    {Key::Keypad9, "PAD 9"},
    {Key::Keypad0, "PAD 0"},
    {Key::LeftCtrl, "L CTRL"},
    {Key::LeftShift, "L SHIFT"},
    {Key::LeftAlt, "L ALT"},
    {Key::RightCtrl, "R CTRL"},
    {Key::RightShift, "R SHIFT"},
    {Key::RightAlt, "R ALT"},
};

constexpr int Code(Key key) { return static_cast<int>(key); }

// Letters and digits name themselves: one static string of them, viewed a character at a time.
inline constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
inline constexpr std::string_view kDigits = "1234567890";  // the order of the number row

}  // namespace keys_detail

// Upper-case name for the screen ("W", "SPACE", "LEFT", "L SHIFT"); empty for Unknown.
constexpr std::string_view KeyName(Key key) {
  using namespace keys_detail;
  const int code = Code(key);
  if (code >= Code(Key::A) && code <= Code(Key::Z)) return kLetters.substr(code - Code(Key::A), 1);
  if (code >= Code(Key::Num1) && code <= Code(Key::Num0)) return kDigits.substr(code - Code(Key::Num1), 1);
  for (const Named& named : kNamed) {
    if (named.key == key) return named.name;
  }
  return {};
}

// The key with this HID usage, or nullopt when the game reads no such key (Unknown included).
constexpr std::optional<Key> KeyFromCode(int code) {
  if (code <= 0 || code >= static_cast<int>(kKeySlots)) return std::nullopt;
  const Key key = static_cast<Key>(code);
  if (KeyName(key).empty()) return std::nullopt;
  return key;
}

// F3, F11 and F12 belong to the window loop (overlay, full screen, screenshot): never bound.
constexpr bool KeyIsReserved(Key key) { return key == Key::F3 || key == Key::F11 || key == Key::F12; }

}  // namespace engine
