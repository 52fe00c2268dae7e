// The daily reward calendar and its panel, on a fixture of seven day tiles and a clock the test sets.
#include "menus/daily_rewards.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <string>
#include <vector>

#include "menus/daily_reward_ui.h"
#include "menus/daily_rewards_interface.h"
#include "tests/menus/menu_world.h"

namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;
using test::Active;
using test::MenuWorld;
using test::Text;
using State = DailyRewardUI::DailyRewardState;

// Entry i is day i + 1. The amounts all differ, so the change in the Earning key tells which day
// was paid. Day 4 carries 0, which makes it the case for a tile that shows its name without a
// number and for a claim that adds nothing.
const std::vector<Reward> kWeek = {{"coins", 100}, {"coins", 200}, {"coins", 300}, {"Mystery box", 0},
                                   {"coins", 500}, {"coins", 600}, {"coins", 1000}};

struct CalendarOptions {
  bool isDebug = false;
  bool active = true;
};

struct Calendar {
  DailyRewards& rewards;
  DailyRewardsInterface& panel;
};

// Makes the whole object tree inside Build and returns bare references into it, so a Calendar must
// not be used once its root object is destroyed or the world is gone. The tests run at least one
// frame before they read tiles or labels, because the components fill those in only after the
// build.
Calendar BuildCalendar(MenuWorld& menu, CalendarOptions options = {}) {
  return menu.Build([&](engine::World& w) -> Calendar {
    engine::Object& root = w.CreateObject("DailyRewards");
    root.SetActive(options.active);
    DailyRewards& rewards = root.AddComponent<DailyRewards>();
    rewards.rewards = kWeek;
    DailyRewardsInterface& panel = root.AddComponent<DailyRewardsInterface>();
    panel.isDebug = options.isDebug;
    panel.panelDebug = MenuWorld::Make(w, "Debug", &root, true);
    panel.buttonAdvanceDay = MenuWorld::MakeButton(w, "AdvanceDay", panel.panelDebug.Get());
    panel.buttonAdvanceHour = MenuWorld::MakeButton(w, "AdvanceHour", panel.panelDebug.Get());
    panel.buttonReset = MenuWorld::MakeButton(w, "Reset", panel.panelDebug.Get());
    panel.buttonClaim = MenuWorld::MakeButton(w, "Claim", &root);
    panel.textTimeDue = MenuWorld::Label(w, "TimeDue", &root);
    panel.TotalEarning = MenuWorld::Label(w, "Total", &root);
    // Tiles are created and appended in day order, so dailyRewardsUI[i] belongs to day i + 1.
    // States and Expected compare by position and rely on this.
    for (std::size_t i = 0; i < kWeek.size(); ++i) {
      engine::Object& tileObject = w.CreateObject("Day" + std::to_string(i + 1), &root);
      DailyRewardUI& tile = tileObject.AddComponent<DailyRewardUI>();
      tile.showRewardName = true;
      tile.textDay = MenuWorld::Label(w, "Day", &tileObject);
      tile.textReward = MenuWorld::Label(w, "Reward", &tileObject);
      // Both marks start hidden, so a mark that a test finds active was switched on by the tile
      // itself.
      tile.UnclaimAvailable = MenuWorld::Make(w, "Available", &tileObject, false);
      tile.Claimed = MenuWorld::Make(w, "Claimed", &tileObject, false);
      panel.dailyRewardsUI.emplace_back(tile);
    }
    return {rewards, panel};
  });
}

// Collects the state field of each tile in list order. The marks and labels are not looked at
// here, so tests that care about them check them separately.
std::vector<State> States(const DailyRewardsInterface& panel) {
  std::vector<State> states;
  for (const auto& tile : panel.dailyRewardsUI) states.push_back(tile->state);
  return states;
}

// Day `available` claimable, days up to `claimed` claimed, the rest not yet.
std::vector<State> Expected(int available, int claimed) {
  std::vector<State> states;
  for (int day = 1; day <= static_cast<int>(kWeek.size()); ++day) {
    // The available day is tested first and so wins over the claimed range. Expected(4, 3) gives
    // three claimed days, day 4 available and three unavailable. Days start at 1, so an available
    // of 0 matches no tile and means that nothing can be claimed.
    states.push_back(day == available ? State::UNCLAIMED_AVAILABLE
                     : day <= claimed ? State::CLAIMED
                                      : State::UNCLAIMED_UNAVAILABLE);
  }
  return states;
}

bool ClaimPressable(const DailyRewardsInterface& panel) { return panel.buttonClaim->interactable; }

