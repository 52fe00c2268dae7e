// menus/result_breakdown: under the reward of a completed level, what it is made of: the prey
// score, the props score and the level bonus (GameOver::kFixedReward), each counting up from 0 in
// turn, so the player sees the reward add up.
//
// It reads the level scores (state::CrossScene) when it starts and writes only its own labels;
// the reward, the coins and the keys stay GameOver's. Counting runs on scaled game time, a row
// kCountSeconds long, rows one after another; `values` are in row order (prey, props, bonus).
// Lifetimes: fields per scene.
#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"

class ResultBreakdown final : public engine::Behaviour {
 public:
  static constexpr double kCountSeconds = 0.7;
  std::array<engine::Ref<engine::TextLabel>, 3> values;

  // The numbers counted to, once started: prey score, props score, level bonus.
  const std::array<int, 3>& Totals() const { return totals; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void Show();
  std::array<int, 3> totals{};
  double elapsed = 0;
};
