// The placement behaviours: the 40-second timer and its countdown, loading screens, panels,
// the banner object and the coin-reward button.
#include "ads/placement.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/ads_strategy.h"
#include "engine/ui/ui.h"
#include "tests/ads/ads_world.h"

namespace {

using engine::sdk::ScriptedAd;
using ::testing::ElementsAre;

// The timer and its countdown panel (inactive), as a level scene carries them.
struct Timer : ::testing::Test {
  // Members are built in the order they are declared, and each initialiser uses one above it:
  // Start() needs the world, the panel is created in that world, and the label and countdown are
  // added to the panel. Reordering them would use something not yet built.
  test::AdsWorld w;
  AdsManager& ads = w.Start();
  engine::Object& panel = w.world.CreateObject("Loading");
  engine::TextLabel& label = panel.AddComponent<engine::TextLabel>();
  OnEnableAds& countdown = panel.AddComponent<OnEnableAds>();
  AdsStrategy* strategy = nullptr;

  void SetUp() override {
    // Hidden before a test runs its first frame, so the countdown waits until the strategy or the
    // test opens the panel.
    panel.SetActive(false);
    countdown.TextHere = engine::Ref<engine::TextLabel>(label);
    strategy = &w.world.CreateObject("Strategy").AddComponent<AdsStrategy>();
    strategy->Loading = engine::Ref<engine::Object>(panel);
  }
  std::shared_ptr<ScriptedAd> LoadInterstitial() {
    // The request comes first because Fill answers a pending load; with none pending it returns
    // null, as the reopening test below checks.
    ads.RequestNonVideoInterstitialAd();
    return w.sdks.ads.Fill(test::kNonVideoUnit);
  }
  // Runs frames until the panel opens (or `limit` seconds pass); the game time it opened at.
  double RunUntilOpen(double limit, const std::function<void(double)>& eachFrame = {}) {
    // The limit is counted in game time from this call, so a caller must keep game time moving or
    // the loop cannot end by the limit.
    const double start = w.world.GetTime().gameTime;
    while (!panel.ActiveSelf() && w.world.GetTime().gameTime - start < limit) {
      // Called before the frame runs, so the last call before the panel opens sees the state one
      // frame earlier.
      if (eachFrame) eachFrame(w.world.GetTime().gameTime - start);
      test::RunFrames(w.world, 1);
    }
    return w.world.GetTime().gameTime - start;
  }
};

TEST_F(Timer, WithTheInterstitialReadyThePanelOpensTheFrameTheCountReachesForty) {
  LoadInterstitial();
  float before = 0;
  // After the loop, `before` holds the count from just ahead of the opening frame. Below 40 there
  // and at least 40 now means the panel opened on the very frame that crossed the mark.
  RunUntilOpen(60, [&](double) { before = strategy->timer; });
  ASSERT_TRUE(panel.ActiveSelf());
  EXPECT_LT(before, 40.0f);
  EXPECT_GE(strategy->timer, 40.0f);
  EXPECT_TRUE(strategy->stoptimer);
  const float held = strategy->timer;
  // One second is well inside the 4-second countdown, so the panel is still up when the count is
  // compared.
  test::RunSeconds(w.world, 1);
  EXPECT_EQ(strategy->timer, held) << "the count stands while the panel is up";
}

TEST(TimerReadiness, AnInterstitialReadyAtFortyFourOpensThenOneAtFortySixWaitsForTheNextCount) {
  struct Case {
    double readyAt;
    double opensAt;
  };
  // The panel can open while the count is between 40 and 45. Ready at 44 falls inside, so it opens
  // at once. Ready at 46 is too late: the count went back to 0 just past 45 and reaches 40 again
  // at about 85.
  for (const Case each : {Case{44, 44}, Case{46, 45 + 40}}) {
    test::AdsWorld fresh;
    fresh.Start();
    // This panel has no countdown component, so nothing closes it again and the loop sees it open.
    engine::Object& loading = fresh.world.CreateObject("Loading");
    loading.SetActive(false);
    auto& timer = fresh.world.CreateObject("Strategy").AddComponent<AdsStrategy>();
    timer.Loading = engine::Ref<engine::Object>(loading);
    bool loaded = false;
    double openedAt = 0;
    while (!loading.ActiveSelf() && openedAt < 120) {
      if (!loaded && openedAt >= each.readyAt) {
        fresh.ads->RequestNonVideoInterstitialAd();
        fresh.sdks.ads.Fill(test::kNonVideoUnit);
        loaded = true;
      }
      test::RunFrames(fresh.world, 1);
      // This is the world's own clock, not the strategy's count, so the 0.1 tolerance below takes
      // up whole-frame rounding and a small offset between the two.
      openedAt = fresh.world.GetTime().gameTime;
    }
    EXPECT_NEAR(openedAt, each.opensAt, 0.1) << "ready at " << each.readyAt;
  }
}

TEST_F(Timer, ExactlyFortyFiveRestartsNothingTheFirstFrameAboveDoes) {
  // Lets the strategy start first. Its start sets the time scale to 1, which would otherwise undo
  // the pause on the next line.
  test::RunFrames(w.world, 1);
  w.world.SetTimeScale(0);
  strategy->timer = 45;
  test::RunFrames(w.world, 3);
  EXPECT_EQ(strategy->timer, 45.0f) << "a paused level stops the count, and 45 is not above 45";
  w.world.SetTimeScale(1);
  // The step is added before the check, so 45 plus one frame is above the limit and the count is
  // back at exactly 0 within this same frame. No interstitial is loaded, so the panel stays shut.
  test::RunFrames(w.world, 1);
  EXPECT_EQ(strategy->timer, 0.0f);
}

TEST_F(Timer, TheTimerSetsNormalSpeedWhenItStarts) {
  w.world.SetTimeScale(0);
  auto& another = w.world.CreateObject("Another").AddComponent<AdsStrategy>();
  test::RunFrames(w.world, 1);
  EXPECT_EQ(w.world.GetTime().timeScale, 1.0f);
  // With two strategies in the world, Instance refers to the later one, not the fixture's.
  EXPECT_EQ(AdsStrategy::Instance.Get(), &another);
}

TEST_F(Timer, TheCountdownReadsThreeTwoOneZeroThenShowsReArmsAndCloses) {
  std::shared_ptr<ScriptedAd> ad = LoadInterstitial();
  test::RunFrames(w.world, 1);
  // Puts the strategy in the state it is in when it opens the panel itself: stopped, with the
  // count just past 40.
  strategy->stoptimer = true;
  strategy->timer = 41;
  panel.SetActive(true);
  std::vector<std::string> shown;
  while (panel.ActiveSelf() && shown.size() < 1000) {
    test::RunFrames(w.world, 1);
    // Records a text only when it changes, so the many frames that show the same number give one
    // entry. The list also proves that no 4 appears, although the countdown lasts 4 seconds.
    if (shown.empty() || shown.back() != label.text) shown.push_back(label.text);
  }
  EXPECT_THAT(shown, ElementsAre("Ad is loading... 3", "Ad is loading... 2", "Ad is loading... 1",
                                 "Ad is loading... 0"));
  EXPECT_EQ(ad->shows, 1);
  EXPECT_FALSE(strategy->stoptimer);
  // At most one frame's step, with 1% of slack for float rounding.
  EXPECT_LE(strategy->timer, test::kStep * 1.01f)
      << "counting again from 0 (the timer may have run this frame)";
  EXPECT_TRUE(countdown.isone);
}

TEST_F(Timer, ReopeningThePanelRestartsTheCountdownAndAllowsAnotherInterstitial) {
  std::shared_ptr<ScriptedAd> first = LoadInterstitial();
  test::RunFrames(w.world, 1);
  panel.SetActive(true);
  test::RunSeconds(w.world, 2);
  panel.SetActive(false);
  panel.SetActive(true);
  // This is the check that proves the restart: a countdown resumed with 2 seconds left would also
  // have shown the ad once by the end of the next run.
  EXPECT_EQ(countdown.timer, OnEnableAds::kCountdown);
  test::RunSeconds(w.world, 4.1);
  EXPECT_EQ(first->shows, 1);
  std::shared_ptr<ScriptedAd> second = w.sdks.ads.Fill(test::kNonVideoUnit);  // the reload after close
  EXPECT_EQ(second, nullptr) << "not closed yet, so no reload yet";
  first->RaiseClosed();
  second = w.sdks.ads.Fill(test::kNonVideoUnit);
  // The countdown closed the panel after the first ad, so this is a real opening and starts a new
  // count.
  panel.SetActive(true);
  test::RunSeconds(w.world, 4.1);
  EXPECT_EQ(second->shows, 1);
}

// The countdown is a cover that may hold the level's game time: its 4 s run through that hold,
// but not through a pause.
TEST_F(Timer, TheCountdownRunsThroughAHoldOfGameTimeButNotThroughAPause) {
  std::shared_ptr<ScriptedAd> ad = LoadInterstitial();
  test::RunFrames(w.world, 1);
  w.world.BeginTimeHold();
  panel.SetActive(true);
  w.world.SetTimeScale(0);
  test::RunSeconds(w.world, 10);
  EXPECT_EQ(ad->shows, 0) << "a pause stops it";
  w.world.SetTimeScale(1);
  // 3.9 and then 0.2 seconds bracket the 4-second mark. Had the 10 paused seconds counted at all,
  // the ad would show before the first of these checks.
  test::RunSeconds(w.world, 3.9);
  EXPECT_EQ(ad->shows, 0);
  test::RunSeconds(w.world, 0.2);
  EXPECT_EQ(ad->shows, 1);
  EXPECT_FALSE(panel.ActiveSelf());
  w.world.EndTimeHold();
}

TEST(Countdown, WithoutATimerItStillShowsAndCloses) {
  test::AdsWorld w;
  AdsManager& ads = w.Start();
  ads.RequestNonVideoInterstitialAd();
  std::shared_ptr<ScriptedAd> ad = w.sdks.ads.Fill(test::kNonVideoUnit);
  engine::Object& panel = w.world.CreateObject("Loading");
  // No label is set and no strategy is created in this world, so the countdown has nowhere to
  // write and nothing to re-arm, yet must still finish. The panel is active from the start, so no
  // opening call is needed.
  panel.AddComponent<OnEnableAds>();
  test::RunSeconds(w.world, 4.1);
  EXPECT_EQ(ad->shows, 1);
  EXPECT_FALSE(panel.ActiveSelf());
}

TEST(LoadingScreen, ShowsOneReadyInterstitialTheNonVideoFirstAndNeverLoads) {
  struct Case {
    bool nonVideo, video;
    int nonVideoShows, videoShows;
  };
  for (const Case each : {Case{true, true, 1, 0}, Case{false, true, 0, 1}, Case{false, false, 0, 0}}) {
    test::AdsWorld w;
    AdsManager& ads = w.Start();
    std::shared_ptr<ScriptedAd> nonVideo, video;
    if (each.nonVideo) (ads.RequestNonVideoInterstitialAd(), nonVideo = w.sdks.ads.Fill(test::kNonVideoUnit));
    if (each.video) (ads.RequestVideoInterstitialAd(), video = w.sdks.ads.Fill(test::kVideoUnit));
    const std::size_t loads = w.sdks.ads.Loads().size();
    engine::Object& screen = w.world.CreateObject("LoadingScreen");
    // Inactive while the component is added, so its enabling happens at the later SetActive(true),
    // when the ads are already filled. No frame runs before the checks: the show must happen
    // within that call.
    screen.SetActive(false);
    screen.AddComponent<LoadingAds>();
    screen.SetActive(true);
    EXPECT_EQ(nonVideo ? nonVideo->shows : 0, each.nonVideoShows);
    EXPECT_EQ(video ? video->shows : 0, each.videoShows);
    EXPECT_EQ(w.sdks.ads.Loads().size(), loads);
  }
}

TEST(PanelBanner, TheRectangleFollowsTheLastPanelChangeEvenWithTwoPanelsOpen) {
  test::AdsWorld w;
  w.Start();
  // Long enough for the rectangle banner to have been requested; before that there is none to look
  // up.
  test::RunSeconds(w.world, 4.1);
  const auto rect = w.sdks.ads.LastBanner(test::kRectBannerUnit);
  engine::Object& first = w.world.CreateObject("Shop");
  engine::Object& second = w.world.CreateObject("Settings");
  for (engine::Object* panel : {&first, &second}) {
    // Closed before the component is added, so that the first opening below is the first change it
    // sees.
    panel->SetActive(false);
    panel->AddComponent<panelAds>();
  }
  first.SetActive(true);
  EXPECT_TRUE(rect->visible);
  // Open panels are not counted. Opening shows the rectangle and closing hides it, so the order
  // open, open, close ends hidden with one panel still up.
  second.SetActive(true);
  first.SetActive(false);
  EXPECT_FALSE(rect->visible) << "closing one hides it although the other is open";
}

TEST(BannerObject, ShowsTheBannerWhenItStartsAndLeavesItWhenItGoes) {
  test::AdsWorld w;
  w.Start();
  engine::Object& early = w.world.CreateObject("Early");
  early.AddComponent<bannerAd>();
  // The early object starts in the first of these frames, ahead of the banner request, and its
  // wish to show is not remembered.
  test::RunSeconds(w.world, 4.1);
  const auto banner = w.sdks.ads.LastBanner(test::kBannerUnit);
  EXPECT_FALSE(banner->visible) << "a start before the request shows nothing, later neither";
  engine::Object& result = w.world.CreateObject("Result");
  result.AddComponent<bannerAd>();
  // The component acts when it starts, which takes a frame, unlike the loading screen, which acts
  // on being enabled.
  test::RunFrames(w.world, 1);
  EXPECT_TRUE(banner->visible);
  result.SetActive(false);
  EXPECT_TRUE(banner->visible);
}

TEST(CoinRewardButton, ShowsTheRewardedAdElseTheRewardedInterstitialElseNothing) {
  struct Case {
    bool rewarded, rewardedInterstitial;
    int rewardedShows, rewardedInterstitialShows;
  };
  // With both ready, just the rewarded ad shows, so the payout is 1000 and not 2000. With neither,
  // the press does nothing.
  for (const Case each : {Case{true, true, 1, 0}, Case{false, true, 0, 1}, Case{false, false, 0, 0}}) {
    test::AdsWorld w;
    AdsManager& ads = w.Start();
    std::shared_ptr<ScriptedAd> rewarded, rewardedInterstitial;
    if (each.rewarded) (ads.RequestRewardedAd(), rewarded = w.sdks.ads.Fill(test::kRewardedUnit));
    if (each.rewardedInterstitial) {
      ads.RequestRewardedInterstitialAd();
      rewardedInterstitial = w.sdks.ads.Fill(test::kRewardedInterstitialUnit);
    }
    const std::size_t loads = w.sdks.ads.Loads().size();
    auto& button = w.world.CreateObject("WatchVideo").AddComponent<RewardedCoinsButton>();
    button.watchVideoToGet1000Coins();
    EXPECT_EQ(rewarded ? rewarded->shows : 0, each.rewardedShows);
    EXPECT_EQ(rewardedInterstitial ? rewardedInterstitial->shows : 0, each.rewardedInterstitialShows);
    EXPECT_EQ(w.sdks.ads.Loads().size(), loads) << "the button never asks for a load";
    for (const auto& ad : {rewarded, rewardedInterstitial}) {
      // An ad that was not loaded is null, and one that was loaded but not shown must not pay. The
      // reward's amount is 1 while 1000 coins are expected, so the payout does not follow the
      // amount the network reports.
      if (ad && ad->shows) ad->RaiseReward({1, "coin"});
    }
    EXPECT_EQ(w.Coins(), each.rewarded || each.rewardedInterstitial ? 1000 : 0);
  }
}

}  // namespace