TEST(DailyRewards, AFreshInstallOffersDayOneAndTheClaimPaysIt) {
  MenuWorld menu;
  // A total that is not zero shows that the claim adds to the stored value: 40 + 100 = 140. An
  // overwrite would leave 100.
  menu.prefs->SetInt("Earning", 40);
  Calendar c = BuildCalendar(menu);
  test::RunFrames(menu.world, 1);
  EXPECT_EQ(c.rewards.availableReward, 1);
  EXPECT_EQ(States(c.panel), Expected(1, 0));
  EXPECT_TRUE(ClaimPressable(c.panel));
  EXPECT_EQ(Text(c.panel.textTimeDue), "You can claim your reward!");
  EXPECT_TRUE(Active(c.panel.dailyRewardsUI[0]->UnclaimAvailable));
  EXPECT_FALSE(Active(c.panel.dailyRewardsUI[0]->Claimed));

  // Goes through the button, so the handler attached to it is covered as well. Several later tests
  // call OnClaimClick directly.
  c.panel.buttonClaim->Click();
  EXPECT_EQ(menu.prefs->GetInt("Earning"), 140);
  EXPECT_EQ(Text(c.panel.TotalEarning), "140");
  EXPECT_EQ(menu.prefs->GetInt("LastReward"), 1);
  EXPECT_EQ(menu.prefs->GetString("LastRewardTime"), "2026-12-23T12:00:00.0000000+00:00");
  EXPECT_EQ(States(c.panel), Expected(0, 1));
  EXPECT_FALSE(ClaimPressable(c.panel));
  EXPECT_TRUE(Active(c.panel.dailyRewardsUI[0]->Claimed));

  // The countdown is 24 hours less the time since the claim, so one second later it reads
  // 23:59:59. The label needs a frame to follow the clock.
  menu.clock.Advance(seconds(1));
  test::RunFrames(menu.world, 1);
  EXPECT_EQ(Text(c.panel.textTimeDue), "Come Back in 23:59:59 For Your Next Reward");
}

TEST(DailyRewards, TheClaimableDayFollowsTheHoursSinceTheLastClaim) {
  struct Case {
    int hoursLater;
    int available, claimedShown;
    std::string timeDue;
  };
  // The rows sit on both sides of each limit. With day 3 claimed, 23 hours still waits one hour,
  // 24 opens day 4, 47 is the last full hour that keeps it, and 48 falls back to day 1 with no
  // tile shown as claimed.
  const Case cases[] = {
      {0, 0, 3, "Come Back in 24:00:00 For Your Next Reward"},
      {23, 0, 3, "Come Back in 01:00:00 For Your Next Reward"},
      {24, 4, 3, "You can claim your reward!"},
      {47, 4, 3, "You can claim your reward!"},
      {48, 1, 0, "You can claim your reward!"},  // two days missed: the calendar starts over
      {49, 1, 0, "You can claim your reward!"},
  };
  for (const Case& each : cases) {
    MenuWorld menu;
    menu.prefs->SetInt("LastReward", 3);
    // The claim is stamped with the present time and the clock is moved afterwards, so the
    // calendar starts with a claim that is exactly hoursLater old.
    menu.prefs->SetString("LastRewardTime", engine::FormatRoundTrip(menu.clock.Now()));
    menu.clock.Advance(hours(each.hoursLater));
    Calendar c = BuildCalendar(menu);
    test::RunFrames(menu.world, 1);
    EXPECT_EQ(c.rewards.availableReward, each.available) << each.hoursLater;
    EXPECT_EQ(States(c.panel), Expected(each.available, each.claimedShown)) << each.hoursLater;
    EXPECT_EQ(Text(c.panel.textTimeDue), each.timeDue) << each.hoursLater;
    EXPECT_EQ(menu.prefs->GetInt("LastReward"), 3) << "the store keeps the old day until a claim";
  }
}

TEST(DailyRewards, AClaimADayAfterTheLastDayPaysDayOneAgain) {
  MenuWorld menu;
  menu.prefs->SetInt("LastReward", 7);
  menu.prefs->SetString("LastRewardTime", engine::FormatRoundTrip(menu.clock.Now()));
  // 25 hours lies between the 24 and 48 hour limits, so the return to day 1 comes from the end of
  // the list and not from missed days.
  menu.clock.Advance(hours(25));
  Calendar c = BuildCalendar(menu);
  test::RunFrames(menu.world, 1);
  EXPECT_EQ(c.rewards.availableReward, 1);
  c.panel.OnClaimClick();
  EXPECT_EQ(menu.prefs->GetInt("LastReward"), 1);
  EXPECT_EQ(menu.prefs->GetInt("Earning"), 100);
}

