// The ad service's start sequence, the one surviving instance and the two banners.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "state/services.h"
#include "tests/ads/ads_world.h"

namespace {

using engine::sdk::AdFormat;
using engine::sdk::AdPosition;
using engine::sdk::AdSize;
using engine::sdk::ScreenOrientation;
using ::testing::Contains;
using ::testing::IsEmpty;

// Start() runs a single frame and the test never completes the initialisation. What is seen here
// is therefore what the service does without waiting: the app-open load and the analytics check
// are out while _isInitialized is still false.
TEST(AdsManagerStart, InitialisesTheSdkAndAsksForTheAppOpenAdWithoutWaiting) {
  test::AdsWorld w;
  AdsManager& ads = w.Start();
  EXPECT_EQ(AdsManager::Instance.Get(), &ads);
  EXPECT_TRUE(w.sdks.ads.raiseAdEventsOnMainThread);
  EXPECT_EQ(w.sdks.ads.initializeCalls, 1);
  ASSERT_EQ(w.sdks.ads.Loads().size(), 1u) << "the app-open load goes out before initialisation completes";
  EXPECT_EQ(w.sdks.ads.Loads()[0].format, AdFormat::AppOpen);
  EXPECT_EQ(w.sdks.ads.Loads()[0].adUnitId, test::kAppOpenUnit);
  EXPECT_EQ(w.sdks.ads.Loads()[0].orientation, ScreenOrientation::LandscapeLeft);
  EXPECT_EQ(w.sdks.analytics.Checks(), 1u);
  EXPECT_FALSE(ads._isInitialized);
}

// A callback without a status object leaves _isInitialized false, so the flag means "initialised
// with a status", not "the callback came". Each pass uses a fresh world because the flag belongs
// to the service.
TEST(AdsManagerStart, TheInitialisationCallbackMarksTheServiceOnlyWithAStatusObject) {
  for (bool withStatus : {false, true}) {
    test::AdsWorld w;
    AdsManager& ads = w.Start();
    w.sdks.ads.CompleteInitialize(withStatus);
    EXPECT_EQ(ads._isInitialized, withStatus);
  }
}

// The switch is set before the first frame, so the start's own app-open request already sees it.
// The slot that keeps its own id is the second non-video one, which is expected to ask for
// kNonVideoUnit2 even with the switch on.
TEST(AdsManagerStart, TheTestSwitchChangesSevenOfTheEightUnitIds) {
  test::AdsWorld w;
  w.ads->isShowTestAds = true;
  AdsManager& ads = w.Start();
  const engine::sdk::TestAdUnitIds& ids = w.sdks.ads.testIds;
  struct Case {
    const char* slot;
    void (AdsManager::*request)();
    std::string unit;
  };
  // Eight slots share five test ids: both banners use ids.banner, and the first non-video slot and
  // the video slot use ids.interstitial.
  const Case cases[] = {
      {"banner", &AdsManager::RequestBannerAd, ids.banner},
      {"rect banner", &AdsManager::RequestRectBannerAd, ids.banner},
      {"non-video", &AdsManager::RequestNonVideoInterstitialAd, ids.interstitial},
      {"non-video 2", &AdsManager::RequestNonVideoInterstitialAd2, test::kNonVideoUnit2},
      {"video", &AdsManager::RequestVideoInterstitialAd, ids.interstitial},
      {"rewarded", &AdsManager::RequestRewardedAd, ids.rewarded},
      {"rewarded interstitial", &AdsManager::RequestRewardedInterstitialAd, ids.rewardedInterstitial},
      {"app-open", &AdsManager::RequestAppOpenAd, ids.appOpen},
  };
  for (const Case& each : cases) {
    // A banner request adds to Banners() and a full-screen request adds to Loads(), so the list
    // that grew tells which id was used. The sizes are taken again for each case, because Loads()
    // already holds the start's app-open load and the requests of earlier cases.
    const std::size_t banners = w.sdks.ads.Banners().size();
    const std::size_t loads = w.sdks.ads.Loads().size();
    (ads.*each.request)();
    const std::string used = w.sdks.ads.Banners().size() > banners ? w.sdks.ads.Banners().back()->adUnitId
                             : w.sdks.ads.Loads().size() > loads   ? w.sdks.ads.Loads().back().adUnitId
                                                                   : "(nothing requested)";
    EXPECT_EQ(used, each.unit) << each.slot;
  }
}

// The checks fall on both sides of each delay: nothing at 1.9 s, one banner at about 2.05 s, two
// at about 4.05 s. The positions are set before Start() and differ from each other, so a mix-up of
// the two slots would show.
TEST(AdsManagerBanners, BothLoadHiddenTwoAndFourSecondsAfterTheStartAndOnlyThen) {
  test::AdsWorld w;
  w.ads->bannerAdPosition = AdPosition::Top;
  w.ads->rectBannerAdPosition = AdPosition::Center;
  w.Start();
  test::RunSeconds(w.world, 1.9);
  EXPECT_THAT(w.sdks.ads.Banners(), IsEmpty());
  test::RunSeconds(w.world, 0.15);
  ASSERT_EQ(w.sdks.ads.Banners().size(), 1u);
  test::RunSeconds(w.world, 2.0);
  ASSERT_EQ(w.sdks.ads.Banners().size(), 2u);
  struct Expected {
    const char* unit;
    AdSize size;
    AdPosition position;
  };
  // In order of request: the plain banner comes at two seconds, the rectangle at four.
  const Expected expected[] = {{test::kBannerUnit, AdSize::Banner, AdPosition::Top},
                               {test::kRectBannerUnit, AdSize::MediumRectangle, AdPosition::Center}};
  for (std::size_t i = 0; i < 2; ++i) {
    const engine::sdk::ScriptedBanner& banner = *w.sdks.ads.Banners()[i];
    EXPECT_EQ(banner.adUnitId, expected[i].unit);
    EXPECT_EQ(banner.size, expected[i].size);
    EXPECT_EQ(banner.position, expected[i].position);
    EXPECT_EQ(banner.loads, 1);
    EXPECT_FALSE(banner.visible) << "loaded hidden";
  }
  w.sdks.ads.Banners()[0]->RaiseLoadFailed({2, "No fill."});
  // Thirty seconds is far beyond both delays, so a retry or a repeating routine would show up as a
  // third banner or a second load.
  test::RunSeconds(w.world, 30);
  EXPECT_EQ(w.sdks.ads.Banners().size(), 2u) << "no later request, not even after a failed load";
  EXPECT_EQ(w.sdks.ads.Banners()[0]->loads, 1);
}

// The last early call for the plain banner is a show, so a service that remembered the wish would
// make it visible once it loads at two seconds. Both are still hidden at 4.1 s, and the same calls
// work from then on.
TEST(AdsManagerBanners, ShowAndHideBeforeTheRequestDoNothingAndAreNotRemembered) {
  test::AdsWorld w;
  AdsManager& ads = w.Start();
  ads.ShowBannerAd();
  ads.ShowRectBannerAd();
  ads.HideBannerAd();
  ads.ShowBannerAd();
  // 4.1 s is just past the second banner's four-second delay, so both banners exist from here on.
  test::RunSeconds(w.world, 4.1);
  ASSERT_EQ(w.sdks.ads.Banners().size(), 2u);
  EXPECT_FALSE(w.sdks.ads.Banners()[0]->visible);
  EXPECT_FALSE(w.sdks.ads.Banners()[1]->visible);
  ads.ShowBannerAd();
  ads.ShowRectBannerAd();
  EXPECT_TRUE(w.sdks.ads.Banners()[0]->visible) << "shown whether or not its load finished";
  EXPECT_TRUE(w.sdks.ads.Banners()[1]->visible);
  ads.HideRectBannerAd();
  EXPECT_FALSE(w.sdks.ads.Banners()[1]->visible);
}

// The service's object has to outlive the scene it began in, and its banners with it. MainMenu
// comes twice, so entering a scene again is covered as well as entering a new one.
TEST(AdsManagerBanners, AShownBannerStaysThroughSceneChanges) {
  test::AdsWorld w;
  w.world.RegisterScene("MainMenu", [](engine::World& world) { world.CreateObject("Menu"); });
  w.world.RegisterScene("GamePlay", [](engine::World& world) { world.CreateObject("Level"); });
  AdsManager& ads = w.Start();
  test::RunSeconds(w.world, 4.1);
  ads.ShowBannerAd();
  for (const char* scene : {"MainMenu", "GamePlay", "MainMenu"}) {
    w.world.LoadScene(scene);
    test::RunFrames(w.world, 2);
  }
  EXPECT_EQ(AdsManager::Instance.Get(), &ads);
  ASSERT_EQ(w.sdks.ads.Banners().size(), 2u);
  EXPECT_TRUE(w.sdks.ads.Banners()[0]->visible);
  EXPECT_FALSE(w.sdks.ads.Banners()[0]->destroyed);
}

TEST(AdsManagerBanners, AClickOnEitherBannerSkipsTheNextAppOpenAttemptOnly) {
  for (std::size_t clicked : {0u, 1u}) {
    test::AdsWorld w;
    AdsManager& ads = w.Start();
    // The app-open ad is filled beforehand, so when the first return shows nothing the skip is the
    // reason and not an empty slot.
    std::shared_ptr<engine::sdk::ScriptedAd> appOpen = w.sdks.ads.Fill(test::kAppOpenUnit);
    test::RunSeconds(w.world, 4.1);
    w.sdks.ads.Banners()[clicked]->RaiseLoaded();
    w.sdks.ads.Banners()[clicked]->RaiseImpressionRecorded();
    EXPECT_FALSE(ads.NotShowAppOpenAd) << "only the click handler does something";
    w.sdks.ads.Banners()[clicked]->RaiseClicked();
    EXPECT_TRUE(ads.NotShowAppOpenAd) << clicked;
    // The first return uses up the skip: the flag is true before it and false 0.2 s later, once
    // the attempt's wait of a tenth of a second is over. The second return finds the flag clear
    // and shows the ad.
    w.world.SendApplicationPause(true);
    w.world.SendApplicationPause(false);
    test::RunSeconds(w.world, 0.2);
    EXPECT_EQ(appOpen->shows, 0) << "the return after the click meets no app-open ad";
    EXPECT_FALSE(ads.NotShowAppOpenAd);
    w.world.SendApplicationPause(false);
    test::RunSeconds(w.world, 0.2);
    EXPECT_EQ(appOpen->shows, 1) << "the return after that one does";
  }
}

// A copy (a scene that holds the service entered again) removes itself before any step of its
// start: the SDK, the analytics check and the app-open slot hear from the first service only.
TEST(AdsManagerStart, ACopyGivesWayBeforeAnyOfItsStartAndLeavesTheFirstUntouched) {
  test::AdsWorld w;
  w.world.RegisterScene("Splash", [](engine::World& world) { test::InstallAdsManager(world, "AdsAgain"); });
  AdsManager& first = w.Start();
  test::RunSeconds(w.world, 4.1);
  // Gives the first service a loaded interstitial, so the end of the test can check that the
  // copy's removal released nothing the first one holds.
  first.RequestNonVideoInterstitialAd();
  std::shared_ptr<engine::sdk::ScriptedAd> interstitial = w.sdks.ads.Fill(test::kNonVideoUnit);
  // A snapshot of the banner list, compared after the scene change to show that it neither grew
  // nor had an entry replaced.
  const auto firstBanners = w.sdks.ads.Banners();
  const std::size_t loads = w.sdks.ads.Loads().size();
  // Start() had set this to true. Turning it off by hand makes a second write visible, since a
  // copy that ran its start would turn it on again.
  w.sdks.ads.raiseAdEventsOnMainThread = false;

  w.world.LoadScene("Splash");
  test::RunFrames(w.world, 2);  // built, then started: the copy removes itself that frame
  EXPECT_EQ(AdsManager::Instance.Get(), &first);
  EXPECT_EQ(w.world.Find("AdsAgain"), nullptr);
  EXPECT_EQ(w.sdks.ads.initializeCalls, 1);
  EXPECT_FALSE(w.sdks.ads.raiseAdEventsOnMainThread) << "the copy sets no SDK option";
  EXPECT_EQ(w.sdks.ads.Loads().size(), loads) << "nor asks for an app-open ad";
  EXPECT_EQ(w.sdks.analytics.Checks(), 1u);
  // Ten seconds passes the two- and four-second delays, counted from the moment the copy would
  // have started its own routine.
  test::RunSeconds(w.world, 10);
  EXPECT_EQ(w.sdks.ads.Banners(), firstBanners) << "the copy's banner routine never started";
  for (const auto& banner : firstBanners) EXPECT_FALSE(banner->destroyed);
  EXPECT_TRUE(first.isNonVideoInterstitialAdLoaded());
  EXPECT_FALSE(interstitial->destroyed);
}

// This world has the game's services but no SDKs. The five seconds let the banner delays run out,
// and the calls that follow cover banners, full-screen slots, the app-open attempt and analytics,
// none of which may crash, pay or add a log line.
TEST(AdsManagerStart, WithoutSdksItLogsOnceAndEveryOperationIsHarmless) {
  test::LogCapture log;
  auto prefs = engine::prefs::MakeMemoryStore();
  engine::GameServices game{*prefs};
  engine::World world;
  world.GetServices().game = &game;
  AdsManager& ads = test::InstallAdsManager(world);
  test::RunFrames(world, 1);
  test::RunSeconds(world, 5);
  ads.ShowBannerAd();
  ads.ShowNonVideoInterstitialAd();
  ads.ShowRewardedAd();
  ads.ShowNonVideoInterstitialAd2();
  ads.ShowOpenAppNew();
  ads.LogEvent("main_menu");
  world.SendApplicationPause(false);
  test::RunSeconds(world, 1);
  EXPECT_FALSE(ads.isRewardedAdLoaded());
  EXPECT_EQ(prefs->GetInt("Earning"), 0);
  int adsLines = 0;
  // Counts ADS lines of every level, so the single line allowed covers the start, the delayed
  // banners and all the calls above together.
  for (const auto& line : log.lines) adsLines += line.subsystem == "ADS" ? 1 : 0;
  EXPECT_EQ(adsLines, 1);
  EXPECT_THAT(log.Messages(engine::log::Level::Warning), IsEmpty());
}

}  // namespace
