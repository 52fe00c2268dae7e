/*
 * Drives a clip player through whole world frames and reads its pose back: which clips contribute,
 * at what time and with what weight. The fixture's tests ask for clips with Play or CrossFade,
 * advance with Run, and compare the pose with values worked out from kStep and the clip lengths.
 * Results therefore depend on the number of frames and not on the clock. The last test uses a bare
 * world with no system added, where the player must stay still.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/anim/anim_test_support.h"
#include "tests/support/log_capture.h"

using test::Entry;
using test::FramesFor;
using test::kStep;
using test::WeightOf;

namespace {

constexpr float kFade = 0.3f;
constexpr float kTolerance = 1e-3f;

struct ClipPlayerTest : test::AnimWorld {
  // The number is the clip's length in seconds. The false on Attack makes it a once-clip that
  // stops at its end, where Walk wraps around.
  engine::ClipPlayer& player = world.CreateObject("animal").AddComponent<engine::ClipPlayer>(
      std::vector<engine::ClipDef>{{"Idle", 2.0f}, {"Walk", 1.0f}, {"Run", 0.8f}, {"Attack", 0.5f, false}});
};

struct ContinueCase {
  const char* name;
  int framesBefore;  // frames of the first cross-fade before it is asked again
};

class CrossFadeToCurrentClip : public ClipPlayerTest, public ::testing::WithParamInterface<ContinueCase> {};

TEST_P(CrossFadeToCurrentClip, ContinuesItsPhaseInsteadOfRestarting) {
  player.Play("Idle");
  player.CrossFade("Walk", kFade);
  Run(GetParam().framesBefore);
  const float before = Entry(player.Pose(), "Walk")->time;
  // Asks again before each frame, as a game does that states its wanted clip all the time. If a
  // request restarted the clip, its time would stay near one step instead of growing by twelve.
  for (int frame = 0; frame < 12; ++frame) {
    player.CrossFade("Walk", kFade);
    Run(1);
  }
  EXPECT_NEAR(Entry(player.Pose(), "Walk")->time, before + 12 * kStep, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(ClipPlayer, CrossFadeToCurrentClip,
                         ::testing::Values(ContinueCase{"WhileFadingIn", 6},
                                           ContinueCase{"AtFullWeight", 40}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(ClipPlayerTest, CrossFadeMovesWeightsOverTheFadeLengthAndStopsTheOldClip) {
  player.Play("Idle");
  player.CrossFade("Walk", kFade);
  // Half of the 0.3 s fade: the weights move linearly, so both clips stand at 0.5.
  Run(FramesFor(kFade / 2));
  EXPECT_NEAR(WeightOf(player.Pose(), "Idle"), 0.5f, kTolerance);
  EXPECT_NEAR(WeightOf(player.Pose(), "Walk"), 0.5f, kTolerance);
  EXPECT_TRUE(player.IsPlaying("Idle"));  // fading out still plays

  Run(FramesFor(kFade / 2));
  // The old clip has left the pose altogether instead of staying at weight zero. The size is
  // asserted first because index 0 is read next.
  ASSERT_EQ(player.Pose().size(), 1u);
  EXPECT_EQ(player.Pose()[0].clip, "Walk");
  EXPECT_FLOAT_EQ(player.Pose()[0].weight, 1.0f);
  EXPECT_FALSE(player.IsPlaying("Idle"));
}

TEST_F(ClipPlayerTest, ClipStartedAfterStoppingBeginsAtZero) {
  player.Play("Walk");
  Run(20);
  // A fade of length zero switches at once and ends Walk, so the next request starts it afresh
  // instead of resuming twenty frames in.
  player.CrossFade("Idle", 0);
  player.CrossFade("Walk", kFade);
  Run(1);
  EXPECT_NEAR(Entry(player.Pose(), "Walk")->time, kStep, kTolerance);
}

TEST_F(ClipPlayerTest, TimeScaleZeroFreezesPhasesAndWeights) {
  player.Play("Idle");
  player.CrossFade("Walk", kFade);
  Run(5);
  // A copy, so the frames that follow cannot change the values compared against.
  const std::vector<engine::ClipPose> before = player.Pose();
  world.SetTimeScale(0);
  Run(30);
  ASSERT_EQ(player.Pose().size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    // Compared exactly: at time scale zero not even a rounding error may be added.
    EXPECT_EQ(player.Pose()[i].time, before[i].time);
    EXPECT_EQ(player.Pose()[i].weight, before[i].weight);
  }
  world.SetTimeScale(1);
  Run(1);
  // Entry 1 is Walk, as the outgoing Idle comes first in the pose.
  EXPECT_GT(Entry(player.Pose(), "Walk")->time, before[1].time);
}

TEST_F(ClipPlayerTest, LoopingClipWrapsAndOnceClipHoldsItsEnd) {
  player.Play("Walk");
  Run(FramesFor(1.25f));
  // 1.25 s into a clip of 1 s is one full turn and a quarter.
  EXPECT_NEAR(player.Pose()[0].normalizedTime, 0.25f, kTolerance);

  player.Play("Attack");
  // Twice the length of Attack. The finished clip no longer counts as playing, yet stays in the
  // pose at its last moment.
  Run(FramesFor(1.0f));
  EXPECT_FALSE(player.IsPlaying("Attack"));
  ASSERT_EQ(player.Pose().size(), 1u);
  EXPECT_FLOAT_EQ(player.Pose()[0].normalizedTime, 1.0f);
  // A finished once-clip asked for again starts over.
  player.CrossFade("Attack", kFade);
  Run(1);
  EXPECT_NEAR(player.Pose()[0].time, kStep, kTolerance);
}

TEST_F(ClipPlayerTest, InactiveObjectHoldsItsPose) {
  player.Play("Walk");
  Run(10);
  const float held = player.Pose()[0].time;
  player.GetObject().SetActive(false);
  Run(10);
  EXPECT_EQ(player.Pose()[0].time, held);
  player.GetObject().SetActive(true);
  Run(1);
  EXPECT_GT(player.Pose()[0].time, held);
}

TEST_F(ClipPlayerTest, UnknownClipIsReportedOnceAndChangesNothing) {
  test::LogCapture log;
  player.Play("Walk");
  // Three requests for the same unknown name must log one message, and Walk keeps its full weight
  // because no fade begins.
  for (int i = 0; i < 3; ++i) player.CrossFade("Fly", kFade);
  Run(1);
  EXPECT_THAT(log.Messages(), ::testing::ElementsAre(::testing::HasSubstr("'Fly'")));
  EXPECT_FLOAT_EQ(WeightOf(player.Pose(), "Walk"), 1.0f);
}

TEST(ClipPlayerWithoutSystem, HoldsItsPoseAndDoesNotFail) {
  engine::World world;
  auto& player =
      world.CreateObject("a").AddComponent<engine::ClipPlayer>(std::vector<engine::ClipDef>{{"Walk"}});
  player.Play("Walk");
  test::RunFrames(world, 5);
  EXPECT_EQ(player.Pose()[0].time, 0.0f);
}

}  // namespace
