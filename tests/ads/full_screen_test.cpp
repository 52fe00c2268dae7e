// The six full-screen slots: loads, shows, fallbacks, reloads, the reward and the app-open attempt.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "state/coins.h"
#include "tests/ads/ads_world.h"

namespace {

using engine::sdk::ScriptedAd;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One of the five slots a player can be shown.
struct Format {
  const char* name;
  const char* unit;
  void (AdsManager::*request)();
  bool (AdsManager::*ready)() const;
  void (AdsManager::*show)();
  // Tells the matrix whether a reward event on this slot should bring 1000 coins.
  bool rewarded;
};

// Each row pairs a slot's unit with its request, ready and show methods, so one path can be run on
// each slot. The app-open slot is not here because it is shown by a delayed attempt; the AppOpen
// tests below cover it.
const Format kFormats[] = {
    {"non-video", test::kNonVideoUnit, &AdsManager::RequestNonVideoInterstitialAd,
     &AdsManager::isNonVideoInterstitialAdLoaded, &AdsManager::ShowNonVideoInterstitialAd, false},
    {"non-video 2", test::kNonVideoUnit2, &AdsManager::RequestNonVideoInterstitialAd2,
     &AdsManager::isNonVideoInterstitialAdLoaded2, &AdsManager::ShowNonVideoInterstitialAd2, false},
    {"video", test::kVideoUnit, &AdsManager::RequestVideoInterstitialAd,
     &AdsManager::isVideoInterstitialAdLoaded, &AdsManager::ShowVideoInterstitialAd, false},
    {"rewarded", test::kRewardedUnit, &AdsManager::RequestRewardedAd, &AdsManager::isRewardedAdLoaded,
     &AdsManager::ShowRewardedAd, true},
    {"rewarded interstitial", test::kRewardedInterstitialUnit, &AdsManager::RequestRewardedInterstitialAd,
     &AdsManager::isRewardedInterstitialAdLoaded, &AdsManager::ShowRewardedInterstitialAd, true},
};

// NoFill and SlowLoad are settled before an ad reaches the slot. The other four share the same
// beginning, a filled load and a show, and differ in the events that follow.
enum class Path { NoFill, SlowLoad, FailedShow, RewardThenClose, CloseThenReward, CloseWithoutReward };

struct Outcome {
  bool ready;           // the slot's ready query afterwards
  std::size_t pending;  // loads of the slot still running
  bool paid;            // 1000 coins, for a rewarded format
  bool notShowAppOpen;  // NotShowAppOpenAd afterwards
};

// Runs one path on a fresh service and reports what is left.
Outcome RunPath(const Format& format, Path path, std::vector<std::shared_ptr<ScriptedAd>>& ads) {
  // Each call builds its own world, so coins, flags and pending loads start from nothing and the
  // outcome belongs to this path alone.
  test::AdsWorld w;
  AdsManager& service = w.Start();
  engine::sdk::ScriptableAdsSdk& sdk = w.sdks.ads;
  (service.*format.request)();
  // Brings the slot to the point where the paths part: a failed load, a show during loading, or an
  // ad on screen.
  switch (path) {
    case Path::NoFill:
      sdk.FailLoad(format.unit);
      break;
    case Path::SlowLoad:
      (service.*format.show)();  // still loading: asks again
      break;
    default:
      ads.push_back(sdk.Fill(format.unit));
      (service.*format.show)();
      break;
  }
  // Null for NoFill and SlowLoad, which add no ad above; the switch below leaves those two to its
  // default and does not touch the pointer. This relies on the caller passing an empty vector.
  std::shared_ptr<ScriptedAd> shown = ads.empty() ? nullptr : ads.back();
  switch (path) {
    case Path::FailedShow:
      shown->RaiseOpened();
      shown->RaiseFailedToShow({1, "Ad was already used."});
      break;
    case Path::RewardThenClose:
      shown->RaiseOpened();
      // The SDK names 10 coins, but the outcome checks for 1000: the payment is the game's own
      // amount and not the SDK's.
      shown->RaiseReward({10, "coins"});
      shown->RaiseClosed();
      break;
    case Path::CloseThenReward:
      shown->RaiseOpened();
      shown->RaiseClosed();
      // The reward may arrive after the close, when the slot is already loading its next ad, and
      // it must still be paid.
      shown->RaiseReward({10, "coins"});
      break;
    case Path::CloseWithoutReward:
      shown->RaiseOpened();
      shown->RaiseClosed();
      break;
    default:
      break;
  }
  EXPECT_FALSE(service.isShowingAd) << "only the app-open ad sets it";
  if (path == Path::SlowLoad) {
    // Both loads finish: the later one's ad stays, the earlier one is released, not leaked.
    ads.push_back(sdk.Fill(format.unit));
    // The slot has two loads running, one from the request and one from the show that found
    // nothing ready. The second fill must take the slot and release the first ad.
    ads.push_back(sdk.Fill(format.unit));
    EXPECT_TRUE(ads[0]->destroyed);
    EXPECT_FALSE(ads[1]->destroyed);
  }
  // The comparison is with exactly 1000, so no payment and a double payment both read as not paid.
  return {(service.*format.ready)(), sdk.PendingLoads(format.unit), w.Coins() == 1000,
          service.NotShowAppOpenAd};
}

// Runs the six paths on each of the five slots, thirty fresh services in all. The expectations are
// the same for every slot except for the payment, which also needs a rewarded format.
TEST(FullScreenAds, FaultMatrixOverEveryShownFormat) {
  struct Case {
    Path path;
    const char* name;
    bool ready;
    std::size_t pending;
    bool paysIfRewarded;
    bool notShowAppOpen;
  };
  // A close leaves one load pending because the slot reloads, so it is not ready yet. A failed
  // show puts the ad back, so the slot is ready with nothing pending. The app-open skip is set by
  // every path that called show on a ready ad, even when that show then failed.
  const Case cases[] = {
      {Path::NoFill, "no fill", false, 0, false, false},
      {Path::SlowLoad, "slow load", true, 0, false, false},
      {Path::FailedShow, "failed show", true, 0, false, true},
      {Path::RewardThenClose, "reward then close", false, 1, true, true},
      {Path::CloseThenReward, "close then reward", false, 1, true, true},
      {Path::CloseWithoutReward, "close without reward", false, 1, false, true},
  };
  for (const Format& format : kFormats) {
    for (const Case& each : cases) {
      SCOPED_TRACE(std::string(format.name) + ", " + each.name);
      // New for each run, because RunPath reads the vector's first and last entries as its own
      // ads.
      std::vector<std::shared_ptr<ScriptedAd>> ads;
      const Outcome outcome = RunPath(format, each.path, ads);
      EXPECT_EQ(outcome.ready, each.ready);
      EXPECT_EQ(outcome.pending, each.pending);
      EXPECT_EQ(outcome.paid, format.rewarded && each.paysIfRewarded);
      EXPECT_EQ(outcome.notShowAppOpen, each.notShowAppOpen);
    }
  }
}

// A show that finds nothing ready requests its own slot first and its fallback second, and the
// comparison keeps that order. The fallback goes one step only: ShowRewardedAd also asks for the
// rewarded interstitial, which has no fallback of its own. With nothing shown, the app-open skip
// stays clear.
TEST(FullScreenAds, AShowWithNothingReadyRequestsTheSlotAndItsFallbackAndShowsNothing) {
  struct Case {
    void (AdsManager::*show)();
    std::vector<std::string> requested;
  };
  const Case cases[] = {
      {&AdsManager::ShowNonVideoInterstitialAd, {test::kNonVideoUnit, test::kVideoUnit}},
      {&AdsManager::ShowNonVideoInterstitialAd2, {test::kNonVideoUnit2}},
      {&AdsManager::ShowVideoInterstitialAd, {test::kVideoUnit}},
      {&AdsManager::ShowRewardedAd, {test::kRewardedUnit, test::kRewardedInterstitialUnit}},
      {&AdsManager::ShowRewardedInterstitialAd, {test::kRewardedInterstitialUnit}},
  };
  for (const Case& each : cases) {
    test::AdsWorld w;
    AdsManager& ads = w.Start();
    (ads.*each.show)();
    std::vector<std::string> requested;
    for (const auto& load : w.sdks.ads.Loads()) {
      // The start's own app-open load is in the same list and is left out.
      if (load.adUnitId != test::kAppOpenUnit) requested.push_back(load.adUnitId);
    }
    EXPECT_EQ(requested, each.requested);
    EXPECT_FALSE(ads.NotShowAppOpenAd);
    EXPECT_EQ(w.Coins(), 0);
  }
}

// The fallback's ad is loaded while the first slot has never been requested. Showing through the
// first slot must show the fallback at once and also request the first slot, so that it can be
// ready the next time.
TEST(FullScreenAds, AFirstSlotThatIsNotReadyFallsBackToAReadySecondFormat) {
  struct Case {
    void (AdsManager::*show)();
    void (AdsManager::*requestFallback)();
    const char* firstUnit;
    const char* fallbackUnit;
  };
  const Case cases[] = {
      {&AdsManager::ShowNonVideoInterstitialAd, &AdsManager::RequestVideoInterstitialAd, test::kNonVideoUnit,
       test::kVideoUnit},
      {&AdsManager::ShowRewardedAd, &AdsManager::RequestRewardedInterstitialAd, test::kRewardedUnit,
       test::kRewardedInterstitialUnit},
  };
  for (const Case& each : cases) {
    test::AdsWorld w;
    AdsManager& ads = w.Start();
    (ads.*each.requestFallback)();
    std::shared_ptr<ScriptedAd> fallback = w.sdks.ads.Fill(each.fallbackUnit);
    (ads.*each.show)();
    EXPECT_EQ(fallback->shows, 1);
    EXPECT_EQ(w.sdks.ads.PendingLoads(each.firstUnit), 1u);
    EXPECT_TRUE(ads.NotShowAppOpenAd);
  }
}

// Readiness asks the ad itself and not just whether the slot holds one. A show on such an ad is
// treated like an empty slot: it makes a new request, and that request releases the unusable ad.
TEST(FullScreenAds, AnAdThatCannotShowNowIsNotReady) {
  test::AdsWorld w;
  AdsManager& ads = w.Start();
  ads.RequestVideoInterstitialAd();
  std::shared_ptr<ScriptedAd> video = w.sdks.ads.Fill(test::kVideoUnit);
  video->canShow = false;
  EXPECT_FALSE(ads.isVideoInterstitialAdLoaded());
  ads.ShowVideoInterstitialAd();
  EXPECT_EQ(video->shows, 0);
  EXPECT_TRUE(video->destroyed) << "the new request releases the slot's old ad";
  EXPECT_EQ(w.sdks.ads.PendingLoads(test::kVideoUnit), 1u);
}

// A fraction and another currency name go in to show that neither reaches the coins: 2.5 gems pays
// 1000 and appears only in the log line.
TEST(FullScreenAds, TheRewardedInterstitialPaysAThousandAndLogsTheSdksReward) {
  test::AdsWorld w;
  AdsManager& ads = w.Start();
  ads.RequestRewardedInterstitialAd();
  std::shared_ptr<ScriptedAd> ad = w.sdks.ads.Fill(test::kRewardedInterstitialUnit);
  ads.ShowRewardedInterstitialAd();
  ad->RaiseReward({2.5, "gems"});
  EXPECT_EQ(w.Coins(), 1000);
  EXPECT_THAT(w.log.Messages(), Contains("Rewarded ad granted a reward: 2.5 gems"));
}

// Starting 1500 below the limit, the first show adds 1000 and leaves 500 to go. The second would
// pass the limit by 500 and is held at it instead of wrapping to a negative total.
TEST(FullScreenAds, EachShowPaysAtMostOnceAndTheTotalSaturates) {
  test::AdsWorld w;
  AdsManager& ads = w.Start();
  std::vector<std::int32_t> heard;
  const engine::Subscription listener =
      state::ListenToCoins([&](std::int32_t total) { heard.push_back(total); });
  state::SetCoins(*w.prefs, std::numeric_limits<std::int32_t>::max() - 1500);
  for (int show = 0; show < 2; ++show) {
    ads.RequestRewardedAd();
    std::shared_ptr<ScriptedAd> ad = w.sdks.ads.Fill(test::kRewardedUnit);
    ads.ShowRewardedAd();
    ad->RaiseReward();
    // If this one paid too, the total would reach the limit during the first show and the listener
    // would hear a different sequence.
    ad->RaiseReward();  // a second callback for the same show
    ad->RaiseClosed();
  }
  EXPECT_EQ(w.Coins(), std::numeric_limits<std::int32_t>::max());
  // Three calls: one from SetCoins and one for each show. The repeated reward callbacks and the
  // closes bring no call.
  EXPECT_THAT(heard, ElementsAre(std::numeric_limits<std::int32_t>::max() - 1500,
                                 std::numeric_limits<std::int32_t>::max() - 500,
                                 std::numeric_limits<std::int32_t>::max()));
}

// Two things outlive the service here: an ad on screen whose events are still to come, and a video
// load that has not landed. Neither may pay, reload or leave an ad unreleased.
TEST(FullScreenAds, CallbacksAfterTheServiceIsGoneChangeNothing) {
  test::AdsWorld w;
  AdsManager& ads = w.Start();
  ads.RequestRewardedAd();
  std::shared_ptr<ScriptedAd> shown = w.sdks.ads.Fill(test::kRewardedUnit);
  ads.ShowRewardedAd();
  ads.RequestVideoInterstitialAd();  // still loading when the service goes
  w.world.Destroy(ads.GetObject());
  test::RunFrames(w.world, 1);
  EXPECT_TRUE(shown->destroyed) << "the service releases what it holds";
  EXPECT_FALSE(shown->RaiseReward());
  EXPECT_FALSE(shown->RaiseClosed());
  std::shared_ptr<ScriptedAd> late = w.sdks.ads.Fill(test::kVideoUnit);
  EXPECT_TRUE(late->destroyed) << "a load that lands after the service is released at once";
  EXPECT_EQ(w.Coins(), 0);
}

// After the close the slot has two ads to look after: the closed one, kept for now, and the one
// loaded in its place. Showing the second is what releases the first.
TEST(FullScreenAds, ClosingAnInterstitialLoadsTheSameSlotAtOnce) {
  test::AdsWorld w;
  AdsManager& ads = w.Start();
  ads.RequestNonVideoInterstitialAd();
  std::shared_ptr<ScriptedAd> first = w.sdks.ads.Fill(test::kNonVideoUnit);
  ads.ShowNonVideoInterstitialAd();
  EXPECT_FALSE(ads.isNonVideoInterstitialAdLoaded()) << "an ad on screen is not ready again";
  first->RaiseClosed();
  ASSERT_EQ(w.sdks.ads.PendingLoads(test::kNonVideoUnit), 1u);
  std::shared_ptr<ScriptedAd> second = w.sdks.ads.Fill(test::kNonVideoUnit);
  EXPECT_FALSE(first->destroyed) << "kept until the slot's next show";
  ads.ShowNonVideoInterstitialAd();
  EXPECT_TRUE(first->destroyed);
  EXPECT_EQ(second->shows, 1);
}

// A failed show returns the ad to its slot, so the late close arrives while the slot still holds
// that same ad. The reload it starts must not release it as an ordinary new request would, because
// the ad's own handler is still running.
TEST(FullScreenAds, AClosedEventAfterAFailedShowReloadsWithoutReleasingTheClosingAd) {
  test::AdsWorld w;
  AdsManager& ads = w.Start();
  ads.RequestVideoInterstitialAd();
  std::shared_ptr<ScriptedAd> ad = w.sdks.ads.Fill(test::kVideoUnit);
  ads.ShowVideoInterstitialAd();
  ad->RaiseFailedToShow({1, "Ad was already used."});
  ASSERT_TRUE(ads.isVideoInterstitialAdLoaded()) << "back in its slot";
  ad->RaiseClosed();  // a late close for the same ad
  EXPECT_FALSE(ad->destroyed) << "released by the next show, not inside its own handler";
  EXPECT_EQ(w.sdks.ads.PendingLoads(test::kVideoUnit), 1u);
  // Fills the reload, so the next show has a new ad to put up and can release the old one.
  w.sdks.ads.Fill(test::kVideoUnit);
  ads.ShowVideoInterstitialAd();
  EXPECT_TRUE(ad->destroyed);
}

// ---- App-open

struct AppOpen : ::testing::Test {
  // Declared before the reference below, whose initialiser starts the service in this world.
  test::AdsWorld w;
  AdsManager& ads = w.Start();
  // Fills the app-open load that is waiting: the one the start made or, after a close, the reload.
  std::shared_ptr<ScriptedAd> Loaded() { return w.sdks.ads.Fill(test::kAppOpenUnit); }
  // Runs 0.15 s, a little more than the attempt's wait of a tenth of a second, so the attempt has
  // made its decision when this returns.
  void Attempt() {
    ads.ShowOpenAppNew();
    test::RunSeconds(w.world, 0.15);
  }
};

TEST_F(AppOpen, AnAttemptShowsTheLoadedAdAfterATenthOfASecond) {
  std::shared_ptr<ScriptedAd> ad = Loaded();
  ads.ShowOpenAppNew();
  // Five frames end before the wait is over and seven end after it, so the test pins the delay
  // from both sides.
  test::RunFrames(w.world, 5);
  EXPECT_EQ(ad->shows, 0);
  test::RunFrames(w.world, 2);
  EXPECT_EQ(ad->shows, 1);
  EXPECT_TRUE(ads.isShowingAd);
  EXPECT_FALSE(ads.NotShowAppOpenAd) << "the app-open ad does not skip itself";
  EXPECT_THAT(w.log.Messages(), Contains("Showing app open ad."));
}

// The flag is set by hand while the ad is on screen. The second attempt must use it up even though
// it could not have shown anything; otherwise a later return would be skipped without cause.
TEST_F(AppOpen, AnAttemptWhileOneIsOnScreenShowsNothingAndClearsTheSkipFlag) {
  std::shared_ptr<ScriptedAd> ad = Loaded();
  Attempt();
  ads.NotShowAppOpenAd = true;
  Attempt();
  EXPECT_EQ(ad->shows, 1);
  EXPECT_FALSE(ads.NotShowAppOpenAd);
}

// The load made at the start and the reload after the close are the two loads counted at the end.
// The failed show adds none, and neither does an attempt that finds an ad unable to show.
TEST_F(AppOpen, CloseReloadsAndAFailedShowOrLoadDoesNot) {
  std::shared_ptr<ScriptedAd> ad = Loaded();
  Attempt();
  ad->RaiseClosed();
  EXPECT_FALSE(ads.isShowingAd);
  EXPECT_EQ(w.sdks.ads.PendingLoads(test::kAppOpenUnit), 1u);
  std::shared_ptr<ScriptedAd> next = Loaded();
  Attempt();
  next->RaiseFailedToShow({1, "Ad was already used."});
  EXPECT_FALSE(ads.isShowingAd);
  EXPECT_EQ(w.sdks.ads.PendingLoads(test::kAppOpenUnit), 0u);
  // The ad whose show failed is still held, so it is made unable to show. Its count of 1 below is
  // therefore the failed show, not a new one.
  next->canShow = false;
  Attempt();
  EXPECT_EQ(next->shows, 1);
  EXPECT_TRUE(w.sdks.ads.Loads().size() == 2) << "never requested again after a failed show";
}

// An attempt on an empty slot is no reason to load: the list still holds just the start's request,
// so after a failed load the slot stays empty.
TEST_F(AppOpen, AFailedLoadLogsTheErrorText) {
  w.sdks.ads.FailLoad(test::kAppOpenUnit, {3, "No fill."});
  EXPECT_THAT(w.log.Messages(), Contains("app open ad failed to load an ad with error : No fill."));
  EXPECT_FALSE(ads.IsAppOpenAdAvailable());
  Attempt();
  EXPECT_EQ(w.sdks.ads.Loads().size(), 1u);
}

// Showing the video sets the skip, and the first return uses it up. The app-open ad is loaded
// throughout, so the skip alone keeps it back the first time, and the second return shows it.
TEST_F(AppOpen, TheReturnAfterAnyOtherFullScreenAdShowsNoneAndTheNextReturnMay) {
  std::shared_ptr<ScriptedAd> appOpen = Loaded();
  ads.RequestVideoInterstitialAd();
  std::shared_ptr<ScriptedAd> video = w.sdks.ads.Fill(test::kVideoUnit);
  ads.ShowVideoInterstitialAd();
  w.world.SendApplicationPause(true);
  video->RaiseClosed();
  w.world.SendApplicationPause(false);
  test::RunSeconds(w.world, 0.2);
  EXPECT_EQ(appOpen->shows, 0);
  w.world.SendApplicationPause(true);
  w.world.SendApplicationPause(false);
  test::RunSeconds(w.world, 0.2);
  EXPECT_EQ(appOpen->shows, 1);
}

// A tap right after an ad closes may show the next one before that return's attempt has looked:
// each ad's own return still skips, and the skip is not left over for a later one.
TEST_F(AppOpen, AnAdShownDuringTheLastReturnsWaitIsSkippedOnItsOwnReturn) {
  std::shared_ptr<ScriptedAd> appOpen = Loaded();
  ads.RequestVideoInterstitialAd();
  std::shared_ptr<ScriptedAd> video = w.sdks.ads.Fill(test::kVideoUnit);
  ads.RequestNonVideoInterstitialAd();
  std::shared_ptr<ScriptedAd> nonVideo = w.sdks.ads.Fill(test::kNonVideoUnit);
  ads.ShowVideoInterstitialAd();
  w.world.SendApplicationPause(true);
  video->RaiseClosed();
  w.world.SendApplicationPause(false);
  // One frame is less than the wait, so the attempt from the video's return is still pending when
  // the next ad is shown.
  test::RunFrames(w.world, 1);
  ads.ShowNonVideoInterstitialAd();
  w.world.SendApplicationPause(true);
  // The pending attempt comes due here, with the non-video ad on screen. It must leave the flag
  // alone, because using it up now would let an app-open ad follow the non-video ad's own return.
  test::RunSeconds(w.world, 0.2);
  EXPECT_EQ(appOpen->shows, 0) << "nothing shows over the ad on screen";
  EXPECT_TRUE(ads.NotShowAppOpenAd) << "the skip waits for the return it is for";
  nonVideo->RaiseClosed();
  w.world.SendApplicationPause(false);
  test::RunSeconds(w.world, 0.2);
  EXPECT_EQ(appOpen->shows, 0);
  EXPECT_FALSE(ads.NotShowAppOpenAd);
  // A plain return with no ad before it. It shows the app-open ad, which proves that two shows in
  // quick succession left no second skip behind.
  w.world.SendApplicationPause(true);
  w.world.SendApplicationPause(false);
  test::RunSeconds(w.world, 0.2);
  EXPECT_EQ(appOpen->shows, 1);
}

// A show that fails during the wait covers nothing: that attempt uses the skip, as after any failed
// show, and the next return may show the app-open ad.
TEST_F(AppOpen, AShowThatFailsDuringTheWaitLeavesOneSkip) {
  // The attempt starts before the show, so when it comes due the skip is set but no ad is on
  // screen. That is the difference from the test above, where the ad still covers the game and the
  // skip is kept.
  std::shared_ptr<ScriptedAd> appOpen = Loaded();
  ads.RequestVideoInterstitialAd();
  std::shared_ptr<ScriptedAd> video = w.sdks.ads.Fill(test::kVideoUnit);
  w.world.SendApplicationPause(false);
  ads.ShowVideoInterstitialAd();
  video->RaiseFailedToShow({1, "Ad was already used."});
  test::RunSeconds(w.world, 0.2);
  EXPECT_EQ(appOpen->shows, 0);
  EXPECT_FALSE(ads.NotShowAppOpenAd);
  w.world.SendApplicationPause(false);
  test::RunSeconds(w.world, 0.2);
  EXPECT_EQ(appOpen->shows, 1);
}

// The return from our own full-screen ad is no return from the background: whatever ad it was
// (the app-open ad too), however fast the slot reloaded, and whichever comes first of the closed
// event and the resume, no app-open ad follows it; the next real return shows one.
TEST(AppOpenReturn, FromAnyOfOurAdsItShowsNoneHoweverFastTheReloadAndARealReturnDoes) {
  struct Case {
    const char* name;
    void (AdsManager::*request)();
    void (AdsManager::*show)();
    const char* unit;  // nullptr: the app-open ad itself, shown by an attempt
  };
  // The null entries make the app-open row take its own branch below, so its methods are never
  // called through the table.
  const Case cases[] = {
      {"app-open", nullptr, nullptr, nullptr},
      {"non-video", &AdsManager::RequestNonVideoInterstitialAd, &AdsManager::ShowNonVideoInterstitialAd,
       test::kNonVideoUnit},
      {"non-video 2", &AdsManager::RequestNonVideoInterstitialAd2, &AdsManager::ShowNonVideoInterstitialAd2,
       test::kNonVideoUnit2},
      {"video", &AdsManager::RequestVideoInterstitialAd, &AdsManager::ShowVideoInterstitialAd,
       test::kVideoUnit},
      {"rewarded", &AdsManager::RequestRewardedAd, &AdsManager::ShowRewardedAd, test::kRewardedUnit},
      {"rewarded interstitial", &AdsManager::RequestRewardedInterstitialAd,
       &AdsManager::ShowRewardedInterstitialAd, test::kRewardedInterstitialUnit},
  };
  for (const Case& each : cases) {
    // Six ads in two event orders make twelve fresh worlds. Both orders are run because the close
    // and the resume may reach the game either way round.
    for (bool closedFirst : {true, false}) {
      SCOPED_TRACE(std::string(each.name) +
                   (closedFirst ? ", closed then resumed" : ", resumed then closed"));
      test::AdsWorld fresh;
      AdsManager& service = fresh.Start();
      engine::sdk::ScriptableAdsSdk& sdk = fresh.sdks.ads;
      // Loaded before the other ad is shown, so an app-open ad is at hand when the game returns
      // and only the service's rules hold it back.
      std::shared_ptr<ScriptedAd> appOpen = sdk.Fill(test::kAppOpenUnit);
      std::shared_ptr<ScriptedAd> shown = appOpen;
      if (each.unit) {
        (service.*each.request)();
        shown = sdk.Fill(each.unit);
        (service.*each.show)();
      } else {
        service.ShowOpenAppNew();
        test::RunSeconds(fresh.world, 0.15);
      }
      ASSERT_EQ(shown->shows, 1);
      fresh.world.SendApplicationPause(true);
      if (closedFirst) shown->RaiseClosed();
      if (!each.unit) sdk.Fill(test::kAppOpenUnit);  // reloaded at once
      fresh.world.SendApplicationPause(false);
      if (!closedFirst) shown->RaiseClosed();
      if (!each.unit && !closedFirst) sdk.Fill(test::kAppOpenUnit);
      // One second is much longer than the attempt's wait, so an app-open ad that wrongly followed
      // the return would have been shown by now.
      test::RunSeconds(fresh.world, 1);
      const auto appOpenShows = [&] {
        int count = 0;
        // Adds up every app-open ad the SDK has made, since a reload puts a new object in the slot
        // and the first ad's count alone would miss it.
        for (const auto& ad : sdk.Ads()) count += ad->adUnitId == test::kAppOpenUnit ? ad->shows : 0;
        return count;
      };
      // When the app-open ad is itself the ad under test, its own show counts as 1; for the other
      // five nothing may have been shown yet. The real return below adds one to either number.
      EXPECT_EQ(appOpenShows(), each.unit ? 0 : 1);
      EXPECT_FALSE(service.NotShowAppOpenAd) << "the return used the skip";
      fresh.world.SendApplicationPause(true);
      fresh.world.SendApplicationPause(false);
      test::RunSeconds(fresh.world, 0.2);
      EXPECT_EQ(appOpenShows(), each.unit ? 1 : 2) << "a real return from the background shows one";
    }
  }
}

// The attempt's wait runs on scaled time: five seconds at scale 0 do not move it, and it ends
// within 0.15 s once the scale is back at 1. The attempt is held, not lost, so no second resume is
// needed.
TEST_F(AppOpen, AReturnWhileTheLevelIsPausedWaitsForPlayToResume) {
  std::shared_ptr<ScriptedAd> ad = Loaded();
  w.world.SetTimeScale(0);
  w.world.SendApplicationPause(false);
  test::RunSeconds(w.world, 5);
  EXPECT_EQ(ad->shows, 0);
  w.world.SetTimeScale(1);
  test::RunSeconds(w.world, 0.15);
  EXPECT_EQ(ad->shows, 1);
}

}  // namespace
