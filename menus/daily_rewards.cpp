/*
 * Decides which day of a reward list is claimable and pays the claim. TickTime sets `now`,
 * CheckTime adds the debug offset, and CheckRewards compares the result with the stored claim time
 * to set availableReward and lastReward. ClaimPrize trusts those two fields, writes the claim and
 * runs CheckRewards again, so the fields follow the store. TickTime has to run before a check for
 * the answer to be current.
 */
#include "menus/daily_rewards.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "menus/daily_rewards_interface.h"
#include "menus/detail/scene_refs.h"
#include "state/coins.h"
#include "state/progress.h"
#include "state/run.h"
#include "state/store.h"

namespace {

using std::chrono::hours;

constexpr DailyRewards::Duration kDay = std::chrono::duration_cast<DailyRewards::Duration>(hours(24));

// A text that does not parse is reported once per text for the run, not at every check.
void WarnUnreadableTime(const std::string& text) {
  if (state::FirstTimeThisRun("calendar time \"" + text + "\"")) {
    engine::log::Warning("MENUS", "stored \"", DailyRewards::kLastRewardTimeKey, "\" = \"", text,
                         "\" is not a time; day 1 is claimable until the next claim replaces it");
  }
}

}  // namespace

// The debug offset is read before the check because CheckTime adds it. `initialized` is set before
// the notice, so listeners already see Initialized() as true.
void DailyRewards::InitializeTimer() {
  TickTime();
  debugTime =
      hours(state::StoredCount(state::Prefs(*this), kDebugTimeKey, -kLargestDebugHours, kLargestDebugHours));
  CheckRewards();
  initialized = true;
  listeners.Notify(false, "");
}

void DailyRewards::TickTime() { now = engine::WorldClock(GetWorld()).Now(); }

void DailyRewards::CheckRewards() {
  const engine::prefs::PreferenceStore& prefs = state::Prefs(*this);
  const std::string text = prefs.GetString(kLastRewardTimeKey);
  lastReward = state::StoredCount(prefs, kLastRewardKey, 0, static_cast<std::int32_t>(rewards.size()));
  if (text.empty()) {
    availableReward = 1;
    return;
  }
  const std::optional<engine::LocalTime> parsed = engine::ParseRoundTrip(text);
  if (!parsed) {
    WarnUnreadableTime(text);
    availableReward = 1;
    return;
  }
  lastRewardTime = *parsed;
  const Duration between = CheckTime() - lastRewardTime;
  // Whole days, rounded down: 23 h gives 0, 30 h and -30 h both give 1, 48 h gives 2. With day 3
  // claimed last in a list of 7, 30 h makes day 4 claimable.
  const auto days = (between < Duration::zero() ? -between : between) / kDay;
  if (days == 0) {
    availableReward = 0;
  } else if (days == 1) {
    if (lastReward == static_cast<int>(rewards.size())) {
      availableReward = 1;
      lastReward = 0;  // the calendar starts over; the store keeps the old day until the next claim
    } else {
      availableReward = lastReward + 1;
    }
  } else {
    availableReward = 1;
    lastReward = 0;
  }
}

// Once paid, the stored time equals CheckTime(), so the closing check finds 0 days and sets
// availableReward to 0; a second click then takes the error branch.
void DailyRewards::ClaimPrize() {
  // The day, the coins and the claim time: paid twice or lost if one of them were saved alone.
  const auto action = state::Action(*this);
  engine::prefs::PreferenceStore& prefs = state::Prefs(*this);
  if (availableReward > 0) {
    prefs.SetInt(kLastRewardKey, availableReward);
    const Reward* day = GetReward(availableReward);
    // A day missing from the list or a negative amount adds 0 coins, but the claim is still
    // recorded.
    const std::int32_t total = state::AddCoins(prefs, day ? std::max<std::int32_t>(day->reward, 0) : 0);
    if (DailyRewardsInterface* panel = DailyRewardsInterface::Instance.Get()) {
      menus::detail::SetText(panel->TotalEarning, std::to_string(total));
    }
    prefs.SetString(kLastRewardTimeKey, engine::FormatRoundTrip(CheckTime()));
    // The claim time includes the debug offset, so the offset is saved with it; otherwise the
    // stored time would lie in the future after a restart.
    prefs.SetInt(kDebugTimeKey,
                 static_cast<std::int32_t>(std::chrono::duration_cast<hours>(debugTime).count()));
  } else {
    engine::log::Error("MENUS", "Error! The player is trying to claim the same reward twice.");
  }
  CheckRewards();
}

const Reward* DailyRewards::GetReward(int day) const {
  if (day < 1 || static_cast<std::size_t>(day) > rewards.size()) return nullptr;
  return &rewards[static_cast<std::size_t>(day - 1)];
}

// Claimed at 10:00 and now 15:00 gives -5 h + 24 h = 19 h left; a debug offset of 6 h makes it 13
// h. Zero or less means the wait is over.
DailyRewards::Duration DailyRewards::GetTimeDifference() const {
  return (lastRewardTime - now) - debugTime + kDay;
}

// Deletes only the stored keys; the fields keep their values until the caller clears them and
// checks again.
void DailyRewards::Reset() {
  const auto action = state::Action(*this);
  engine::prefs::PreferenceStore& prefs = state::Prefs(*this);
  for (const char* key : {kLastRewardKey, kLastRewardTimeKey, kDebugTimeKey}) prefs.DeleteKey(key);
}

engine::Subscription DailyRewards::AddInitializeListener(InitializeListener listener) {
  return listeners.Add(std::move(listener));
}
