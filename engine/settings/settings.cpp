/*
 * Keeps range-checked integers in a map by key name and mirrors them to a text file. Open fills
 * the map from the lines that pass the key and range checks, and Get and TextScale read the map
 * alone. Both Set forms clamp and store, then, once Open has given a path, have Write replace the
 * whole file from the map. Comments and rejected lines are therefore gone from the file after the
 * first successful write.
 */
#include "engine/settings/settings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/log.h"

namespace engine {
namespace {

// Every key the file may hold; a line naming any other is ignored where it is read.
constexpr std::array kKnownKeys = {kReducedMotion,     kQualityLevel, kTextScale,
                                   kColourSafePalette, kCaptions,     kAttackMode};

const SettingKey* Known(std::string_view name) {
  for (const SettingKey& key : kKnownKeys)
    if (key.name == name) return &key;
  // Bound by reference because a pointer into the constexpr table outlives the call, while one
  // into a loop copy would dangle.
  for (const BindingKeys& binding : kBindingKeys) {
    for (const SettingKey* key : {&binding.key, &binding.alternate, &binding.pad})
      if (key->name == name) return key;
  }
  return nullptr;
}

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the whole text: "12x" stops short of the end, and "", "+5" or a value
  // beyond int report an error.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

void EngineSettings::Open(const std::filesystem::path& path) {
  file = path;
  values.clear();
  std::ifstream in(path);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    const std::string_view text = Trimmed(line);
    if (text.empty() || text.front() == '#') continue;
    const auto equals = text.find('=');
    const SettingKey* key =
        equals == std::string_view::npos ? nullptr : Known(Trimmed(text.substr(0, equals)));
    const std::optional<int> value = key ? ParseInt(Trimmed(text.substr(equals + 1))) : std::nullopt;
    // The null tests come first because the range tests dereference both.
    if (!key || !value || *value < key->min || *value > key->max) {
      log::Warning("SETTINGS", path.string(), ":", number, ": '", text,
                   "' is not a setting in range; ignored");
      continue;
    }
    // A key given twice keeps its last valid line; a bad line after a good one leaves the good
    // value standing.
    values[std::string(key->name)] = *value;
  }
}

int EngineSettings::Get(const SettingKey& key, int fallback) const {
  const auto found = values.find(key.name);
  return found == values.end() ? fallback : found->second;
}

float EngineSettings::TextScale() const {
  const int percent = Get(kTextScale, kTextScale.min);
  constexpr int kStep = 25;
  // Integer division drops to the step below: 130 / 25 * 25 is 125, returned as 1.25.
  return static_cast<float>(std::clamp(percent, kTextScale.min, kTextScale.max) / kStep * kStep) / 100.0f;
}

bool EngineSettings::Set(const SettingKey& key, int value) {
  const std::pair<SettingKey, int> change{key, value};
  return Set(std::span(&change, 1));
}

bool EngineSettings::Set(std::span<const std::pair<SettingKey, int>> changes) {
  for (const auto& [key, value] : changes)
    values[std::string(key.name)] = std::clamp(value, key.min, key.max);
  // Write dereferences the path, so it runs only once there is one; without it, storing the value
  // counts as success.
  return !file || Write();
}

bool EngineSettings::Write() {
  std::ostringstream text;
  text << "# Stomptown's display settings (the save is prefs.sqlite3)\n";
  for (const auto& [name, value] : values) text << name << '=' << value << '\n';
  std::filesystem::path temporary = *file;
  temporary += ".tmp";
  std::error_code error;
  {
    // The inner scope closes the stream before the rename, which Windows can refuse while the file
    // is open.
    std::ofstream out(temporary, std::ios::trunc);
    out << text.str();
    out.flush();
    if (!out) error = std::make_error_code(std::errc::io_error);
  }
  if (!error) std::filesystem::rename(temporary, *file, error);
  if (error) {
    // This call reuses `error` and may clear it, so the branch returns false without testing it
    // again.
    std::filesystem::remove(temporary, error);
    if (!warnedWrite)
      log::Warning("SETTINGS", "cannot write ", file->string(), "; the settings hold for this run only");
    warnedWrite = true;
    return false;
  }
  return true;
}

}  // namespace engine
