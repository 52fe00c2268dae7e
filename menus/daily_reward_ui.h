// menus/daily_reward_ui: one day's tile of the daily reward calendar.
// Initialize writes the day's texts; Refresh shows the marks of its state.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"
#include "menus/reward.h"

class DailyRewardUI final : public engine::Behaviour {
 public:
  enum class DailyRewardState { UNCLAIMED_AVAILABLE, UNCLAIMED_UNAVAILABLE, CLAIMED };
  using enum DailyRewardState;

  bool showRewardName = false;  // setting: the amount is followed by the unit
  engine::Ref<engine::TextLabel> textDay;
  engine::Ref<engine::TextLabel> textReward;
  engine::Ref<engine::Object> UnclaimAvailable;
  engine::Ref<engine::Object> Claimed;
  int day = 0;  // 1-based; given by the panel
  Reward reward;
  DailyRewardState state = UNCLAIMED_UNAVAILABLE;

  void Initialize();
  void Refresh();
};
