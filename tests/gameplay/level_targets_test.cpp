/*
 * Checks the target table against a second copy written as text. Each cell of the two lists states
 * the counters and kind codes for one kind at one level of one map, in the wording that Describe
 * gives for a row. The first test walks map, level and kind, turns the row from LevelTargets into
 * text and compares it with the cell, so the row and Describe are checked together. The second
 * builds a row by hand to settle how Describe treats unset and zero values. A change to a target
 * has to be made in the table and here alike.
 */
#include "gameplay/level_targets.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using state::AnimalKind;
using state::Map;

// The level tables, transcribed cell by cell: counters, then the kind stamps.
using Columns = std::array<const char*, 4>;  // Dino, Bear, Gorilla, Tiger
// clang-format off
const std::array<Columns, 10> kCityCells = {{
    {"male 1; prey 2", "male 1; prey 2", "male 3; prey 2", "male 2; prey 2"},
    {"bus 1; prop 6", "male 2; prey 2", "bus 1; prop 6", "male 2, bus 1; prey 2, prop 6"},
    {"male 1, bus 2; prey 2, prop 6", "male 1, bus 1; prey 2, prop 6", "male 1, bus 2; prey 2, prop 6", "male 1, bus 2; prey 2, prop 6"},
    {"male 2, bus 2; prey 2, prop 6", "male 2, bus 2; prey 2, prop 6", "male 2, bus 2; prey 2, prop 6", "male 2, bus 2; prey 2, prop 6"},
    {"male 2, building 1; prey 2, prop 7", "male 2, building 1; prey 2, prop 7", "male 2, building 1; prey 2, prop 7", "male 2, building 1; prey 2, prop 7"},
    {"bus 2, building 2; prop 7", "bus 2, building 2; prop 7", "bus 2, building 2; prop 7", "bus 2, building 2; prop 7"},
    {"male 3, bus 2; prey 2, prop 6", "male 3, bus 2; prey 2, prop 6", "male 3, bus 2; prey 2, prop 6", "male 3, bus 2; prey 2, prop 6"},
    {"male 2, bus 2, building 3; prey 2, prop 6", "male 2, bus 2, building 3; prey 2, prop 6", "male 2, bus 2, building 3; prey 2, prop 6", "male 2, bus 2, building 3; prey 2, prop 6"},
    {"male 4, bus 4, building 2; prey 2, prop 6", "male 4, bus 4, building 2; prey 2, prop 6", "male 4, bus 4, building 2; prey 2, prop 6", "male 4, bus 4, building 2; prey 2, prop 6"},
    {"male 3, bus 2, building 2; prey 2, prop 6", "male 3, bus 2, building 2; prey 2, prop 6", "male 3, bus 2, building 2; prey 2, prop 6", "bus 2, building 2; prop 6"},
}};
// A cell lists counters in the order male, sheep, rabbit, cow, bus, building, then the stamps
// after a semicolon. The text is compared exactly, so order and spacing count. The rows are levels
// 0 to 9.
const std::array<Columns, 10> kVillageCells = {{
    {"sheep 2; prey 4", "cow 1; prey 3", "rabbit 2; prey 5", "sheep 2; prey 4"},
    {"cow 2; prey 3", "sheep 2; prey 4", "cow 2; prey 3", "cow 2; prey 3"},
    {"sheep 1, rabbit 2; prey 5", "sheep 1, rabbit 2; prey 5", "sheep 1, rabbit 2; prey 5", "sheep 1, rabbit 2; prey 5"},
    {"rabbit 2, cow 2; prey 5", "rabbit 2, cow 2; prey 5", "rabbit 2, cow 2; prey 5", "rabbit 2, cow 2; prey 5"},
    {"sheep 3, cow 2; prey 4", "sheep 3, cow 2; prey 4", "sheep 3, cow 2; prey 4", "sheep 3, cow 2; prey 4"},
    {"sheep 2, rabbit 2, cow 2; prey 5", "sheep 2, rabbit 2, cow 2; prey 5", "sheep 2, rabbit 2, cow 2; prey 5", "sheep 2, rabbit 2, cow 2; prey 5"},
    {"rabbit 3, cow 2; prey 5", "rabbit 3, cow 2; prey 5", "rabbit 3, cow 2; prey 5", "rabbit 3, cow 2; prey 5"},
    {"sheep 3, rabbit 3, cow 2; prey 5", "sheep 3, rabbit 3, cow 2; prey 5", "sheep 3, rabbit 3, cow 2; prey 5", "sheep 3, rabbit 3, cow 2; prey 5"},
    {"sheep 2, rabbit 4, cow 3; prey 5", "sheep 2, rabbit 4, cow 3; prey 5", "sheep 2, rabbit 4, cow 3; prey 5", "sheep 2, rabbit 4, cow 3; prey 5"},
    {"sheep 2, rabbit 3, cow 2; prey 5", "sheep 2, rabbit 3, cow 2; prey 5", "sheep 2, rabbit 3, cow 2; prey 5", "male 1, sheep 2, rabbit 3, cow 2; prey 5"},
}};
// clang-format on

TEST(LevelTargets, EveryRowMatchesTheLevelTables) {
  for (Map map : state::kAllMaps) {
    const auto& cells = map == Map::City ? kCityCells : kVillageCells;
    for (std::size_t level = 0; level < cells.size(); ++level) {
      for (AnimalKind kind : state::kAllKinds) {
        // The column is state::Index(kind), so the cells must keep the order Dino, Bear, Gorilla,
        // Tiger. Village level 0 for Gorilla is column 2: rabbit 2; prey 5.
        EXPECT_EQ(gameplay::Describe(gameplay::LevelTargets(kind, map, level)),
                  cells[level][state::Index(kind)])
            << state::Info(kind).name << " map " << state::MapNumber(map) << " level " << level;
      }
    }
  }
}

TEST(LevelTargets, DescribeNamesOnlyWhatTheRowSets) {
  gameplay::TargetRow row;
  EXPECT_EQ(gameplay::Describe(row), "");
  // Being set is kept apart from the value, so 0 differs from not set: the one is written out, the
  // other leaves no text.
  row.counts[gameplay::Index(gameplay::Target::Cow)] = 0;  // a counter set to 0 is still named
  row.propStamp = 7;
  EXPECT_EQ(gameplay::Describe(row), "cow 0; prop 7");
}

}  // namespace
