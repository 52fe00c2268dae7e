// menus/daily_rewards: the daily reward calendar: which day can be claimed now, and the claim.
//
// Contract
// - Keys: "LastReward" (the day claimed last), "LastRewardTime" (text: when, in the clock's
//   round-trip form with the local UTC offset, engine/clock), "DebugTime" (the debug offset in
//   whole hours). Only a claim writes them; Reset deletes them.
// - Start (InitializeTimer) reads the world's clock (engine::WorldClock) and "DebugTime", checks
//   the rewards and then tells its listeners (no error, empty message).
// - CheckRewards: no stored time: day 1. Otherwise, with h the absolute hours between
//   now + debugTime and the stored time: under 24 h nothing; 24 to 48 h the day after the last
//   claimed one (day 1 again after the last day of the list); 48 h or more day 1. The absolute
//   value lets a clock turned back a day claim again; that is kept as the game has always had it.
// - Held in range where read (one warning per stored value for the run): a stored time that does
//   not parse counts as no claim yet and stays until the next claim overwrites it; "LastReward" is
//   held in 0..days; "DebugTime" in a century either way.
// - ClaimPrize pays the day's amount (amounts below 1 pay nothing) through state::AddCoins,
//   saturating; a claim with nothing claimable logs "Error! The player is trying to claim the same
//   reward twice." and pays nothing. Pause and resume read the clock and check again.
// - Lifetimes: fields per scene object; the three keys are stored.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/clock/clock.h"
#include "engine/core/component.h"
#include "engine/core/listener_list.h"
#include "menus/reward.h"

class DailyRewards final : public engine::Behaviour {
 public:
  using Duration = engine::ClockTicks;
  using InitializeListener = std::function<void(bool error, const std::string& message)>;

  static constexpr const char* kLastRewardKey = "LastReward";
  static constexpr const char* kLastRewardTimeKey = "LastRewardTime";
  static constexpr const char* kDebugTimeKey = "DebugTime";
  static constexpr std::int32_t kLargestDebugHours = 24 * 366 * 100;

  // ---- Fields, in declaration order
  engine::LocalTime now;
  std::vector<Reward> rewards;  // setting: entry i is day i + 1
  engine::LocalTime lastRewardTime = engine::EarliestTime();
  int availableReward = 0;  // the claimable day, 0 for none
  int lastReward = 0;       // the day claimed last, 0 when the calendar starts over
  Duration debugTime{0};

  // ---- Operations
  void InitializeTimer();
  void CheckRewards();
  void ClaimPrize();
  // The reward of day `day` (1-based), or nullptr for a day the list lacks.
  const Reward* GetReward(int day) const;
  // Time left until the next claim: (lastRewardTime - now) - debugTime + 24 hours.
  Duration GetTimeDifference() const;
  void Reset();
  // Moves `now` to the world clock's reading (the panel does it every frame).
  void TickTime();

  // Initialisation notice: listeners run inside InitializeTimer, in the order added, while the
  // returned Subscription lives. A copied calendar (Instantiate) is heard by whoever listens to
  // the copy, not by the original's listeners.
  engine::Subscription AddInitializeListener(InitializeListener listener);
  bool Initialized() const { return initialized; }

 protected:
  void Start() override { InitializeTimer(); }
  // The device's clock may have moved on while the game was away.
  void OnApplicationPause(bool /*paused*/) override {
    TickTime();
    CheckRewards();
  }

 private:
  engine::LocalTime CheckTime() const { return now + debugTime; }
  engine::ListenerList<bool, const std::string&> listeners;
  bool initialized = false;
};
