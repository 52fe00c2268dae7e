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
#include <string>
#include <string_view>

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

class EngineSettings {
 public:
  // Reads `file` and writes it through from now on.
  void Open(const std::filesystem::path& file);
  const std::optional<std::filesystem::path>& File() const { return file; }

  int Get(const SettingKey& key, int fallback) const;
  // Clamped to the key's range; false when the file could not be written (the value holds anyway).
  bool Set(const SettingKey& key, int value);

  bool ReducedMotion() const { return Get(kReducedMotion, 0) == 1; }

 private:
  bool Write();
  std::optional<std::filesystem::path> file;
  std::map<std::string, int, std::less<>> values;
  bool warnedWrite = false;
};

}  // namespace engine
