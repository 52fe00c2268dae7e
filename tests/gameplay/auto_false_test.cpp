// AutoFalse: hides its object once, DelayTimer seconds after its first start, then shows `next`.
#include "gameplay/auto_false.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "tests/support/recorder.h"

namespace {

struct AutoFalseTest : ::testing::Test {
  engine::World world;
  engine::Object& popup = world.CreateObject("Popup");
  // Hidden from the start, so it can become visible only through `next`.
  engine::Object& after = MakeHidden("After");
  AutoFalse& autoFalse = popup.AddComponent<AutoFalse>();

  engine::Object& MakeHidden(const char* name) {
    engine::Object& object = world.CreateObject(name);
    object.SetActive(false);
    return object;
  }
  // Set before the first frame, because the delay counts from the first start.
  void SetUp() override { autoFalse.DelayTimer = 1; }
};

TEST_F(AutoFalseTest, HidesItselfAndShowsNextAfterTheDelay) {
  autoFalse.next = engine::Ref<engine::Object>(after);
  // Checks at 0.9 s and 1.1 s, on either side of the 1 s delay.
  test::RunSeconds(world, 0.9);
  EXPECT_TRUE(popup.ActiveSelf());
  EXPECT_FALSE(after.ActiveSelf());
  test::RunSeconds(world, 0.2);
  EXPECT_FALSE(popup.ActiveSelf());
  EXPECT_TRUE(after.ActiveSelf());
}

TEST_F(AutoFalseTest, WithoutNextOnlyHidesItself) {
  test::RunSeconds(world, 1.1);
  EXPECT_FALSE(popup.ActiveSelf());
  EXPECT_FALSE(after.ActiveSelf());
}

TEST_F(AutoFalseTest, RunsOnceEvenAcrossDeactivationAndReactivation) {
  autoFalse.next = engine::Ref<engine::Object>(after);
  test::RunSeconds(world, 0.5);
  popup.SetActive(false);  // the delayed call survives this
  // 0.5 + 0.6 = 1.1 s in total, so the call comes due while the popup is inactive.
  test::RunSeconds(world, 0.6);
  EXPECT_TRUE(after.ActiveSelf());
  // If waking started a second delay, the popup would be hidden again within the 3 s that follow.
  popup.SetActive(true);
  test::RunSeconds(world, 3);
  EXPECT_TRUE(popup.ActiveSelf()) << "shown again later, it stays shown";
}

TEST_F(AutoFalseTest, WaitHoldsAtTimeScaleZero) {
  world.SetTimeScale(0);
  // The delay runs on game time: these 3 s count as none, and the whole second is still to come
  // afterwards.
  test::RunSeconds(world, 3);
  EXPECT_TRUE(popup.ActiveSelf());
  world.SetTimeScale(1);
  test::RunSeconds(world, 1.1);
  EXPECT_FALSE(popup.ActiveSelf());
}

}  // namespace
