// gameplay/level_targets: what each level asks of the player, as data.
//
// One row per kind, map and level index: the start values of the counters the row names and
// the kind stamps it writes into the last started prey / breakable prop. Counters a row does not
// name keep whatever they hold (0 after the set-up's reset; another prepared kind's value when
// several kinds are prepared). The level-start event's name is in state/analytics_events.h.
//
// Lifetime: the tables are constant data for the whole run.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "state/progress.h"

namespace gameplay {

// The six target counters, in the order their labels are filled.
enum class Target { Male = 0, Sheep, Rabbit, Cow, Bus, Building };
inline constexpr std::size_t kTargetCount = 6;
inline constexpr std::array<Target, kTargetCount> kAllTargets = {
    Target::Male, Target::Sheep, Target::Rabbit, Target::Cow, Target::Bus, Target::Building};
constexpr std::size_t Index(Target target) { return static_cast<std::size_t>(target); }
std::string_view TargetName(Target target);  // "male", "sheep", ... as the level tables say

// Kind codes carried by prey (AnimalAttack::ID) and breakable props (ObjectBreak::myID), and the
// counter each counts down. A prey counts only prey codes and a prop only prop codes.
enum class CodeOwner { Prey, Prop };
struct KindCode {
  int code;
  CodeOwner owner;
  Target target;
};
inline constexpr std::array<KindCode, 6> kKindCodes = {{
    {2, CodeOwner::Prey, Target::Male},
    {3, CodeOwner::Prey, Target::Cow},
    {4, CodeOwner::Prey, Target::Sheep},
    {5, CodeOwner::Prey, Target::Rabbit},
    {6, CodeOwner::Prop, Target::Bus},
    {7, CodeOwner::Prop, Target::Building},
}};

// The counter a kind code counts down for its owner, if any.
constexpr std::optional<Target> TargetOfCode(int code, CodeOwner owner) {
  for (const KindCode& kind : kKindCodes)
    if (kind.code == code && kind.owner == owner) return kind.target;
  return std::nullopt;
}

inline constexpr int kUnnamed = -1;  // a counter the row leaves alone; a stamp the row does not write

struct TargetRow {
  std::array<int, kTargetCount> counts{kUnnamed, kUnnamed, kUnnamed, kUnnamed, kUnnamed, kUnnamed};
  int preyStamp = kUnnamed;  // prey kind code for the last started prey (AnimalAttack::ID)
  int propStamp = kUnnamed;  // prop kind code for the last started breakable prop (ObjectBreak::myID)

  bool Names(Target target) const { return counts[Index(target)] != kUnnamed; }
  int Count(Target target) const { return counts[Index(target)]; }
};

// The row of a kind, map and level index (0 to 9; asserted).
const TargetRow& LevelTargets(state::AnimalKind kind, state::Map map, std::size_t level);

// "male 2, bus 2; prey 2, prop 6": the row in the words of the level tables (counters in label
// order, then stamps; "" for an empty part). For logs and tests.
std::string Describe(const TargetRow& row);

}  // namespace gameplay
