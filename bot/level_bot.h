// bot/level_bot: plays a level of "GamePlay" as a player would, through the input axes and the
// Attack button only: it steers the object tagged "Animal" to the nearest prey or prop whose
// target counter is still above 0, attacks when close, keeps away from captors (AnimalAttck_Main),
// and backs off and turns when it stops moving against a building.
//
// Contract
// - Drive is called once before each frame while the level runs; it sets the Horizontal and
//   Vertical axis overrides of `input` and may press Attack. It reads the world, never writes it.
// - DriveTo steers the same way to a goal the caller picked (any object, a captor too), without
//   keeping away from captors.
// - With no level controller or no animal it leaves the axes at 0.
// - Two styles: Careful (the default) keeps away from captors; Careless ignores them and walks
//   straight at its targets, which measures how hard a level's captors are to blunder into.
// - A seed other than 0 holds the bot still for up to four game seconds at the start (the seed
//   picks how long) and picks the side of its first detour, so runs of one level meet its captors
//   at different points of their patrols. Seed 0 starts at once.
// - Deterministic: the same world, frames, calls, style and seed give the same inputs.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace bot {

// A captor's distance from the animal at the last frame.
struct CaptorGap {
  const engine::Object* captor;  // compared only, never read
  float distance;
};

enum class BotStyle { Careful, Careless };
struct BotOptions {
  BotStyle style = BotStyle::Careful;
  unsigned seed = 0;
};

class LevelBot {
 public:
  LevelBot() = default;
  explicit LevelBot(BotOptions options);
  void Drive(engine::World& world, engine::Input& input);
  void DriveTo(engine::World& world, engine::Input& input, const engine::Object& goal);

 private:
  void Steer(engine::World& world, engine::Input& input, const engine::Object* chosen);

  BotOptions options;
  double startDelay = 0;   // game seconds to stand still, counted from the first Drive
  double firstDrive = -1;  // game time of the first Drive
  glm::vec3 lastPlace{0};
  double lastCheck = -1;  // game time of the last progress check
  double backUntil = -1;  // game time until which the bot backs off
  float backTurn = 1;
  static constexpr double kSearchSeconds = 0.25;
  double nextSearch = -1;
  engine::Ref<engine::Object> target;  // the prey or prop steered to
  std::vector<engine::Ref<engine::Object>> captors;
  std::vector<CaptorGap> gaps;
  static constexpr double kPatienceSeconds = 8;
  static constexpr double kDetourSeconds = 3;
  const engine::Object* lastGoal = nullptr;  // compared only, never read
  float bestDistance = 0;
  double sinceCloser = 0;
  double detourUntil = -1;
  static constexpr double kHoldSeconds = 6;
  double holdStart = -1;                     // game time the bot began waiting out a guarded goal
  const engine::Object* heldGoal = nullptr;  // compared only, never read
  float detourSide = 1;
};

}  // namespace bot
