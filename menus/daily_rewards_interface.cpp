/*
 * Paints the calendar's state on the day tiles and turns button clicks into claims or debug time
 * shifts. Each frame Update moves the calendar's clock and redraws the countdown; when it runs
 * out, readyToClaim latches so that the refresh happens once, and a claim or reset releases it.
 * Each click handler ends in UpdateUI, which has the calendar check again before it paints. Awake
 * has to find the calendar before OnEnable can listen to it.
 */
#include "menus/daily_rewards_interface.h"

#include <iomanip>
#include <sstream>

#include "engine/core/world.h"
#include "menus/detail/scene_refs.h"
#include "state/services.h"

namespace {

using std::chrono::duration_cast;
using std::chrono::seconds;

}  // namespace

void DailyRewardsInterface::Awake() {
  dailyRewards = engine::Ref<DailyRewards>(GetObject().GetComponent<DailyRewards>());
}

void DailyRewardsInterface::Start() {
  InitializeDailyRewardsUI();
  Instance = engine::Ref<DailyRewardsInterface>(this);
  // The switch can only turn the debug panel on; a scene that already sets isDebug keeps it.
  if (const engine::GameServices* game = GetWorld().GetServices().game;
      game && game->debugSwitches.calendarDebug)
    isDebug = true;
  menus::detail::SetActive(panelDebug, isDebug);
  if (engine::Button* claim = buttonClaim.Get()) claim->Bind(*this, &DailyRewardsInterface::OnClaimClick);
  if (engine::Button* day = buttonAdvanceDay.Get())
    day->Bind(*this, &DailyRewardsInterface::OnAdvanceDayClick);
  if (engine::Button* hour = buttonAdvanceHour.Get())
    hour->Bind(*this, &DailyRewardsInterface::OnAdvanceHourClick);
  if (engine::Button* reset = buttonReset.Get()) reset->Bind(*this, &DailyRewardsInterface::OnResetClick);
  // A calendar that started before the tiles had their days: show its state on them now.
  if (const DailyRewards* calendar = dailyRewards.Get(); calendar && calendar->Initialized())
    OnInitialized(false);
}

void DailyRewardsInterface::OnEnable() {
  if (DailyRewards* calendar = dailyRewards.Get()) {
    // The listener holds a Ref instead of `this`, so a notice that arrives after the panel is gone
    // does nothing.
    listening = calendar->AddInitializeListener(
        [self = engine::Ref<DailyRewardsInterface>(this)](bool error, const std::string& /*message*/) {
          if (DailyRewardsInterface* panel = self.Get()) panel->OnInitialized(error);
        });
  }
}

void DailyRewardsInterface::OnDisable() { listening.Reset(); }

void DailyRewardsInterface::OnInitialized(bool error) {
  if (error) return;
  UpdateUI();
  SnapToReward();
}

void DailyRewardsInterface::Update() {
  if (DailyRewards* calendar = dailyRewards.Get()) calendar->TickTime();
  CheckTimeDifference();
}

void DailyRewardsInterface::InitializeDailyRewardsUI() {
  DailyRewards* calendar = dailyRewards.Get();
  if (!calendar) return;
  // Stops at the shorter of the two lists. An empty tile entry is skipped without shifting the
  // rest: entry i is still day i + 1.
  for (std::size_t i = 0; i < calendar->rewards.size() && i < dailyRewardsUI.size(); ++i) {
    DailyRewardUI* tile = dailyRewardsUI[i].Get();
    if (!tile) continue;
    tile->day = static_cast<int>(i) + 1;
    tile->reward = calendar->rewards[i];
    tile->Initialize();
  }
}

void DailyRewardsInterface::UpdateUI() {
  DailyRewards* calendar = dailyRewards.Get();
  if (!calendar) return;
  calendar->CheckRewards();
  bool available = false;
  for (const auto& handle : dailyRewardsUI) {
    DailyRewardUI* tile = handle.Get();
    if (!tile) continue;
    // Tested before the claimed case because both can hold: with an unreadable claim time day 1 is
    // claimable while lastReward may still be 3. Normally, with lastReward 3 and day 4 available,
    // tiles 1 to 3 are claimed and 5 onwards unavailable.
    if (calendar->availableReward > 0 && tile->day == calendar->availableReward) {
      tile->state = DailyRewardUI::UNCLAIMED_AVAILABLE;
      available = true;
    } else if (tile->day <= calendar->lastReward) {
      tile->state = DailyRewardUI::CLAIMED;
    } else {
      tile->state = DailyRewardUI::UNCLAIMED_UNAVAILABLE;
    }
    tile->Refresh();
  }
  // The button works only if some tile carries the claimable day.
  menus::detail::SetInteractable(buttonClaim, available);
  if (available) {
    SnapToReward();
    menus::detail::SetText(textTimeDue, kReadyText);
  }
}

void DailyRewardsInterface::CheckTimeDifference() {
  DailyRewards* calendar = dailyRewards.Get();
  if (readyToClaim || !calendar) return;
  const DailyRewards::Duration left = calendar->GetTimeDifference();
  if (left > DailyRewards::Duration::zero()) {
    menus::detail::SetText(textTimeDue, CountdownText(left));
    return;
  }
  // Without this latch the full refresh and the snap would run again every frame.
  readyToClaim = true;
  UpdateUI();
  SnapToReward();
}

// 3725 s gives 01:02:05. Fractions of a second are dropped, so the last second reads 00:00:00. The
// width has to be set for each number, while the fill stays; the classic locale keeps digit
// grouping out of large hour counts.
std::string DailyRewardsInterface::CountdownText(DailyRewards::Duration left) {
  const long long total = duration_cast<seconds>(left).count();
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << "Come Back in " << std::setfill('0') << std::setw(2) << total / 3600 << ':' << std::setw(2)
      << total / 60 % 60 << ':' << std::setw(2) << total % 60 << " For Your Next Reward";
  return out.str();
}

void DailyRewardsInterface::SnapToReward() {
  DailyRewards* calendar = dailyRewards.Get();
  if (!calendar || !onSnap) return;
  for (const auto& handle : dailyRewardsUI) {
    if (DailyRewardUI* tile = handle.Get(); tile && tile->day == calendar->availableReward) {
      onSnap(*tile);
      return;
    }
  }
}

void DailyRewardsInterface::OnClaimClick() {
  if (DailyRewards* calendar = dailyRewards.Get()) calendar->ClaimPrize();
  // Lets the countdown run again from the new claim time on the next frame.
  readyToClaim = false;
  UpdateUI();
}

// Shifts only the offset in memory; it reaches the store with the next claim.
void DailyRewardsInterface::OnAdvanceDayClick() {
  if (DailyRewards* calendar = dailyRewards.Get()) calendar->debugTime += std::chrono::hours(24);
  UpdateUI();
}

void DailyRewardsInterface::OnAdvanceHourClick() {
  if (DailyRewards* calendar = dailyRewards.Get()) calendar->debugTime += std::chrono::hours(1);
  UpdateUI();
}

void DailyRewardsInterface::OnResetClick() {
  if (DailyRewards* calendar = dailyRewards.Get()) {
    // Reset leaves the fields alone, so they are cleared here. The earliest time makes the time
    // left negative, so the next frame finds the reward due.
    calendar->Reset();
    calendar->debugTime = DailyRewards::Duration::zero();
    calendar->lastRewardTime = engine::EarliestTime();
  }
  readyToClaim = false;
  UpdateUI();
}
