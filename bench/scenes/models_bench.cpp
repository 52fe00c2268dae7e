// Building the player animals: one model of a kind and variant (every object, mesh renderer and
// joint) and its clips, as a scene does for each variant it holds.
//
//   build/release/bench/scenes/scenes_bench --benchmark_filter=PlayerAnimal
#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "scenes/models/models.h"
#include "state/progress.h"

namespace {

void BM_BuildPlayerAnimal(benchmark::State& state) {
  const auto kind = state::kAllKinds[static_cast<std::size_t>(state.range(0))];
  const int variant = static_cast<int>(state.range(1));
  state.SetLabel(std::string(state::Info(kind).name) + " " + std::to_string(variant));
  engine::World world;
  int parts = 0;
  for (auto _ : state) {
    engine::Object& animal = scenes::models::BuildPlayerAnimal(world, kind, variant);
    scenes::models::AddPlayerAnimation(animal);
    parts = scenes::models::PartCount(animal);
    state.PauseTiming();
    world.Destroy(animal);
    world.Frame(0);
    state.ResumeTiming();
  }
  state.counters["parts"] = parts;
}
BENCHMARK(BM_BuildPlayerAnimal)->ArgsProduct({{0, 1, 2, 3}, {0, 3}})->Unit(benchmark::kMicrosecond);

}  // namespace
