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
// - Deterministic: the same world, frames and calls give the same inputs.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace bot {

class LevelBot {
 public:
  void Drive(engine::World& world, engine::Input& input);
  void DriveTo(engine::World& world, engine::Input& input, const engine::Object& goal);

 private:
  void Steer(engine::World& world, engine::Input& input, const engine::Object* chosen);

  glm::vec3 lastPlace{0};
  double lastCheck = -1;  // game time of the last progress check
  double backUntil = -1;  // game time until which the bot backs off
  float backTurn = 1;
  static constexpr double kSearchSeconds = 0.25;
  double nextSearch = -1;
  engine::Ref<engine::Object> target;  // the prey or prop steered to
  std::vector<engine::Ref<engine::Object>> captors;
  static constexpr double kPatienceSeconds = 8;
  static constexpr double kDetourSeconds = 3;
  const engine::Object* lastGoal = nullptr;  // compared only, never read
  float bestDistance = 0;
  double sinceCloser = 0;
  double detourUntil = -1;
  float detourSide = 1;
};

}  // namespace bot