TEST(DailyRewards, TilesShowTheirDayAndAmountOrTheUnitAlone) {
  MenuWorld menu;
  Calendar c = BuildCalendar(menu);
  test::RunFrames(menu.world, 1);
  EXPECT_EQ(Text(c.panel.dailyRewardsUI[0]->textDay), "Day 1");
  EXPECT_EQ(Text(c.panel.dailyRewardsUI[0]->textReward), "100 coins");
  EXPECT_EQ(Text(c.panel.dailyRewardsUI[3]->textReward), "Mystery box");
  // Index 6 is day 7, worth 1000. Initialize writes the labels from the present value of
  // showRewardName, so it has to run again after the flag changes.
  DailyRewardUI& plain = *c.panel.dailyRewardsUI[6];
  plain.showRewardName = false;
  plain.Initialize();
  EXPECT_EQ(Text(plain.textDay), "Day 7");
  EXPECT_EQ(Text(plain.textReward), "1000");
}

TEST(DailyRewards, AZeroAmountDayPaysNothingASecondClaimLogsTheErrorAndSumsSaturate) {
  test::LogCapture log{engine::log::Level::Warning};
  MenuWorld menu;
  menu.prefs->SetInt("LastReward", 3);
  menu.prefs->SetString("LastRewardTime", engine::FormatRoundTrip(menu.clock.Now()));
  // 30 hours is inside the window in which the day after the stored one is offered, so day 4 is up
  // for claiming.
  menu.clock.Advance(hours(30));
  menu.prefs->SetInt("Earning", 10);
  Calendar c = BuildCalendar(menu);
  test::RunFrames(menu.world, 1);
  c.rewards.ClaimPrize();  // day 4, the mystery box
  EXPECT_EQ(menu.prefs->GetInt("LastReward"), 4);
  EXPECT_EQ(menu.prefs->GetInt("Earning"), 10);
  // The clock has not moved and day 4 is already taken, so this call must leave the total at 10
  // and log one error.
  c.rewards.ClaimPrize();
  EXPECT_EQ(menu.prefs->GetInt("Earning"), 10);
  // This has to be an ASSERT, because log.lines[0] is read further down and would be out of range
  // on an empty list.
  ASSERT_EQ(log.lines.size(), 1u);
  // The next day's 500 coins saturate on a total near the limit.
  menu.prefs->SetInt("Earning", INT_MAX - 50);
  // Exactly 24 hours after the claim of day 4, which opens day 5. No frame runs here, so the test
  // makes the two calls itself, the clock reading first and the check after it.
  menu.clock.Advance(hours(24));
  c.rewards.TickTime();
  c.rewards.CheckRewards();
  c.rewards.ClaimPrize();
  EXPECT_EQ(menu.prefs->GetInt("LastReward"), 5);
  // INT_MAX - 50 + 500 does not fit in an int, so the sum must stop at INT_MAX and not wrap to a
  // negative total.
  EXPECT_EQ(menu.prefs->GetInt("Earning"), INT_MAX);
  EXPECT_EQ(log.lines[0].level, engine::log::Level::Error);
  EXPECT_EQ(log.lines[0].message, "Error! The player is trying to claim the same reward twice.");
}

TEST(DailyRewards, TheStoredTimeCarriesTheLocalOffsetAndDurationsIgnoreIt) {
  MenuWorld menu;
  // 17:30 at +05:30 is the instant 12:00 UTC. The extra 1234567 ticks fill all seven fraction
  // digits, so a stamp that dropped any of them would fail the comparison below.
  const engine::LocalTime india = engine::MakeLocalTime(2026, 12, 23, 17, 30, 0, hours(5) + minutes(30));
  menu.clock.Set(india + engine::ClockTicks(1234567));
  Calendar c = BuildCalendar(menu);
  test::RunFrames(menu.world, 1);
  c.panel.OnClaimClick();
  EXPECT_EQ(menu.prefs->GetString("LastRewardTime"), "2026-12-23T17:30:00.1234567+05:30");

  // The player flies to a -03:00 zone: 23 hours later by the instant is still too early.
  engine::LocalTime brazil = menu.clock.Now() + hours(23);
  // Only the offset changes and the instant stays. The local clock now reads 08:00 on the next
  // day, 14 and a half hours after 17:30 by the wall, while 23 hours have really passed.
  brazil.offset = -hours(3);
  menu.clock.Set(brazil);
  c.rewards.TickTime();
  c.rewards.CheckRewards();
  EXPECT_EQ(c.rewards.availableReward, 0);
  // This completes 24 hours by the instant. By the wall clocks only 15 and a half hours separate
  // 17:30 and 09:00, so day 2 opens only if the offsets are left out of the duration.
  menu.clock.Advance(hours(1));
  c.rewards.TickTime();
  c.rewards.CheckRewards();
  EXPECT_EQ(c.rewards.availableReward, 2);
  c.panel.OnClaimClick();
  EXPECT_EQ(menu.prefs->GetString("LastRewardTime"), "2026-12-24T09:00:00.1234567-03:00");
}

