/*
 * Fills one tile's texts from its day and reward, and its marks from its state.
 */
#include "menus/daily_reward_ui.h"

#include <string>

#include "menus/detail/scene_refs.h"

void DailyRewardUI::Initialize() {
  menus::detail::SetText(textDay, "Day " + std::to_string(day));
  // Amount 50 with unit "coins" shows "50" or "50 coins"; below 1 only the unit.
  if (reward.reward >= 1) {
    std::string amount = std::to_string(reward.reward);
    if (showRewardName) amount += " " + reward.unit;
    menus::detail::SetText(textReward, std::move(amount));
  } else {
    menus::detail::SetText(textReward, reward.unit);
  }
}

void DailyRewardUI::Refresh() {
  menus::detail::SetActive(UnclaimAvailable, state == UNCLAIMED_AVAILABLE);
  menus::detail::SetActive(Claimed, state == CLAIMED);
}
