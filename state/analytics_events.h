// state/analytics_events: the names of the analytics events the game raises, in one table that
// every writer (the menus, the level scene) and the analytics report read.
//
// Contract
// - The names are what the analytics service has recorded of the game all along: a name changes
//   only together with every report keyed on it. They stand as the game has always written them,
//   odd spellings included: the Gorilla says "grilla_" when a level is chosen and "gorlla" when it
//   starts or completes; the Tiger's Village completion is "tigervil_cmp", without the g of
//   "tigervilg_gmply".
// - A level-bearing name is the prefix of its kind, map and step immediately followed by the
//   decimal text of a 32-bit level value: no separator, no leading zeros, a "-" only for a value
//   below 0 ("dinocity_gmply3", "bear_rurallv-1").
// - ParseLevelEventName is the exact inverse: it accepts a name only when its number reads back to
//   the same text, so "dinocity_gmply03", "dinocity_gmply+3" and "dinocity_gmply3x" are names only.
// - Constant data; no state.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "state/progress.h"

namespace state {

// The fixed names.
namespace events {
inline constexpr std::string_view kMainMenu = "main_menu";  // each start of the main-menu scene
inline constexpr std::string_view kGamePlay = "game_play";  // each level set-up, after its start event
inline constexpr std::string_view kFail = "fail";           // a result screen after a capture
}  // namespace events

// The three moments of a level that raise a level-bearing name, in the order they happen.
enum class LevelStep { Chosen = 0, Started = 1, Completed = 2 };
inline constexpr std::array<LevelStep, 3> kAllLevelSteps = {LevelStep::Chosen, LevelStep::Started,
                                                            LevelStep::Completed};

// "dino_citylv", "dinocity_gmply", "dinocity_cmp", ...
std::string_view LevelEventPrefix(AnimalKind kind, Map map, LevelStep step);
// The prefix followed by `level` in decimal: LevelEventName(Dino, City, Started, 3) is
// "dinocity_gmply3". Chosen and Started carry the stored level key; Completed the key already
// advanced past the completed level.
std::string LevelEventName(AnimalKind kind, Map map, LevelStep step, std::int32_t level);

struct LevelEventNameParts {
  AnimalKind kind;
  Map map;
  LevelStep step;
  std::int32_t number;  // as written in the name
  bool operator==(const LevelEventNameParts&) const = default;
};

// The parts of a level-bearing name, or none for any other text.
std::optional<LevelEventNameParts> ParseLevelEventName(std::string_view name);

}  // namespace state
