// What recording costs a frame, what a level's file weighs, and how fast a replay plays headless.
//
// BM_RecordFrame: the recorder's events stage (the axes and buttons read and appended) and its end
// of frame (the world's state read once a second) in the busiest level, per frame: the whole cost
// recording adds to a frame. BM_RecordSample: the events stage alone. BM_EncodeLevel: a bot-played
// level written as its file (bytes_per_minute: its size scaled to 60 s of play). BM_ReplayLevel: the
// same level played again headless and checked (game_s_per_wall_s: times real time).
#include <benchmark/benchmark.h>

#include <chrono>

#include "replay/player.h"
#include "tests/support/log_capture.h"
#include "tests/support/recorded_level.h"

namespace {

using state::AnimalKind;
using state::Map;

// City level 9 (the busiest street) built, a recorder installed, the level under way.
struct RecordingLevel {
  RecordingLevel() {
    recorder = &replay::InstallRecorder(game.sdk.runtime, *game.prefs, {});
    game.ChooseLevel(AnimalKind::Dino, Map::City, 8);
    game.world.LoadSceneNow(scenes::kGamePlayScene);
    game.Frames(60);
  }
  test::GameWorld game;
  replay::Recorder* recorder = nullptr;
};

void BM_RecordFrame(benchmark::State& state) {
  const test::QuietLog quiet;
  RecordingLevel level;
  for (auto _ : state) {
    level.recorder->RunStage(engine::System::Stage::Events, level.game.world);
    level.recorder->RunStage(engine::System::Stage::Render, level.game.world);
  }
}
// A fixed count: every iteration appends a frame (200,000 frames: 55 minutes of play).
BENCHMARK(BM_RecordFrame)->Iterations(200000);

void BM_RecordSample(benchmark::State& state) {
  const test::QuietLog quiet;
  RecordingLevel level;
  for (auto _ : state) level.recorder->RunStage(engine::System::Stage::Events, level.game.world);
}
BENCHMARK(BM_RecordSample)->Iterations(200000);

const replay::Replay& BusyLevel() {
  static const replay::Replay level = [] {
    const test::QuietLog quiet;
    return test::RecordBotLevel(AnimalKind::Tiger, Map::City, 8);
  }();
  return level;
}

void BM_EncodeLevel(benchmark::State& state) {
  const replay::Replay& level = BusyLevel();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string file = replay::Encode(level);
    bytes = file.size();
    benchmark::DoNotOptimize(file.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["frames"] = static_cast<double>(level.frames.size());
  state.counters["bytes_per_minute"] = static_cast<double>(bytes) * 60.0 / (level.frames.size() / 60.0);
}
BENCHMARK(BM_EncodeLevel)->Unit(benchmark::kMillisecond);

void BM_ReplayLevel(benchmark::State& state) {
  const test::QuietLog quiet;
  const replay::Replay& level = BusyLevel();
  double wall = 0;
  int runs = 0;
  for (auto _ : state) {
    const auto started = std::chrono::steady_clock::now();
    const replay::PlayResult result = replay::PlayHeadless(level);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ++runs;
    if (result.code != 0) state.SkipWithError(result.message.c_str());
  }
  state.counters["game_s_per_wall_s"] = level.summary.gameSeconds * runs / wall;
  state.counters["level_game_s"] = level.summary.gameSeconds;
}
BENCHMARK(BM_ReplayLevel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