TEST(DailyRewards, AnUnreadableStoredTimeCountsAsNoClaimUntilTheNextClaimReplacesIt) {
  test::LogCapture log{engine::log::Level::Warning};
  MenuWorld menu;
  menu.prefs->SetInt("LastReward", 5);
  // A day-first text, unlike the form FormatRoundTrip writes. With 5 stored as the last day, an
  // offer of day 1 shows that the day is ignored along with the time.
  menu.prefs->SetString("LastRewardTime", "23/12/2026 12:00:00");
  Calendar c = BuildCalendar(menu);
  // Three frames run so that a warning repeated on each of them would be counted; exactly one is
  // expected.
  test::RunFrames(menu.world, 3);
  EXPECT_EQ(c.rewards.availableReward, 1);
  EXPECT_TRUE(ClaimPressable(c.panel));
  EXPECT_EQ(menu.prefs->GetString("LastRewardTime"), "23/12/2026 12:00:00");
  EXPECT_EQ(log.Count("is not a time"), 1u);
  c.panel.OnClaimClick();
  EXPECT_EQ(menu.prefs->GetString("LastRewardTime"), "2026-12-23T12:00:00.0000000+00:00");
  EXPECT_EQ(menu.prefs->GetInt("LastReward"), 1);
}

TEST(DailyRewards, StoredDaysAndDebugHoursOutsideTheirRangeAreHeld) {
  test::LogCapture log{engine::log::Level::Warning};
  MenuWorld menu;
  menu.prefs->SetInt("LastReward", 40);  // from a longer list of days
  // The number fits in a 32-bit key but lies far above kLargestDebugHours, to which the calendar
  // must hold it.
  menu.prefs->SetInt("DebugTime", 2'000'000'000);
  // 30 hours ago is within the claim window. Once the debug hours are cleared below, the offer
  // therefore depends on the stored day alone.
  menu.prefs->SetString("LastRewardTime", engine::FormatRoundTrip(menu.clock.Now() + hours(-30)));
  Calendar c = BuildCalendar(menu);
  test::RunFrames(menu.world, 1);
  EXPECT_EQ(c.rewards.debugTime, hours(DailyRewards::kLargestDebugHours));
  EXPECT_EQ(c.rewards.availableReward, 1);  // the debug offset is a century: start over
  menu.prefs->SetInt("DebugTime", 0);
  // The field was filled from the key when the calendar started, so both are cleared before the
  // second check.
  c.rewards.debugTime = {};
  c.rewards.CheckRewards();
  EXPECT_EQ(c.rewards.availableReward, 1);  // day 40 held to the last day: the week starts over
  EXPECT_EQ(log.Count("is outside"), 2u);
}

TEST(DailyRewards, TheCountdownEndsWithOneRefreshByItself) {
  MenuWorld menu;
  Calendar c = BuildCalendar(menu);
  test::RunFrames(menu.world, 1);
  c.panel.OnClaimClick();
  // 24 * 60 - 1 = 1439 steps of one minute leave one minute on the countdown. The test makes no
  // check of its own in the loop or after it, so the frames alone must notice the end.
  for (int minute = 0; minute < 24 * 60 - 1; ++minute) {
    menu.clock.Advance(minutes(1));
    test::RunFrames(menu.world, 1);
  }
  EXPECT_EQ(Text(c.panel.textTimeDue), "Come Back in 00:01:00 For Your Next Reward");
  EXPECT_FALSE(c.panel.readyToClaim);
  menu.clock.Advance(minutes(1));
  test::RunFrames(menu.world, 1);
  EXPECT_TRUE(c.panel.readyToClaim);
  EXPECT_EQ(Text(c.panel.textTimeDue), "You can claim your reward!");
  EXPECT_EQ(States(c.panel), Expected(2, 1));
  EXPECT_TRUE(ClaimPressable(c.panel));
}

TEST(DailyRewards, AClockTurnedBackADayAlsoMakesTheNextDayClaimable) {
  MenuWorld menu;
  Calendar c = BuildCalendar(menu);
  test::RunFrames(menu.world, 1);
  c.panel.OnClaimClick();
  // The first calendar goes away so that the second starts from the saved claim. The references in
  // c must not be used after this line.
  menu.world.Destroy(c.rewards.GetObject());
  menu.clock.Advance(-hours(24));
  Calendar reopened = BuildCalendar(menu);
  test::RunFrames(menu.world, 1);
  EXPECT_EQ(reopened.rewards.availableReward, 2);  // the hours are taken as an absolute value
  EXPECT_TRUE(ClaimPressable(reopened.panel));
}

TEST(DailyRewards, PauseAndResumeReadTheClockAndCheckAgain) {
  MenuWorld menu;
  Calendar c = BuildCalendar(menu);
  test::RunFrames(menu.world, 1);
  c.panel.OnClaimClick();
  menu.clock.Advance(hours(25));
  // No frame runs after the clock moves, so day 2 can only come from the handling of this message.
  menu.world.SendApplicationPause(true);
  EXPECT_EQ(c.rewards.availableReward, 2);
}

TEST(DailyRewardsDebug, ThePanelShowsOnlyWhenAskedFor) {
  struct Case {
    bool isDebug, commandLine, shown;
  };
  for (const Case& each : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}}) {
    MenuWorld menu;
    menu.game.debugSwitches.calendarDebug = each.commandLine;
    // The braces set isDebug only, and active keeps its default of true. The command line switch
    // is set before the build, so it is in place when the panel starts.
    Calendar c = BuildCalendar(menu, {each.isDebug});
    test::RunFrames(menu.world, 1);
    EXPECT_EQ(Active(c.panel.panelDebug), each.shown) << each.isDebug << each.commandLine;
  }
}

