/*
 * Checks the text of level analytics events in both directions: building a name from animal kind,
 * map, step and level, and parsing a name back into those four parts. One table fixes the prefixes
 * as literals, a second adds level numbers and requires the parse to return what the name was
 * built from, and a third lists near misses that must give no result. The tests share no state, so
 * their order does not matter.
 */
#include "state/analytics_events.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

using state::AnimalKind;
using state::LevelStep;
using state::Map;

namespace {

// Every prefix, as the analytics records hold them: a change here is a change of the records.
TEST(AnalyticsEvents, EveryLevelPrefixByKindMapAndStep) {
  struct Row {
    AnimalKind kind;
    Map map;
    const char* chosen;
    const char* started;
    const char* completed;
  };
  // The prefixes follow no single spelling rule, so each is written out in full rather than
  // composed. Gorilla is "grilla" when chosen but "gorlla" when started or completed, and the
  // Tiger's Village level starts as "tigervilg" yet completes as "tigervil".
  const Row rows[] = {
      {AnimalKind::Dino, Map::City, "dino_citylv", "dinocity_gmply", "dinocity_cmp"},
      {AnimalKind::Dino, Map::Village, "dino_rurallv", "dinovilg_gmply", "dinovilg_cmp"},
      {AnimalKind::Bear, Map::City, "bear_citylv", "bearcity_gmply", "bearcity_cmp"},
      {AnimalKind::Bear, Map::Village, "bear_rurallv", "bearvilg_gmply", "bearvilg_cmp"},
      {AnimalKind::Gorilla, Map::City, "grilla_citylv", "gorllacity_gmply", "gorllacity_cmp"},
      {AnimalKind::Gorilla, Map::Village, "grilla_rurallv", "gorllavilg_gmply", "gorllavilg_cmp"},
      {AnimalKind::Tiger, Map::City, "tiger_citylv", "tigercity_gmply", "tigercity_cmp"},
      {AnimalKind::Tiger, Map::Village, "tiger_rurallv", "tigervilg_gmply", "tigervil_cmp"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(state::LevelEventPrefix(row.kind, row.map, LevelStep::Chosen), row.chosen);
    EXPECT_EQ(state::LevelEventPrefix(row.kind, row.map, LevelStep::Started), row.started);
    EXPECT_EQ(state::LevelEventPrefix(row.kind, row.map, LevelStep::Completed), row.completed);
  }
  EXPECT_EQ(state::events::kMainMenu, "main_menu");
  EXPECT_EQ(state::events::kGamePlay, "game_play");
  EXPECT_EQ(state::events::kFail, "fail");
}

TEST(AnalyticsEvents, NamesJoinThePrefixAndThePlainDecimalLevel) {
  struct Case {
    AnimalKind kind;
    Map map;
    LevelStep step;
    std::int32_t level;
    const char* name;
  };
  // The number follows the prefix with no separator, so the minus of "bear_rurallv-1" belongs to
  // the level: -1, not 1. The lowest 32-bit value is here because its magnitude, 2147483648, does
  // not fit in the same signed type.
  const Case cases[] = {
      {AnimalKind::Dino, Map::City, LevelStep::Started, 0, "dinocity_gmply0"},
      {AnimalKind::Dino, Map::City, LevelStep::Completed, 4, "dinocity_cmp4"},
      {AnimalKind::Gorilla, Map::Village, LevelStep::Chosen, 9, "grilla_rurallv9"},
      {AnimalKind::Tiger, Map::Village, LevelStep::Completed, 10, "tigervil_cmp10"},
      {AnimalKind::Bear, Map::Village, LevelStep::Chosen, -1, "bear_rurallv-1"},
      {AnimalKind::Bear, Map::City, LevelStep::Started, std::numeric_limits<std::int32_t>::min(),
       "bearcity_gmply-2147483648"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(state::LevelEventName(c.kind, c.map, c.step, c.level), c.name);
    // Parses the literal from the table, not the name just built, so a mistake made alike in
    // building and parsing cannot cancel out.
    EXPECT_EQ(state::ParseLevelEventName(c.name),
              (state::LevelEventNameParts{c.kind, c.map, c.step, c.level}))
        << c.name;
  }
}

TEST(AnalyticsEvents, ParsingRefusesAnyOtherText) {
  // Only the exact text that building would give is accepted, so one level never has two names:
  // "03", "+3" and "-0" are refused though they read as numbers. "tigervilg_cmp3" fails on its
  // prefix, which is "tigervil_cmp" in the table above, and 2147483648 is one past the largest
  // level a 32-bit integer holds.
  const char* names[] = {"main_menu",
                         "fail",
                         "dinocity_gmply",
                         "dinocity_gmply03",
                         "dinocity_gmply+3",
                         "dinocity_gmply3x",
                         "dinocity_gmply-0",
                         "dinocity_gmply 3",
                         "tigervilg_cmp3",
                         "gorillacity_cmp1",
                         "dinocity_gmply2147483648"};
  for (const char* name : names) EXPECT_EQ(state::ParseLevelEventName(name), std::nullopt) << name;
}

}  // namespace
