// The menu scenes headless: the work of a scene change into each (the build and its first frame,
// every object waking and starting) and of one frame of the main menu's logic with its turntable.
//
//   build/release/bench/scenes/scenes_bench --benchmark_filter=Screen --benchmark_counters_tabular=true
//
// Drawing is not in these figures: tools/screen-tour times each screen's drawn frame.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/runtime.h"
#include "scenes/scene_list.h"
#include "scenes/screens/screens.h"
#include "state/progress.h"
#include "state/services.h"

namespace {

constexpr const char* kScreens[] = {scenes::kSplashScene, scenes::kMainMenuScene, scenes::kGameOverScene};

struct Menus {
  std::unique_ptr<engine::prefs::PreferenceStore> prefs = engine::prefs::MakeMemoryStore();
  engine::GameServices game{*prefs};
  engine::Runtime runtime;
  engine::World& world = runtime.GetWorld();

  Menus() {
    state::BeginRun();
    state::CrossScene::gameOver = 1;
    world.GetServices().game = &game;
    prefs->SetInt(state::keys::kTutorial, 1);
    scenes::RegisterScenes(world, {});
  }
};

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_ScreenChange(benchmark::State& state) {
  engine::log::SetMinimumLevel(engine::log::Level::Error);
  Menus menus;
  const char* scene = kScreens[state.range(0)];
  state.SetLabel(scene);
  for (auto _ : state) {
    menus.world.LoadSceneNow(scene);
    menus.world.Frame(1.0f / 60);
  }
  state.counters["peakMB"] = PeakMegabytes();
}
BENCHMARK(BM_ScreenChange)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_ScreenMainMenuFrame(benchmark::State& state) {
  engine::log::SetMinimumLevel(engine::log::Level::Error);
  Menus menus;
  menus.world.LoadSceneNow(scenes::kMainMenuScene);
  for (int i = 0; i < 60; ++i) menus.world.Frame(1.0f / 60);
  for (auto _ : state) menus.world.Frame(1.0f / 60);
}
BENCHMARK(BM_ScreenMainMenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
