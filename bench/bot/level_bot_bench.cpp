// Headless whole-game speed: the level bot plays levels to their end; the rate is game seconds
// per wall second (real time is 1). BM_BotEveryLevel plays all 80 levels once and names the
// busiest, the one with the lowest rate.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/log.h"
#include "state/progress.h"
#include "tests/support/bot_level.h"
#include "tests/support/log_capture.h"

namespace {

using test::LevelRun;
using test::PlayOnce;

void PlayLevel(benchmark::State& state, state::AnimalKind kind, state::Map map, int index) {
  const test::QuietLog quiet;
  double gameSeconds = 0, wallSeconds = 0;
  for (auto _ : state) {
    const LevelRun run = PlayOnce(kind, map, index);
    gameSeconds += run.gameSeconds;
    wallSeconds += run.wallSeconds;
    state.SetIterationTime(run.wallSeconds);
  }
  state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
}

void BM_BotGorillaVillage10(benchmark::State& state) {
  PlayLevel(state, state::AnimalKind::Gorilla, state::Map::Village, 9);
}
// The lowest rate of the 80 in BM_BotEveryLevel, run after run: a long City level early on, its
// buildings all standing while the animal is small.
void BM_BotBearCity2(benchmark::State& state) {
  PlayLevel(state, state::AnimalKind::Bear, state::Map::City, 1);
}
void BM_BotDinoCity10(benchmark::State& state) {
  PlayLevel(state, state::AnimalKind::Dino, state::Map::City, 9);
}

// All 80 levels, each built, played and torn down: the wall time of the whole set, and the rate
// of the whole set and of its busiest level (in the label).
void BM_BotEveryLevel(benchmark::State& state) {
  const test::QuietLog quiet;
  double gameSeconds = 0, playSeconds = 0, slowest = 0;
  std::string busiest;
  // The first level of a process also pays for what is made once and kept (shared meshes, tables);
  // that is start-up, not the game's speed.
  PlayOnce(state::AnimalKind::Dino, state::Map::City, 0);
  for (auto _ : state) {
    for (state::AnimalKind kind : state::kAllKinds)
      for (state::Map map : {state::Map::City, state::Map::Village})
        for (int index = 0; index < 10; ++index) {
          const LevelRun run = PlayOnce(kind, map, index);
          gameSeconds += run.gameSeconds;
          playSeconds += run.wallSeconds;
          const double rate = run.gameSeconds / run.wallSeconds;
          if (busiest.empty() || rate < slowest) {
            slowest = rate;
            busiest = std::string(state::Info(kind).name) +
                      (map == state::Map::City ? " City " : " Village ") + std::to_string(index + 1);
          }
        }
  }
  state.counters["game_s"] = gameSeconds;
  state.counters["game_s_per_wall_s"] = gameSeconds / playSeconds;
  state.counters["busiest_game_s_per_wall_s"] = slowest;
  state.SetLabel("busiest: " + busiest);
}

BENCHMARK(BM_BotGorillaVillage10)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_BotBearCity2)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_BotDinoCity10)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_BotEveryLevel)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
