// Headless speed of the sandbox: one frame of the whole scene (every behaviour, physics,
// animation, the widgets and sound mixing into nowhere), as the game runs it with --headless.
// The real-time factor is how many frames of 1/60 s one core simulates in a second of wall time.
//
// Idle: the player animal stands where it starts; the prey and the ranger walk their loops.
// Walking: the player walks a wide circle on the main road, so its colliders keep moving through
// the scene (the prey it passes run).
#include <benchmark/benchmark.h>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/runtime.h"
#include "scenes/sandbox/sandbox.h"
#include "scenes/scene_list.h"
#include "state/services.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

void RunSandbox(benchmark::State& state, bool walking) {
  engine::log::SetMinimumLevel(engine::log::Level::Error);
  auto prefs = engine::prefs::MakeMemoryStore();
  engine::GameServices game{*prefs};
  engine::Runtime runtime;
  engine::World& world = runtime.GetWorld();
  world.GetServices().game = &game;
  scenes::RegisterScenes(world, {});
  world.LoadSceneNow(scenes::kSandboxScene);
  if (walking) {
    runtime.GetInput().SetAxisOverride("Vertical", 0.6f);
    runtime.GetInput().SetAxisOverride("Horizontal", 0.15f);
  }
  for (int i = 0; i < 120; ++i) world.Frame(kStep);  // start everything and settle the contacts

  for (auto _ : state) world.Frame(kStep);

  state.counters["real_time_factor"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kStep, benchmark::Counter::kIsRate);
  const auto stats = runtime.Physics().GetStats();
  state.counters["colliders"] = static_cast<double>(stats.colliders);
  state.counters["touching_pairs"] = static_cast<double>(stats.touchingPairs);
  state.counters["in_sandbox"] = world.ActiveSceneName() == scenes::kSandboxScene ? 1 : 0;
  engine::log::SetMinimumLevel(engine::log::Level::Info);
}

void BM_SandboxIdle(benchmark::State& state) { RunSandbox(state, false); }
BENCHMARK(BM_SandboxIdle)->Unit(benchmark::kMicrosecond);

void BM_SandboxWalking(benchmark::State& state) { RunSandbox(state, true); }
BENCHMARK(BM_SandboxWalking)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
