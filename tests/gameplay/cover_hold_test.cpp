// CoverHold and BackgroundHold: game time stands still while a cover is up or the application is
// in the background, and goes on however the cover goes (closed, hidden, destroyed).
#include "gameplay/cover_hold.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "tests/support/recorder.h"

namespace {

// Members are built in order: the cover needs the world and the hold needs the cover. The cover is
// active from the start, so a test begins with game time held.
struct Covers : ::testing::Test {
  engine::World world;
  engine::Object& cover = world.CreateObject("Cover");
  CoverHold& hold = cover.AddComponent<CoverHold>();
  engine::Object& after = world.CreateObject("After");

  void SetUp() override {
    after.SetActive(false);
    test::RunFrames(world, 1);
  }
  // Whether a second of frames moved game time.
  bool TimeRuns() {
    const double before = world.GetTime().gameTime;
    test::RunSeconds(world, 1);
    return world.GetTime().gameTime > before;
  }
};

TEST_F(Covers, GameTimeStandsWhileTheCoverIsUpHoweverItGoes) {
  // The + turns each lambda into a plain function pointer, giving the three one type to loop over.
  // Destroying must stay last, since `cover` refers to a dead object afterwards.
  for (const auto& end : {+[](Covers& t) { t.cover.SetActive(false); }, +[](Covers& t) { t.hold.Close(); },
                          +[](Covers& t) { t.world.Destroy(t.cover); }}) {
    ASSERT_FALSE(TimeRuns());
    EXPECT_EQ(world.GetTime().timeScale, 1.0f) << "the scale is left alone";
    end(*this);
    test::RunFrames(world, 1);
    EXPECT_TRUE(TimeRuns());
    if (!world.Find("Cover")) break;
    cover.SetActive(true);
  }
}

TEST_F(Covers, ItClosesItselfAfterItsOwnTimeAndShowsNext) {
  hold.closeAfter = 2;
  hold.next = engine::Ref<engine::Object>(after);
  cover.SetActive(false);
  cover.SetActive(true);  // up again: its own time starts from 0
  // 1.9 s stays under closeAfter = 2. The 5 s at scale 0 add nothing, so the 0.2 s after them
  // bring the total to 2.1 s and the cover closes.
  test::RunSeconds(world, 1.9);
  EXPECT_TRUE(cover.ActiveSelf());
  world.SetTimeScale(0);
  test::RunSeconds(world, 5);
  EXPECT_TRUE(cover.ActiveSelf()) << "a pause stops its time";
  world.SetTimeScale(1);
  test::RunSeconds(world, 0.2);
  EXPECT_FALSE(cover.ActiveSelf());
  EXPECT_TRUE(after.ActiveSelf());
}

TEST(BackgroundHoldTest, HoldsWhileTheApplicationIsAwayAlsoFromAStartWhileItIs) {
  engine::World world;
  engine::Application application;
  world.GetServices().application = &application;
  engine::Object& level = world.CreateObject("Level");
  level.AddComponent<BackgroundHold>();
  test::RunFrames(world, 1);
  application.NotifyPause(world, true);
  test::RunFrames(world, 2);
  EXPECT_TRUE(world.TimeHeld());
  application.NotifyPause(world, false);
  // No frame runs between the notice and this check, so the hold has to end within NotifyPause
  // itself.
  EXPECT_FALSE(world.TimeHeld());

  application.NotifyPause(world, true);
  level.SetActive(false);
  EXPECT_FALSE(world.TimeHeld()) << "an inactive level holds nothing";
  // No new pause notice comes here, so the hold has to come from the application's present state
  // when the component is enabled.
  level.SetActive(true);
  EXPECT_TRUE(world.TimeHeld()) << "enabled while the application is away";
  application.NotifyPause(world, false);
  EXPECT_FALSE(world.TimeHeld());
}

}  // namespace
