// tests/support/recorded_level: a level played headless by the level bot in a fresh world with a
// recorder installed, handed back as the Replay it made; the step may vary frame by frame, as a
// window's real frame times do.
#pragma once

#include <functional>
#include <optional>

#include "bot/level_bot.h"
#include "gameplay/game_controller.h"
#include "replay/recorder.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "tests/support/game_world.h"

namespace test {

using FrameStep = std::function<float(int frame)>;

inline float SixtyASecond(int) { return 1.0f / 60.0f; }

// `beforeFrame`, when given, runs before each frame (as a window's events do).
inline replay::Replay RecordBotLevel(state::AnimalKind kind, state::Map map, int index,
                                     const FrameStep& step = SixtyASecond,
                                     const std::function<void(int frame, GameWorld&)>& beforeFrame = {}) {
  constexpr double kLimitSeconds = 600;
  std::optional<replay::Replay> kept;
  {
    GameWorld game;
    replay::Recorder& recorder =
        replay::InstallRecorder(game.sdk.runtime, *game.prefs,
                                {{}, 0, false, [&](replay::Replay&& level) { kept = std::move(level); }});
    game.ChooseLevel(kind, map, index);
    game.world.LoadSceneNow(scenes::kGamePlayScene);
    bot::LevelBot bot;
    for (int frame = 0; game.world.GetTime().gameTime < kLimitSeconds && recorder.Recording(); ++frame) {
      if (beforeFrame) beforeFrame(frame, game);
      // The level ends 6 s after its outcome; the bot stops steering at the outcome.
      if (GameController::GameOver == 0) bot.Drive(game.world, game.GetInput());
      game.world.Frame(step(frame));
    }
    recorder.Finish();
  }
  return kept.value_or(replay::Replay{});
}

}  // namespace test
