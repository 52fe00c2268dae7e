// The analytics side of the service: the dependency check, LogEvent and the start-up guard.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "tests/ads/ads_world.h"

namespace {

using engine::sdk::DependencyStatus;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Resetting completeAtOnce leaves the check pending until the test completes it. Of the two events
// only "game_play", logged after the check reported Available, arrives; "main_menu" was dropped
// and not queued.
TEST(Analytics, AnEventBeforeTheCheckReportsIsDroppedAndNeverSentLater) {
  test::AdsWorld w;
  w.sdks.analytics.completeAtOnce.reset();
  AdsManager& ads = w.Start();
  ads.LogEvent("main_menu");
  ASSERT_EQ(w.sdks.analytics.PendingChecks(), 1u);
  // The check completes on a thread of its own, as the local service's does.
  std::thread worker([&] { w.sdks.analytics.CompleteCheck(DependencyStatus::Available); });
  // The join comes before the next look at the service, so the result set on the worker thread is
  // visible to the main thread without a race.
  worker.join();
  EXPECT_EQ(w.sdks.analytics.ApplicationRequests(), 1);
  ads.LogEvent("game_play");
  EXPECT_THAT(w.sdks.analytics.Events(), ElementsAre("game_play"));
}

// A failed check switches events off for good: four names at once and one more five seconds later
// all go nowhere. The single error line comes from the check itself, so the dropped events add
// none, and the application object is never requested.
TEST(Analytics, AFailedCheckLeavesOneErrorLineAndNoEvents) {
  test::AdsWorld w;
  w.sdks.analytics.completeAtOnce.reset();
  AdsManager& ads = w.Start();
  std::thread worker([&] { w.sdks.analytics.CompleteCheck(DependencyStatus::UnavailableMissing); });
  worker.join();
  for (const char* name : {"main_menu", "dinocity_gmply0", "game_play", "fail"}) ads.LogEvent(name);
  test::RunSeconds(w.world, 5);
  ads.LogEvent("main_menu");
  EXPECT_THAT(w.sdks.analytics.Events(), IsEmpty());
  EXPECT_EQ(w.sdks.analytics.ApplicationRequests(), 0);
  EXPECT_THAT(w.log.Messages(engine::log::Level::Error),
              ElementsAre("Could not resolve all analytics dependencies: UnavailableMissing"));
  EXPECT_EQ(ads.dependencyStatus.Load(), DependencyStatus::UnavailableMissing);
}

// The log size is compared before and after because a dropped event must not leave a line either.
// The throw costs that one event: "game_play" goes through as soon as the SDK stops throwing.
TEST(Analytics, AThrowingLogCallIsDroppedSilently) {
  test::AdsWorld w;
  AdsManager& ads = w.Start();
  const std::size_t linesBefore = w.log.lines.size();
  w.sdks.analytics.logEventThrows = true;
  ads.LogEvent("main_menu");
  w.sdks.analytics.logEventThrows = false;
  ads.LogEvent("game_play");
  EXPECT_THAT(w.sdks.analytics.Events(), ElementsAre("game_play"));
  EXPECT_EQ(w.log.lines.size(), linesBefore);
}

// Surrounding spaces and the empty name are included because trimming or skipping them would
// change what the analytics side receives.
TEST(Analytics, ANameIsForwardedUnchanged) {
  test::AdsWorld w;
  AdsManager& ads = w.Start();
  for (const char* name : {" pause click ", "", "dinocity_cmp4", "tigervil_cmp10"}) ads.LogEvent(name);
  EXPECT_THAT(w.sdks.analytics.Events(), ElementsAre(" pause click ", "", "dinocity_cmp4", "tigervil_cmp10"));
}

// The expected line has no space between "Exception Generated" and the error's text; that is the
// exact message. No status was ever reported, so the event at the end is dropped, while the ads
// side of the start carries on.
TEST(Analytics, AnErrorOutOfTheInitialisationIsLoggedAndTheStartGoesOn) {
  test::AdsWorld w;
  w.sdks.analytics.checkThrows = "dependency checker crashed";
  AdsManager& ads = w.Start();
  EXPECT_THAT(w.log.Messages(), ::testing::Contains("Exception Generateddependency checker crashed"));
  EXPECT_EQ(w.sdks.ads.PendingLoads(test::kAppOpenUnit), 1u) << "the app-open request still goes out";
  test::RunSeconds(w.world, 4.1);
  EXPECT_EQ(w.sdks.ads.Banners().size(), 2u) << "and the banners still load";
  ads.LogEvent("main_menu");
  EXPECT_THAT(w.sdks.analytics.Events(), IsEmpty());
}

TEST(Analytics, TheContinuationMayRunAfterTheServiceIsGone) {
  test::AdsWorld w;
  w.sdks.analytics.completeAtOnce.reset();
  AdsManager& ads = w.Start();
  // The service is destroyed while its check is pending. The continuation still runs and asks for
  // the application once, so whatever it uses has to outlive the component.
  w.world.Destroy(ads.GetObject());
  test::RunFrames(w.world, 1);
  std::thread worker([&] { w.sdks.analytics.CompleteCheck(DependencyStatus::Available); });
  worker.join();
  EXPECT_EQ(w.sdks.analytics.ApplicationRequests(), 1);
}

// The check runs once a run: a second service that starts later runs none, so a failing second
// check can neither log nor touch the survivor's status.
TEST(Analytics, ASecondServiceRunsNoCheckAndLeavesTheSurvivorsStatusAlone) {
  test::AdsWorld w;
  w.world.RegisterScene("Splash", [](engine::World& world) { test::InstallAdsManager(world, "AdsAgain"); });
  AdsManager& first = w.Start();
  // From here a new check would complete at once with a failure, so a second service that ran one
  // would show up as an error line, a higher count or a changed status.
  w.sdks.analytics.completeAtOnce = DependencyStatus::UnavailableUpdating;
  w.world.LoadScene("Splash");
  test::RunFrames(w.world, 2);
  EXPECT_EQ(w.sdks.analytics.Checks(), 1u);
  EXPECT_THAT(w.log.Messages(engine::log::Level::Error), IsEmpty());
  EXPECT_EQ(first.dependencyStatus.Load(), DependencyStatus::Available);
  first.LogEvent("main_menu");
  EXPECT_THAT(w.sdks.analytics.Events(), ElementsAre("main_menu"));
}

}  // namespace
