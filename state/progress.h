// state/progress: the vocabulary of the save format and the values that cross scene changes.
//
// Contract
// - The four animal kinds are always walked in kind order Dino, Bear, Gorilla, Tiger (kAllKinds).
// - Key names built here are the save format: a name changes only with a migration of saves.
//   Bear and Tiger share the variant unlock keys ("TigerUnlock<i>"); the Village map says "Rural";
//   the unlock keys say "UnlocLevel" followed by the kind letter.
// - CrossScene values are the run's (state/run.h): a new run gives them 0, scene changes never
//   touch them. Their owners expose them under their own names (GameController::GameOver, ...).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/prefs/prefs.h"
#include "state/run.h"

namespace state {

enum class AnimalKind { Dino = 0, Bear = 1, Gorilla = 2, Tiger = 3 };
inline constexpr std::array<AnimalKind, 4> kAllKinds = {AnimalKind::Dino, AnimalKind::Bear,
                                                        AnimalKind::Gorilla, AnimalKind::Tiger};

enum class Map { City = 1, Village = 2 };
inline constexpr std::array<Map, 2> kAllMaps = {Map::City, Map::Village};
inline constexpr int kLevelsPerMap = 10;

struct KindInfo {
  char letter;                    // prefixes the per-kind keys
  std::string_view name;          // "Dino"; also the variant key holding the selected variant index
  std::string_view unlockPrefix;  // variant unlock keys: prefix + index in decimal
};

const KindInfo& Info(AnimalKind kind);
constexpr std::size_t Index(AnimalKind kind) { return static_cast<std::size_t>(kind); }
constexpr int MapNumber(Map map) { return static_cast<int>(map); }

// Keys of the whole save (but for the daily reward calendar's own three).
namespace keys {
inline constexpr std::string_view kEarning = "Earning";
inline constexpr std::string_view kFirst = "First";
inline constexpr std::string_view kTutorial = "tutorial";
inline constexpr std::string_view kSound = "sound";
inline constexpr std::string_view kQuality = "quality";
}  // namespace keys

std::string VariantKey(AnimalKind kind);                     // "Dino"
std::string VariantUnlockKey(AnimalKind kind, int variant);  // "DinoUnlock0"; Bear: "TigerUnlock<i>"
std::string MapFlagKey(AnimalKind kind, Map map);            // "dCity", "dRural"
std::string LevelKey(AnimalKind kind, Map map);              // "dLevel_1", "dLevel_2"
std::string UnlockKey(AnimalKind kind, Map map);             // "UnlocLeveld_1", "UnlocLeveld_2"

// The run's values that carry a choice or a result from one scene to the next (state/run.h).
struct CrossScene {
  static inline std::array<int, 4>& selectionFlags = Run().selectionFlags;
  static inline int& gameOver = Run().gameOver;
  static inline int& propsScore = Run().propsScore;
  static inline int& currentScore = Run().currentScore;
};

inline int& SelectionFlag(AnimalKind kind) { return CrossScene::selectionFlags[Index(kind)]; }

// The first kind in kind order whose selection flag is 1, or none.
std::optional<AnimalKind> FirstSelectedKind();

// The level choice, as the level selection stores it for the level set-up: the map's level key
// holds `level` as given (the set-up holds it in range where it reads it) and the kind's map flag
// pair says `map` (1 for it, 0 for the other), in one transaction, so the set-up never reads one
// without the other.
void WriteLevelChoice(engine::prefs::PreferenceStore& prefs, AnimalKind kind, Map map, std::int32_t level);

// City when the kind's City flag key is 1, else Village when its Rural key is 1, else none.
std::optional<Map> ChosenMap(const engine::prefs::PreferenceStore& prefs, AnimalKind kind);

// Reads a stored index meant for a list of `count` entries. Inside [0, count): the index.
// Outside: none, and one warning per key and value for the run (the result screen can leave a
// level key at 10 or -1; a hand-edited save can hold anything).
std::optional<std::size_t> StoredIndex(const engine::prefs::PreferenceStore& prefs, std::string_view key,
                                       std::size_t count);

// Reads a stored count meant to lie in [low, high] and holds it there, with one warning per key and
// value for the run (an unlock count of 11 after the last level of a map; a hand-edited save).
std::int32_t StoredCount(const engine::prefs::PreferenceStore& prefs, std::string_view key, std::int32_t low,
                         std::int32_t high);

}  // namespace state
