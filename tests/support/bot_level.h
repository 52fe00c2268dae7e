// tests/support/bot_level: one level of "GamePlay" built from a fresh save, played headless by the
// level bot at 1/60 s steps until it ends or ten game minutes pass, then torn down.
#pragma once

#include <chrono>
#include <memory>

#include "bot/level_bot.h"
#include "engine/prefs/prefs.h"
#include "gameplay/game_controller.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/scene_list.h"
#include "state/progress.h"
#include "tests/support/local_sdks.h"

namespace test {

// The game seconds from the load to the end, the wall seconds of the play alone (without building
// or tearing down the world), and the outcome code (1 completed, 2 caught, 0 out of time).
struct LevelRun {
  double gameSeconds = 0;
  double wallSeconds = 0;
  int outcome = 0;
};

inline LevelRun PlayOnce(state::AnimalKind kind, state::Map map, int index, bot::BotOptions options = {}) {
  using Clock = std::chrono::steady_clock;
  state::CrossScene::ResetForNewRun();
  auto prefs = engine::prefs::MakeMemoryStore();
  auto sdk = std::make_unique<test::LocalSdkRuntime>();
  engine::World& world = sdk->runtime.GetWorld();
  world.Provide<engine::prefs::PreferenceStore>(prefs.get());
  scenes::RegisterScenes(world, {});
  scenes::WriteLevelChoice(*prefs, kind, map, index);
  world.LoadSceneNow(scenes::kGamePlayScene);
  bot::LevelBot bot(options);
  const double start = world.GetTime().gameTime;
  const Clock::time_point wallStart = Clock::now();
  while (GameController::GameOver == 0 && world.GetTime().gameTime - start < 600) {
    bot.Drive(world, sdk->runtime.GetInput());
    world.Frame(1.0f / 60.0f);
  }
  const LevelRun run{world.GetTime().gameTime - start,
                     std::chrono::duration<double>(Clock::now() - wallStart).count(),
                     GameController::GameOver};
  sdk.reset();
  return run;
}

}  // namespace test
