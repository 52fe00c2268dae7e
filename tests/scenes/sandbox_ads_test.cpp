// The sandbox carries the real ad service: its pause button meets real ads, and entering the
// sandbox again keeps the first service.
#include <gtest/gtest.h>

#include <memory>

#include "ads/ads_manager.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui.h"
#include "scenes/sandbox/sandbox.h"
#include "scenes/scene_list.h"
#include "state/progress.h"
#include "tests/support/game_world.h"
#include "tests/support/recorder.h"
#include "tests/support/scripted_ads.h"

namespace {

// Enters the sandbox on scripted ad SDKs and checks the ad service it brings, reached through
// AdsManager::Instance. The fixture loads the scene and runs two frames before each test, so the
// service is there when a test asks for it. One test fills an interstitial by hand and then
// pauses; the other reloads the scene and counts services, consent updates, initialisations and
// banners, which must not grow.
struct SandboxAds : ::testing::Test, test::ScriptedGameWorld {
  void SetUp() override {
    world.LoadSceneNow(scenes::kSandboxScene);
    test::RunFrames(world, 2);
  }
};

TEST_F(SandboxAds, ThePauseButtonShowsAReadyInterstitial) {
  AdsManager* ads = AdsManager::Instance.Get();
  ASSERT_NE(ads, nullptr);
  ads->RequestNonVideoInterstitialAd();
  auto interstitial = sdks.ads.Fill(sdks.ads.testIds.interstitial);
  ASSERT_NE(interstitial, nullptr) << "the sandbox service uses the SDK's test units";
  ASSERT_TRUE(engine::UiSystem::Click(world, "HUD/Pause"));
  EXPECT_EQ(interstitial->shows, 1);
  EXPECT_TRUE(ads->NotShowAppOpenAd);
}

TEST_F(SandboxAds, EnteringTheSandboxAgainKeepsTheFirstService) {
  sdks.consent.CompleteUpdate();  // the first entry's consent flow
  AdsManager* first = AdsManager::Instance.Get();
  ASSERT_NE(first, nullptr);
  test::RunSeconds(world, 4.1);
  ASSERT_EQ(sdks.ads.Banners().size(), 2u);
  world.ReloadActiveScene();
  test::RunFrames(world, 3);
  EXPECT_EQ(AdsManager::Instance.Get(), first);
  int services = 0;
  for (const auto& root : world.Roots()) services += root->GetComponent<AdsManager>() ? 1 : 0;
  EXPECT_EQ(services, 1);
  EXPECT_EQ(sdks.consent.updates.size(), 1u) << "consent is asked once a run";
  EXPECT_EQ(sdks.ads.initializeCalls, 1);
  test::RunSeconds(world, 5);
  EXPECT_EQ(sdks.ads.Banners().size(), 2u);
  // The count alone would not tell a live banner from a destroyed one still in the list, so the
  // flag is read too.
  EXPECT_FALSE(sdks.ads.Banners()[0]->destroyed);
}

}  // namespace
