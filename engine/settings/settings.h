// engine/settings: the engine's own settings (how the game is shown, not what the player has won),
// kept in a small text file of the data folder apart from the save, so clearing or moving a save
// never changes them and a save never carries them.
//
// Contract
// - Values are 32-bit integers by key. Keys are lower_snake_case; the ones in use are listed below
//   (kReducedMotion ...), each with its range; an absent key reads the caller's fallback.
// - The file holds one "key=value" a line; blank lines and lines starting with '#' are skipped. A
//   line that is not a known key with an integer in its range is ignored with a warning
//   ("SETTINGS: ...") where the file is read, so a bad file never stops the game.
// - Open reads the file (absent: all fallbacks) and from then on every Set writes the whole file
//   through a temporary beside it that is renamed over it, so a crash leaves the old file or the
//   new one, never half of one. A file that cannot be written is logged once and the value still
//   holds for the run. Without Open nothing is read or written (tests, tools).
// - Lifetime: per run; the runtime owns it and provides it as a world service. Main thread only.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

struct SettingKey {
  std::string_view name;
  int min;
  int max;
};
// 1: no camera shake and no widening of the view at speed.
inline constexpr SettingKey kReducedMotion{"reduced_motion", 0, 1};
// The graphics quality level last applied (an index of the engine's quality list, lowest first):
// the level the engine starts at (Runtime::OpenSettings).
inline constexpr SettingKey kQualityLevel{"quality_level", 0, 2};
// The size of every label's text in percent of its own: 100, 125 or 150 (TextScale snaps a value
// between down to a step).
inline constexpr SettingKey kTextScale{"text_scale", 100, 150};
// 1: the marks of the targets and the captors take the palette told apart under every common
// colour-vision deficiency (their shapes and letters are the same in both palettes).
inline constexpr SettingKey kColourSafePalette{"colour_safe_palette", 0, 1};
// 1: a caption line names each sound that carries game information, with the side it comes from.
inline constexpr SettingKey kCaptions{"captions", 0, 1};
// 0: the attack control attacks for as long as it is held; 1: a press starts attacking and the
// next press stops it.
inline constexpr SettingKey kAttackMode{"attack_mode", 0, 1};

// The keys and the gamepad button of one input action (engine/input/bindings.h): "key_<action>"
// and "key_<action>_alt" hold a key's USB HID usage (engine/input/keys.h; 0 is no key, for the
// alternate only), "pad_<action>" a gamepad button's number (0 A, 1 B, 2 X, 3 Y, 4 Back, 5 Guide,
// 6 Start, 7 and 8 the sticks, 9 and 10 the shoulders, 11 to 14 the d-pad up, down, left, right).
// A number in range that names no key, or a set of bindings that gives one input two actions,
// is ignored where the bindings are read (engine::LoadBindings).
struct BindingKeys {
  SettingKey key;
  SettingKey alternate;
  SettingKey pad;
};
// In the order of engine::Action.
inline constexpr BindingKeys kBindingKeys[] = {
    {{"key_move_left", 1, 255}, {"key_move_left_alt", 0, 255}, {"pad_move_left", 0, 14}},
    {{"key_move_right", 1, 255}, {"key_move_right_alt", 0, 255}, {"pad_move_right", 0, 14}},
    {{"key_move_forward", 1, 255}, {"key_move_forward_alt", 0, 255}, {"pad_move_forward", 0, 14}},
    {{"key_move_back", 1, 255}, {"key_move_back_alt", 0, 255}, {"pad_move_back", 0, 14}},
    {{"key_attack", 1, 255}, {"key_attack_alt", 0, 255}, {"pad_attack", 0, 14}},
    {{"key_pause", 1, 255}, {"key_pause_alt", 0, 255}, {"pad_pause", 0, 14}},
    {{"key_back", 1, 255}, {"key_back_alt", 0, 255}, {"pad_back", 0, 14}},
    {{"key_submit", 1, 255}, {"key_submit_alt", 0, 255}, {"pad_submit", 0, 14}},
};

class EngineSettings {
 public:
  // Reads `file` and writes it through from now on.
  void Open(const std::filesystem::path& file);
  const std::optional<std::filesystem::path>& File() const { return file; }

  int Get(const SettingKey& key, int fallback) const;
  // Clamped to the key's range; false when the file could not be written (the value holds anyway).
  bool Set(const SettingKey& key, int value);
  // Several values at once, with one write of the file.
  bool Set(std::span<const std::pair<SettingKey, int>> changes);

  bool ReducedMotion() const { return Get(kReducedMotion, 0) == 1; }
  // 1, 1.25 or 1.5.
  float TextScale() const;
  bool ColourSafePalette() const { return Get(kColourSafePalette, 0) == 1; }
  bool Captions() const { return Get(kCaptions, 0) == 1; }
  bool AttackToggles() const { return Get(kAttackMode, 0) == 1; }

 private:
  bool Write();
  std::optional<std::filesystem::path> file;
  std::map<std::string, int, std::less<>> values;
  bool warnedWrite = false;
};

}  // namespace engine
