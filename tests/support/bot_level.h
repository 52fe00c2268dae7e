// tests/support/bot_level: one level of "GamePlay" built from a fresh save, played headless by the
// level bot at 1/60 s steps until it ends or ten game minutes pass, then torn down.
#pragma once

#include <chrono>
#include <memory>

#include "bot/level_bot.h"
#include "gameplay/game_controller.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "tests/support/game_world.h"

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
  auto game = std::make_unique<GameWorld>();
  engine::World& world = game->world;
  game->ChooseLevel(kind, map, index);
  world.LoadSceneNow(scenes::kGamePlayScene);
  bot::LevelBot bot(options);
  const double start = world.GetTime().gameTime;
  const Clock::time_point wallStart = Clock::now();
  while (GameController::GameOver == 0 && world.GetTime().gameTime - start < 600) {
    bot.Drive(world, game->GetInput());
    world.Frame(1.0f / 60.0f);
  }
  const LevelRun run{world.GetTime().gameTime - start,
                     std::chrono::duration<double>(Clock::now() - wallStart).count(),
                     GameController::GameOver};
  game.reset();
  return run;
}

}  // namespace test
