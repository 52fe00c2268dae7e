// One ad service a run: the scenes' road over the scriptable SDKs starts the advertising SDK, the
// analytics check and the app-open load once, and a scene started on its own still has its service.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ads/ads_manager.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/runtime.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/scene_list.h"
#include "scenes/screens/screens.h"
#include "state/progress.h"
#include "state/services.h"
#include "tests/ads/ads_world.h"
#include "tests/support/game_world.h"

namespace {

using engine::sdk::AdFormat;
using engine::sdk::DependencyStatus;

struct AdService : ::testing::Test, test::ScriptedGameWorld {
  test::LogCapture log;
  void SetUp() override { scenes::SelectLevel(*prefs, state::AnimalKind::Dino, state::Map::City, 0); }

  // Each scene built and started, a few frames in each.
  void Road(const std::vector<const char*>& sceneNames) {
    for (const char* name : sceneNames) {
      world.LoadSceneNow(name);
      test::RunFrames(world, 3);
      ASSERT_EQ(world.ActiveSceneName(), name);
    }
  }
  std::size_t AppOpenLoads() const {
    std::size_t count = 0;
    for (const auto& load : sdks.ads.Loads()) count += load.format == AdFormat::AppOpen ? 1 : 0;
    return count;
  }
  int Services() {
    int count = 0;
    for (const auto& root : world.Roots()) count += root->GetComponent<AdsManager>() ? 1 : 0;
    return count;
  }
  void ExpectOneStart() {
    EXPECT_EQ(sdks.ads.initializeCalls, 1);
    EXPECT_EQ(sdks.analytics.Checks(), 1u);
    EXPECT_EQ(AppOpenLoads(), 1u);
    EXPECT_EQ(Services(), 1);
    ASSERT_NE(AdsManager::Instance.Get(), nullptr);
  }
};

const std::vector<const char*> kRoad = {scenes::kSplashScene, scenes::kMainMenuScene, scenes::kGamePlayScene,
                                        scenes::kGameOverScene, scenes::kMainMenuScene};

TEST_F(AdService, TheRoadFromTheSplashStartsTheSdksOnce) {
  Road(kRoad);
  ExpectOneStart();
  EXPECT_THAT(log.Messages(engine::log::Level::Error), ::testing::IsEmpty());
}

TEST_F(AdService, AFailedCheckLeavesOneErrorLineOverTheWholeRoad) {
  sdks.analytics.completeAtOnce = DependencyStatus::UnavailableMissing;
  Road(kRoad);
  ExpectOneStart();
  EXPECT_THAT(log.Messages(engine::log::Level::Error),
              ::testing::ElementsAre("Could not resolve all analytics dependencies: UnavailableMissing"));
}

// As `--scene X` starts a run: each scene of the road may be the first, and it brings the service.
TEST_F(AdService, AnyFirstSceneBringsTheOneService) {
  for (const char* first : kRoad) {
    SCOPED_TRACE(first);
    test::ScriptedSdks fresh;
    engine::Runtime other;
    engine::World& run = other.GetWorld();
    run.GetServices().game = &game;
    fresh.ProvideTo(run);
    scenes::RegisterScenes(run, {});
    for (const char* name : {first, scenes::kMainMenuScene, first}) {
      run.LoadSceneNow(name);
      test::RunFrames(run, 3);
    }
    ASSERT_NE(AdsManager::Instance.Get(), nullptr);
    EXPECT_EQ(fresh.ads.initializeCalls, 1);
    EXPECT_EQ(fresh.analytics.Checks(), 1u);
  }
}

}  // namespace
