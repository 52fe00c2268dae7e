/*
 * Covers registering scenes by name and switching between them. The fixture registers two
 * builders, and each test loads one, runs a frame where the change is deferred, and looks up
 * objects to see which scene was built. LoadSceneNow takes effect before it returns, whereas
 * LoadScene and ReloadActiveScene wait for the end of a frame. Objects of the old scene go with
 * it, apart from those marked to be kept.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "tests/support/log_capture.h"
#include "tests/support/recorder.h"

namespace {

struct Ticker : engine::Behaviour {
  int ticks = 0;
  engine::Routine Tick() {
    // Has no end of its own, so it shows whether the routine goes on after the scene has changed.
    for (;;) {
      co_await engine::Wait(1.0);
      ++ticks;
    }
  }
};

struct Scenes : ::testing::Test {
  engine::World world;
  int builds = 0;
  // The order of registration gives the index: Splash is 0 and GamePlay is 1.
  void SetUp() override {
    world.RegisterScene("Splash", [](engine::World& w) { w.CreateObject("splash"); });
    world.RegisterScene("GamePlay", [this](engine::World& w) {
      ++builds;
      w.CreateObject("level");
    });
  }
};

TEST_F(Scenes, ChangeHappensAtEndOfFrameAndKeepsSurvivorWithItsRoutines) {
  world.LoadSceneNow("Splash");
  engine::Object& keeper = world.CreateObject("keeper");
  world.KeepAcrossScenes(keeper);
  Ticker& ticker = keeper.AddComponent<Ticker>();
  ticker.StartRoutine(ticker.Tick());
  // A handle rather than a pointer, because it reads empty once its object is destroyed and can
  // still be tested then.
  engine::Ref<engine::Object> splash(world.Find("splash"));

  world.LoadScene("GamePlay");
  EXPECT_TRUE(splash) << "nothing changes before the end of the frame";
  world.Frame(test::kStep);
  EXPECT_FALSE(splash);
  EXPECT_EQ(world.ActiveSceneName(), "GamePlay");
  EXPECT_EQ(world.ActiveSceneIndex(), 1);
  ASSERT_NE(world.Find("keeper"), nullptr);
  EXPECT_NE(world.Find("level"), nullptr);
  // Just over two seconds, so the second tick has come and the third, due at 3, has not.
  test::RunSeconds(world, 2.05);
  EXPECT_EQ(ticker.ticks, 2);
}

TEST_F(Scenes, ReloadRebuildsTheActiveSceneByIndex) {
  world.LoadSceneNow("GamePlay");
  engine::Ref<engine::Object> first(world.Find("level"));
  world.ReloadActiveScene();
  world.Frame(test::kStep);
  EXPECT_FALSE(first);
  EXPECT_NE(world.Find("level"), nullptr);
  // One build for the first load and one for the reload.
  EXPECT_EQ(builds, 2);
}

TEST_F(Scenes, UnknownSceneIsRefusedAndLogged) {
  test::LogCapture log;
  world.LoadScene("Nowhere");
  world.Frame(test::kStep);
  // No scene was loaded before, so the index stays at -1, the value for none.
  EXPECT_EQ(world.ActiveSceneIndex(), -1);
  EXPECT_THAT(log.Messages(), ::testing::Contains(::testing::HasSubstr("Nowhere")));
}

TEST_F(Scenes, ASecondSceneOfTheSameNameIsRefusedAndTheFirstStays) {
  test::LogCapture log;
  const bool registered =
      world.RegisterScene("GamePlay", [](engine::World& w) { w.CreateObject("impostor"); });
  const bool another = world.RegisterScene("GameOver", [](engine::World& w) { w.CreateObject("result"); });
  EXPECT_FALSE(registered);
  EXPECT_TRUE(another);
  EXPECT_THAT(log.Messages(),
              ::testing::ElementsAre(::testing::HasSubstr("'GamePlay' is already registered")));

  // Loading by the shared name must run the builder that was registered first.
  world.LoadSceneNow("GamePlay");
  EXPECT_NE(world.Find("level"), nullptr);
  EXPECT_EQ(world.Find("impostor"), nullptr);
  world.LoadSceneNow("GameOver");
  EXPECT_EQ(world.ActiveSceneIndex(), 2) << "the refused name took no build index";
}

}  // namespace
