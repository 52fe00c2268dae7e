/*
 * Writes and reads the names of level events from one constant table. Writing computes the row
 * from kind and map, while reading tries the prefix of each row and step and then checks the
 * number behind it. The static_assert keeps the computed row and the table in step.
 */
#include "state/analytics_events.h"

#include <charconv>

namespace state {
namespace {

struct LevelEventRow {
  AnimalKind kind;
  Map map;
  std::array<std::string_view, 3> byStep;  // LevelStep order
};

// Kind order, City before Village in each kind.
constexpr std::array<LevelEventRow, 8> kLevelEvents = {{
    {AnimalKind::Dino, Map::City, {"dino_citylv", "dinocity_gmply", "dinocity_cmp"}},
    {AnimalKind::Dino, Map::Village, {"dino_rurallv", "dinovilg_gmply", "dinovilg_cmp"}},
    {AnimalKind::Bear, Map::City, {"bear_citylv", "bearcity_gmply", "bearcity_cmp"}},
    {AnimalKind::Bear, Map::Village, {"bear_rurallv", "bearvilg_gmply", "bearvilg_cmp"}},
    {AnimalKind::Gorilla, Map::City, {"grilla_citylv", "gorllacity_gmply", "gorllacity_cmp"}},
    {AnimalKind::Gorilla, Map::Village, {"grilla_rurallv", "gorllavilg_gmply", "gorllavilg_cmp"}},
    {AnimalKind::Tiger, Map::City, {"tiger_citylv", "tigercity_gmply", "tigercity_cmp"}},
    {AnimalKind::Tiger, Map::Village, {"tiger_rurallv", "tigervilg_gmply", "tigervil_cmp"}},
}};

// Each kind takes two rows: the Gorilla's City row is 2 * 2 + 0 = 4.
constexpr std::size_t RowIndex(AnimalKind kind, Map map) {
  return Index(kind) * kAllMaps.size() + (map == Map::City ? 0 : 1);
}

// Runs at compile time, so a row out of place stops the build instead of giving events the wrong
// name.
constexpr bool RowsInLookUpOrder() {
  for (std::size_t i = 0; i < kLevelEvents.size(); ++i) {
    if (RowIndex(kLevelEvents[i].kind, kLevelEvents[i].map) != i) return false;
  }
  return true;
}
static_assert(RowsInLookUpOrder(), "kLevelEvents: rows must follow kind order, City before Village");

// A 32-bit value in the one decimal form the writers produce, or none.
std::optional<std::int32_t> LevelNumber(std::string_view digits) {
  std::int32_t value = 0;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, value);
  if (digits.empty() || error != std::errc() || stop != end) return std::nullopt;
  // from_chars accepts "-0" as 0, which would be written "0"; comparing the text again turns such
  // forms away.
  if (std::to_string(value) != digits) return std::nullopt;
  return value;
}

}  // namespace

std::string_view LevelEventPrefix(AnimalKind kind, Map map, LevelStep step) {
  return kLevelEvents[RowIndex(kind, map)].byStep[static_cast<std::size_t>(step)];
}

std::string LevelEventName(AnimalKind kind, Map map, LevelStep step, std::int32_t level) {
  return std::string(LevelEventPrefix(kind, map, step)) + std::to_string(level);
}

std::optional<LevelEventNameParts> ParseLevelEventName(std::string_view name) {
  for (const LevelEventRow& row : kLevelEvents) {
    for (LevelStep step : kAllLevelSteps) {
      const std::string_view prefix = row.byStep[static_cast<std::size_t>(step)];
      // No prefix in the table is the start of another, so the order of the search does not
      // matter. "tigervil_cmp7" gives Tiger, Village, Completed, 7.
      if (!name.starts_with(prefix)) continue;
      if (const std::optional<std::int32_t> number = LevelNumber(name.substr(prefix.size())))
        return LevelEventNameParts{row.kind, row.map, step, *number};
    }
  }
  return std::nullopt;
}

}  // namespace state
