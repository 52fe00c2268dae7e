/*
 * Holds the City and Village target tables and answers lookups by map, level and kind. Each row is
 * written as eight plain integers, which Make turns into a TargetRow at compile time, so a lookup
 * only picks a table and indexes it by level, then by kind. Describe turns a row back into text
 * through the same target order that the counts and names use. The functions here change no game
 * state.
 */
#include "gameplay/level_targets.h"

#include <cassert>

namespace gameplay {
namespace {

// Keeps the table columns narrow. It is -1 and not 0, because a row holding 0 would count as
// naming that counter.
constexpr int _ = kUnnamed;

// {male, sheep, rabbit, cow, bus, building, prey stamp, prop stamp}
struct RowData {
  // Rows are filled by position and all fields are ints, so two swapped columns would still
  // compile.
  int male, sheep, rabbit, cow, bus, building, prey, prop;
};

// The six counts must go in the order of Target, since Names and Count index by it. For example,
// {1, _, _, _, 2, _, 2, 6} gives counts[0] = 1 for male, counts[4] = 2 for bus, prey stamp 2 and
// prop stamp 6.
constexpr TargetRow Make(RowData d) {
  return TargetRow{{d.male, d.sheep, d.rabbit, d.cow, d.bus, d.building}, d.prey, d.prop};
}

using KindColumns = std::array<TargetRow, 4>;  // Dino, Bear, Gorilla, Tiger
using MapTable = std::array<KindColumns, state::kLevelsPerMap>;

// clang-format off
constexpr MapTable kCity = {{
    //        male sheep rabbit cow bus bldg prey prop
    {{Make({1, _, _, _, _, _, 2, _}),  // 0 Dino
      Make({1, _, _, _, _, _, 2, _}),  //   Bear
      Make({3, _, _, _, _, _, 2, _}),  //   Gorilla
      Make({2, _, _, _, _, _, 2, _})}},  // Tiger
    {{Make({_, _, _, _, 1, _, _, 6}),  // 1
      Make({2, _, _, _, _, _, 2, _}),
      Make({_, _, _, _, 1, _, _, 6}),
      Make({2, _, _, _, 1, _, 2, 6})}},
    {{Make({1, _, _, _, 2, _, 2, 6}),  // 2
      Make({1, _, _, _, 1, _, 2, 6}),
      Make({1, _, _, _, 2, _, 2, 6}),
      Make({1, _, _, _, 2, _, 2, 6})}},
    {{Make({2, _, _, _, 2, _, 2, 6}),  // 3
      Make({2, _, _, _, 2, _, 2, 6}),
      Make({2, _, _, _, 2, _, 2, 6}),
      Make({2, _, _, _, 2, _, 2, 6})}},
    {{Make({2, _, _, _, _, 1, 2, 7}),  // 4
      Make({2, _, _, _, _, 1, 2, 7}),
      Make({2, _, _, _, _, 1, 2, 7}),
      Make({2, _, _, _, _, 1, 2, 7})}},
    {{Make({_, _, _, _, 2, 2, _, 7}),  // 5
      Make({_, _, _, _, 2, 2, _, 7}),
      Make({_, _, _, _, 2, 2, _, 7}),
      Make({_, _, _, _, 2, 2, _, 7})}},
    {{Make({3, _, _, _, 2, _, 2, 6}),  // 6
      Make({3, _, _, _, 2, _, 2, 6}),
      Make({3, _, _, _, 2, _, 2, 6}),
      Make({3, _, _, _, 2, _, 2, 6})}},
    {{Make({2, _, _, _, 2, 3, 2, 6}),  // 7
      Make({2, _, _, _, 2, 3, 2, 6}),
      Make({2, _, _, _, 2, 3, 2, 6}),
      Make({2, _, _, _, 2, 3, 2, 6})}},
    {{Make({4, _, _, _, 4, 2, 2, 6}),  // 8
      Make({4, _, _, _, 4, 2, 2, 6}),
      Make({4, _, _, _, 4, 2, 2, 6}),
      Make({4, _, _, _, 4, 2, 2, 6})}},
    {{Make({3, _, _, _, 2, 2, 2, 6}),  // 9
      Make({3, _, _, _, 2, 2, 2, 6}),
      Make({3, _, _, _, 2, 2, 2, 6}),
      Make({_, _, _, _, 2, 2, _, 6})}},  // the tiger's tenth City level has no male target
}};

// These rows write no prop stamp. A row has a single prey stamp even when it names several prey
// counters: level 5 names sheep, rabbit and cow but stamps 5, the rabbit code.
constexpr MapTable kVillage = {{
    //        male sheep rabbit cow bus bldg prey prop
    {{Make({_, 2, _, _, _, _, 4, _}),  // 0 Dino
      Make({_, _, _, 1, _, _, 3, _}),  //   Bear
      Make({_, _, 2, _, _, _, 5, _}),  //   Gorilla
      Make({_, 2, _, _, _, _, 4, _})}},  // Tiger
    {{Make({_, _, _, 2, _, _, 3, _}),  // 1
      Make({_, 2, _, _, _, _, 4, _}),
      Make({_, _, _, 2, _, _, 3, _}),
      Make({_, _, _, 2, _, _, 3, _})}},
    {{Make({_, 1, 2, _, _, _, 5, _}),  // 2
      Make({_, 1, 2, _, _, _, 5, _}),
      Make({_, 1, 2, _, _, _, 5, _}),
      Make({_, 1, 2, _, _, _, 5, _})}},
    {{Make({_, _, 2, 2, _, _, 5, _}),  // 3
      Make({_, _, 2, 2, _, _, 5, _}),
      Make({_, _, 2, 2, _, _, 5, _}),
      Make({_, _, 2, 2, _, _, 5, _})}},
    {{Make({_, 3, _, 2, _, _, 4, _}),  // 4
      Make({_, 3, _, 2, _, _, 4, _}),
      Make({_, 3, _, 2, _, _, 4, _}),
      Make({_, 3, _, 2, _, _, 4, _})}},
    {{Make({_, 2, 2, 2, _, _, 5, _}),  // 5
      Make({_, 2, 2, 2, _, _, 5, _}),
      Make({_, 2, 2, 2, _, _, 5, _}),
      Make({_, 2, 2, 2, _, _, 5, _})}},
    {{Make({_, _, 3, 2, _, _, 5, _}),  // 6
      Make({_, _, 3, 2, _, _, 5, _}),
      Make({_, _, 3, 2, _, _, 5, _}),
      Make({_, _, 3, 2, _, _, 5, _})}},
    {{Make({_, 3, 3, 2, _, _, 5, _}),  // 7
      Make({_, 3, 3, 2, _, _, 5, _}),
      Make({_, 3, 3, 2, _, _, 5, _}),
      Make({_, 3, 3, 2, _, _, 5, _})}},
    {{Make({_, 2, 4, 3, _, _, 5, _}),  // 8
      Make({_, 2, 4, 3, _, _, 5, _}),
      Make({_, 2, 4, 3, _, _, 5, _}),
      Make({_, 2, 4, 3, _, _, 5, _})}},
    {{Make({_, 2, 3, 2, _, _, 5, _}),  // 9
      Make({_, 2, 3, 2, _, _, 5, _}),
      Make({_, 2, 3, 2, _, _, 5, _}),
      Make({1, 2, 3, 2, _, _, 5, _})}},  // the tiger's tenth Village level adds one male
}};
// clang-format on

constexpr std::array<std::string_view, kTargetCount> kTargetNames = {"male", "sheep", "rabbit",
                                                                     "cow",  "bus",   "building"};

// The separator goes in only when text is already there, so a part never starts with a comma.
void Append(std::string& out, std::string_view word, int value) {
  if (!out.empty()) out += ", ";
  out += word;
  out += ' ';
  out += std::to_string(value);
}

}  // namespace

// Relies on kTargetNames keeping the order of Target.
std::string_view TargetName(Target target) { return kTargetNames[Index(target)]; }

// The returned reference points into a constant table, so it stays valid for the whole run.
const TargetRow& LevelTargets(state::AnimalKind kind, state::Map map, std::size_t level) {
  // The indexing below has no range check of its own, and this one is gone when NDEBUG is defined,
  // so callers must pass a valid level.
  assert(level < static_cast<std::size_t>(state::kLevelsPerMap) &&
         "LevelTargets: the level index must be 0 to 9; read it with state::StoredIndex");
  const MapTable& table = map == state::Map::City ? kCity : kVillage;
  return table[level][state::Index(kind)];
}

// City level 7 gives "male 2, bus 2, building 3; prey 2, prop 6".
std::string Describe(const TargetRow& row) {
  std::string counts;
  for (Target target : kAllTargets) {
    if (row.Names(target)) Append(counts, TargetName(target), row.Count(target));
  }
  // Stamps are gathered apart from the counts so that each list starts without a comma.
  std::string stamps;
  if (row.preyStamp != kUnnamed) Append(stamps, "prey", row.preyStamp);
  if (row.propStamp != kUnnamed) Append(stamps, "prop", row.propStamp);
  // Without stamps the "; " is left out too; a row with stamps but no counts would start with it.
  if (stamps.empty()) return counts;
  return counts + "; " + stamps;
}

}  // namespace gameplay
