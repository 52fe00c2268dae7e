// The GamePlay scene headless: the cost of building a level and of one frame of its logic (every
// behaviour, the physics, animation and widget systems; no rendering), for the levels with the
// most walkers. The player animal turns on its spawn; an idle animal is what a captor that sees it
// catches within seconds, after which a frame times the result wait and then the GameOver scene.
// So the bench shortens every captor's sight to less than its own reach: the captors still walk
// their patrols and look for the animal on every frame (the frame of play with no chase on, the
// usual one), but never run at it. A frame run whose level ended fails rather than report a figure.
//
//   build/release/bench/scenes/scenes_bench --benchmark_counters_tabular=true
//
// Counters: objects in the scene, the peak resident memory of the process so far (MB).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <memory>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/runtime.h"
#include "gameplay/animal_controller.h"
#include "scenes/captor_sight.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/models/models.h"
#include "scenes/scene_list.h"
#include "state/progress.h"
#include "state/services.h"

namespace {

struct Case {
  state::Map map;
  int level;
};
constexpr Case kCases[] = {{state::Map::City, 8}, {state::Map::City, 9}, {state::Map::Village, 8}};

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

std::size_t CountObjects(const engine::Object& object) {
  std::size_t count = 1;
  for (std::size_t i = 0; i < object.ChildCount(); ++i) count += CountObjects(*object.Child(i));
  return count;
}

// Shorter than the reach of a captor's catch, so a captor never runs at the animal it looks for.
constexpr float kBenchSight = 0.5f;

void ShortenSight(engine::Object& object) {
  if (auto* sight = object.GetComponent<scenes::CaptorSight>())
    sight->sight = std::min(sight->sight, kBenchSight);
  for (std::size_t i = 0; i < object.ChildCount(); ++i) ShortenSight(*object.Child(i));
}

struct Level {
  std::unique_ptr<engine::prefs::PreferenceStore> prefs = engine::prefs::MakeMemoryStore();
  engine::GameServices game{*prefs};
  engine::Runtime runtime;
  engine::World& world = runtime.GetWorld();

  explicit Level(const Case& which) {
    state::BeginRun();
    world.GetServices().game = &game;
    scenes::RegisterScenes(world, {});
    prefs->SetInt(state::keys::kTutorial, 1);
    scenes::SelectLevel(*prefs, state::AnimalKind::Gorilla, which.map, which.level);
  }
  void Load() { world.LoadSceneNow(scenes::kGamePlayScene); }
  void ShortenCaptorSight() {
    for (const auto& root : world.Roots()) ShortenSight(*root);
  }
  // The GamePlay scene is up, no outcome is set and the animal can still move.
  bool InPlay() const {
    if (world.ActiveSceneName() != scenes::kGamePlayScene || state::CrossScene::gameOver != 0) return false;
    const engine::Object* animal = world.FindWithTag(scenes::models::kPlayerTag);
    const auto* movement = animal ? animal->GetComponentInParent<AnimalController>() : nullptr;
    return movement && movement->Enabled();
  }
  std::size_t Objects() const {
    std::size_t count = 0;
    for (const auto& root : world.Roots()) count += CountObjects(*root);
    return count;
  }
};

void BM_GamePlayFrame(benchmark::State& state) {
  engine::log::SetMinimumLevel(engine::log::Level::Error);
  Level level(kCases[state.range(0)]);
  level.Load();
  level.ShortenCaptorSight();
  level.runtime.GetInput().SetAxisOverride("Horizontal", 0.5f);
  for (int i = 0; i < 120; ++i) level.world.Frame(1.0f / 60);
  for (auto _ : state) level.world.Frame(1.0f / 60);
  if (!level.InPlay()) {
    state.SkipWithError("the level ended during the run: the frames timed are not of play");
    return;
  }
  state.counters["objects"] = static_cast<double>(level.Objects());
  state.counters["peakMB"] = PeakMegabytes();
}
BENCHMARK(BM_GamePlayFrame)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_GamePlayBuild(benchmark::State& state) {
  engine::log::SetMinimumLevel(engine::log::Level::Error);
  Level level(kCases[state.range(0)]);
  for (auto _ : state) {
    level.Load();
    level.world.Frame(1.0f / 60);  // the set-up and the first frame
  }
  state.counters["peakMB"] = PeakMegabytes();
}
BENCHMARK(BM_GamePlayBuild)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
