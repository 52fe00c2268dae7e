/*
 * Turns kinds and maps into preference keys, stores and reads the chosen level and map, and checks
 * stored integers before use. The key builders draw on one table of kinds. The two checks, for
 * list positions and for ranges, share a warning that is logged once a run for each key and value.
 */
#include "state/progress.h"

#include <utility>

#include "engine/core/log.h"
#include "state/run.h"

namespace state {
namespace {

// Read by Index(kind), so the rows must keep that order. With the shared prefix, variant 2 of Bear
// and of Tiger both have the key "TigerUnlock2".
constexpr std::array<KindInfo, 4> kKinds = {{
    {'d', "Dino", "DinoUnlock"},
    {'b', "Bear", "TigerUnlock"},  // shared with the Tiger: part of the save format
    {'g', "Gorilla", "GorillaUnlock"},
    {'t', "Tiger", "TigerUnlock"},
}};

std::string_view MapWord(Map map) { return map == Map::City ? "City" : "Rural"; }

}  // namespace

const KindInfo& Info(AnimalKind kind) { return kKinds[Index(kind)]; }

std::string VariantKey(AnimalKind kind) { return std::string(Info(kind).name); }

std::string VariantUnlockKey(AnimalKind kind, int variant) {
  return std::string(Info(kind).unlockPrefix) + std::to_string(variant);
}

// The Dino's Village flag, for example, is "dRural".
std::string MapFlagKey(AnimalKind kind, Map map) { return Info(kind).letter + std::string(MapWord(map)); }

std::string LevelKey(AnimalKind kind, Map map) {
  return Info(kind).letter + std::string("Level_") + std::to_string(MapNumber(map));
}

std::string UnlockKey(AnimalKind kind, Map map) {
  return std::string("UnlocLevel") + Info(kind).letter + "_" + std::to_string(MapNumber(map));
}

std::optional<AnimalKind> FirstSelectedKind() {
  // If several flags are 1, the earlier kind in kAllKinds wins.
  for (AnimalKind kind : kAllKinds) {
    if (SelectionFlag(kind) == 1) return kind;
  }
  return std::nullopt;
}

void WriteLevelChoice(engine::prefs::PreferenceStore& prefs, AnimalKind kind, Map map, std::int32_t level) {
  // Has to be a named local: a temporary would end before the writes below.
  const engine::prefs::Transaction choice(prefs);
  prefs.SetInt(LevelKey(kind, map), level);
  for (Map each : kAllMaps) prefs.SetInt(MapFlagKey(kind, each), each == map ? 1 : 0);
}

std::optional<Map> ChosenMap(const engine::prefs::PreferenceStore& prefs, AnimalKind kind) {
  // Only a 1 counts as chosen, and City wins if both flags are 1.
  if (prefs.GetInt(MapFlagKey(kind, Map::City)) == 1) return Map::City;
  if (prefs.GetInt(MapFlagKey(kind, Map::Village)) == 1) return Map::Village;
  return std::nullopt;
}

namespace {

// One warning per key and value for the run, so a value read every time a panel opens logs once.
bool FirstWarningFor(std::string_view key, std::int32_t value) {
  return FirstTimeThisRun("stored \"" + std::string(key) + "\" = " + std::to_string(value));
}

}  // namespace

std::optional<std::size_t> StoredIndex(const engine::prefs::PreferenceStore& prefs, std::string_view key,
                                       std::size_t count) {
  const std::int32_t value = prefs.GetInt(key);
  // For a count of 8, 7 is accepted, while 8 or -1 gives none.
  if (value >= 0 && static_cast<std::size_t>(value) < count) return static_cast<std::size_t>(value);
  if (FirstWarningFor(key, value)) {
    engine::log::Warning("STATE", "stored \"", key, "\" = ", value, " is outside its list of ", count,
                         " entries; it is not used");
  }
  return std::nullopt;
}

std::int32_t StoredCount(const engine::prefs::PreferenceStore& prefs, std::string_view key, std::int32_t low,
                         std::int32_t high) {
  const std::int32_t value = prefs.GetInt(key);
  if (value >= low && value <= high) return value;
  // Unlike StoredIndex this still gives a number: with low 0, a stored -5 is read as 0 and stays
  // stored.
  const std::int32_t held = value < low ? low : high;
  if (FirstWarningFor(key, value)) {
    engine::log::Warning("STATE", "stored \"", key, "\" = ", value, " is outside ", low, "..", high, "; ",
                         held, " is used");
  }
  return held;
}

}  // namespace state
