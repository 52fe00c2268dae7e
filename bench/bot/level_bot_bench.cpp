// Headless whole-game speed: the level bot plays a busy level to its end; the rate is game
// seconds per wall second (real time is 1).
#include <benchmark/benchmark.h>

#include "bot/level_bot.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "gameplay/game_controller.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/scene_list.h"
#include "state/progress.h"
#include "tests/support/local_sdks.h"

namespace {

void PlayLevel(benchmark::State& state, state::AnimalKind kind, state::Map map, int index) {
  engine::log::SetCapture([](engine::log::Level, std::string_view, std::string_view) {});
  double gameSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    state::CrossScene::ResetForNewRun();
    auto prefs = engine::prefs::MakeMemoryStore();
    auto sdk = std::make_unique<test::LocalSdkRuntime>();
    engine::World& world = sdk->runtime.GetWorld();
    world.Provide<engine::prefs::PreferenceStore>(prefs.get());
    scenes::RegisterScenes(world, {});
    scenes::WriteLevelChoice(*prefs, kind, map, index);
    world.LoadSceneNow(scenes::kGamePlayScene);
    bot::LevelBot bot;
    const double start = world.GetTime().gameTime;
    state.ResumeTiming();
    while (GameController::GameOver == 0 && world.GetTime().gameTime - start < 600) {
      bot.Drive(world, sdk->runtime.GetInput());
      world.Frame(1.0f / 60.0f);
    }
    gameSeconds += world.GetTime().gameTime - start;
    state.PauseTiming();
    sdk.reset();
    state.ResumeTiming();
  }
  state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  engine::log::SetCapture({});
}

void BM_BotGorillaVillage10(benchmark::State& state) {
  PlayLevel(state, state::AnimalKind::Gorilla, state::Map::Village, 9);
}
void BM_BotDinoCity10(benchmark::State& state) {
  PlayLevel(state, state::AnimalKind::Dino, state::Map::City, 9);
}

BENCHMARK(BM_BotGorillaVillage10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BotDinoCity10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