TEST(DailyRewardsDebug, TheButtonsMoveTheCalendarsTimeAndResetIt) {
  MenuWorld menu;
  Calendar c = BuildCalendar(menu, {true});
  test::RunFrames(menu.world, 1);
  c.panel.buttonClaim->Click();
  // One debug hour is short of the 24 needed, so nothing is claimable yet. The day button below
  // brings the total to 25 hours and opens day 2.
  c.panel.buttonAdvanceHour->Click();
  EXPECT_EQ(c.rewards.debugTime, hours(1));
  EXPECT_EQ(c.rewards.availableReward, 0);
  c.panel.buttonAdvanceDay->Click();
  EXPECT_EQ(c.rewards.availableReward, 2);
  EXPECT_TRUE(ClaimPressable(c.panel));
  c.panel.buttonClaim->Click();
  EXPECT_EQ(menu.prefs->GetInt("DebugTime"), 25);
  // The clock still stands at noon on the 23rd, so the claim is stamped with the debug hours
  // added: noon plus 25 hours is 13:00 on the 24th.
  EXPECT_EQ(menu.prefs->GetString("LastRewardTime"), "2026-12-24T13:00:00.0000000+00:00");

  // The stored debug hours come back with the next start of the calendar.
  MenuWorld::Make(menu.world, "unused");
  // The second calendar is built beside the first, which stays alive. The reset further down is
  // pressed on the first one.
  Calendar again = BuildCalendar(menu);
  test::RunFrames(menu.world, 1);
  EXPECT_EQ(again.rewards.debugTime, hours(25));

  c.panel.buttonReset->Click();
  // Reset removes the keys and does not write zeros, so the calendar is back in the state of a
  // fresh install and offers day 1.
  for (const char* key : {"LastReward", "LastRewardTime", "DebugTime"})
    EXPECT_FALSE(menu.prefs->HasKey(key)) << key;
  EXPECT_EQ(c.rewards.debugTime, DailyRewards::Duration::zero());
  EXPECT_EQ(c.rewards.availableReward, 1);
  EXPECT_EQ(States(c.panel), Expected(1, 0));
}

TEST(DailyRewards, SnapToRewardHandsTheClaimableTileToTheScene) {
  MenuWorld menu;
  menu.prefs->SetInt("LastReward", 2);
  menu.prefs->SetString("LastRewardTime", engine::FormatRoundTrip(menu.clock.Now() + hours(-26)));
  Calendar c = BuildCalendar(menu);
  std::vector<int> snapped;
  // Set before the first frame, since the tile is handed over during it. The lambda keeps a
  // reference to snapped, which is declared outside it.
  c.panel.onSnap = [&](DailyRewardUI& tile) { snapped.push_back(tile.day); };
  test::RunFrames(menu.world, 1);
  // Guards the call to back(), which is undefined on an empty vector. The number of calls is left
  // open and only the last tile counts: day 2 was claimed 26 hours ago, so it is day 3.
  ASSERT_FALSE(snapped.empty());
  EXPECT_EQ(snapped.back(), 3);
}

}  // namespace
