// The level ramp, level by level: what each level sets against the player (captors, their pace
// and sight) and what it costs the bots. The careful bot (the one that keeps away from captors)
// plays every kind's level once and its game seconds are printed per kind; the careless bot
// (which ignores captors) plays every kind's level once per seed and the share of those runs that
// a captor ended is printed.
//
//   bot_ramp_table [SEEDS [city|village [LEVEL]]]
//
// SEEDS careless runs per kind and level (default 8); a map, or a map and a level (1 to 10), keep
// the table to those.
//
// Exit code 1 when the careful bot fails a level, so a script can rely on it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "scenes/gameplay/layout.h"
#include "state/progress.h"
#include "tests/support/bot_level.h"
#include "tests/support/log_capture.h"

namespace {

namespace layout = scenes::gameplay_scene;

struct Captors {
  std::size_t count = 0;
  float slowest = 0, fastest = 0, sight = 0;
};

Captors CaptorsOf(const layout::LevelLayout& level) {
  Captors captors{level.captors.size(), 1e9f, 0, 0};
  for (const layout::CaptorPick& pick : level.captors) {
    captors.slowest = std::min(captors.slowest, pick.speed);
    captors.fastest = std::max(captors.fastest, pick.speed);
    captors.sight = std::max(captors.sight, pick.sight);
  }
  if (level.captors.empty()) captors.slowest = 0;
  return captors;
}

}  // namespace

int main(int argc, char** argv) {
  const int seeds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 8;
  const std::string onlyMap = argc > 2 ? argv[2] : "";
  const int onlyLevel = argc > 3 ? std::atoi(argv[3]) : 0;
  const test::QuietLog quiet;
  int failures = 0;
  std::printf("%-8s %5s %7s %9s %5s | %6s %6s %6s %6s %6s | %s\n", "map", "level", "captors", "pace", "sight",
              "Dino", "Bear", "Gorila", "Tiger", "mean", "careless caught");
  for (state::Map map : state::kAllMaps) {
    const char* mapName = map == state::Map::City ? "City" : "Village";
    if (!onlyMap.empty() && onlyMap != (map == state::Map::City ? "city" : "village")) continue;
    for (int index = 0; index < state::kLevelsPerMap; ++index) {
      if (onlyLevel != 0 && onlyLevel != index + 1) continue;
      const Captors captors = CaptorsOf(layout::Layout(map).levels[static_cast<std::size_t>(index)]);
      std::printf("%-8s %5d %7zu %4.1f-%-4.1f %5.0f |", mapName, index + 1, captors.count, captors.slowest,
                  captors.fastest, captors.sight);
      double total = 0;
      for (state::AnimalKind kind : state::kAllKinds) {
        const test::LevelRun run = test::PlayOnce(kind, map, index);
        if (run.outcome != 1) ++failures;
        total += run.gameSeconds;
        std::printf(run.outcome == 1 ? " %6.1f" : " %5.0f!", run.gameSeconds);
      }
      int caught = 0, runs = 0;
      for (state::AnimalKind kind : state::kAllKinds)
        for (int seed = 1; seed <= seeds; ++seed, ++runs)
          if (test::PlayOnce(kind, map, index, {bot::BotStyle::Careless, static_cast<unsigned>(seed)})
                  .outcome == 2)
            ++caught;
      std::printf(" %6.1f | %2d/%-2d %3.0f %%\n", total / 4, caught, runs, 100.0 * caught / runs);
      std::fflush(stdout);
    }
  }
  if (failures) std::printf("the careful bot did not complete %d levels (marked !)\n", failures);
  return failures ? 1 : 0;
}
