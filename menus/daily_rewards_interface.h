// menus/daily_rewards_interface: the daily reward calendar's panel: the day tiles, the countdown,
// the coin total, the claim button and the debug buttons.
//
// Contract
// - Awake finds the calendar (DailyRewards) on the panel's own object. Start gives each tile its
//   day and reward, becomes Instance, shows the debug panel exactly when isDebug is set (a scene
//   setting, off in the shipped scene; the command line's debug switch in the game services,
//   state/services.h, turns it on) and binds the claim and debug buttons.
// - While active it hears the calendar's initialisation notice (UpdateUI and SnapToReward), and
//   every frame moves the calendar's clock on and runs CheckTimeDifference: the countdown
//   "Come Back in HH:MM:SS For Your Next Reward" (hours counted in full, so a clock turned back
//   shows more than 24), and once it runs out one refresh by itself.
// - SnapToReward calls onSnap with the claimable day's tile, for the scene's scroll view.
// - Lifetimes: fields per scene; Instance is the panel that started last and reads empty once gone.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"
#include "menus/daily_reward_ui.h"
#include "menus/daily_rewards.h"

class DailyRewardsInterface final : public engine::Behaviour {
 public:
  using ButtonRef = engine::Ref<engine::Button>;
  using LabelRef = engine::Ref<engine::TextLabel>;

  static inline engine::Ref<DailyRewardsInterface> Instance;
  static constexpr const char* kReadyText = "You can claim your reward!";

  // ---- Fields, in declaration order
  bool isDebug = false;
  engine::Ref<engine::Object> panelDebug;
  ButtonRef buttonAdvanceDay;
  ButtonRef buttonAdvanceHour;
  ButtonRef buttonReset;
  ButtonRef buttonClaim;
  LabelRef textTimeDue;
  bool readyToClaim = false;
  std::vector<engine::Ref<DailyRewardUI>> dailyRewardsUI;  // one per day, in day order
  engine::Ref<DailyRewards> dailyRewards;                  // set by the code: on the panel's object
  LabelRef TotalEarning;
  std::function<void(DailyRewardUI& tile)> onSnap;  // set by the scene: bring the tile into view

  // ---- Operations
  void InitializeDailyRewardsUI();
  void UpdateUI();
  void CheckTimeDifference();
  void SnapToReward();
  void OnClaimClick();
  void OnAdvanceDayClick();
  void OnAdvanceHourClick();
  void OnResetClick();

  // "Come Back in 01:00:00 For Your Next Reward" for one hour left.
  static std::string CountdownText(DailyRewards::Duration left);

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnInitialized(bool error);
  engine::Subscription listening;  // to the calendar's initialisation, while enabled
};
