/*
 * Checks how an Animator moves between the states of its controller and blends their clips, with
 * one controller driven by bools and one by a trigger and the end of a clip. A test sets
 * parameters, runs whole frames of the world, then reads the state and the pose. A parameter is
 * stored at once but acts only when an animated frame runs. The current state is the new one from
 * the start of a cross-fade, while the pose holds both clips until the fade is over.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/anim/anim_test_support.h"
#include "tests/support/log_capture.h"

using engine::IfFalse;
using engine::IfTrue;
using engine::OnTrigger;
using test::FramesFor;
using test::WeightOf;

namespace {

// A prey: "walk" and "run" states driven by the bools of the same names.
std::shared_ptr<engine::AnimatorController> PreyController() {
  auto prey = std::make_shared<engine::AnimatorController>();
  // The state added first is the one an animator starts in. States go in before the transitions,
  // which are refused when they name a state the controller lacks.
  prey->AddState("walk", {"Walk", 1.0f}).AddState("run", {"Run", 0.6f});
  prey->AddTransition({"walk", "run", {IfTrue("run")}, 0.2f});
  prey->AddTransition({"run", "walk", {IfFalse("run"), IfTrue("walk")}, 0.2f});
  return prey;
}

// A player animal: the trigger "IsAttack" plays the attack once from any state, then back to idle.
std::shared_ptr<engine::AnimatorController> PlayerController() {
  auto player = std::make_shared<engine::AnimatorController>();
  player->AddState("idle", {"Idle", 2.0f}).AddState("attack", {"Attack", 0.5f, false});
  player->AddTransition({engine::kAnyState, "attack", {OnTrigger("IsAttack")}, 0.1f});
  // With no conditions, only the exit time holds this back. It counts in clip lengths, not
  // seconds: 1.0 of the 0.5 s attack is 0.5 s.
  player->AddTransition({"attack", "idle", {}, 0.2f, 1.0f});
  return player;
}

struct AnimatorTest : test::AnimWorld {
  // The world is a member of the base, built before this one, so it can already create objects
  // here.
  engine::Object& object = world.CreateObject("animal");
  engine::Animator& Add(std::shared_ptr<engine::AnimatorController> controller) {
    return object.AddComponent<engine::Animator>(std::move(controller));
  }
};

TEST_F(AnimatorTest, EntersTheFirstStateWhenItWakes) {
  engine::Animator& animator = Add(PreyController());
  EXPECT_EQ(animator.CurrentState(), "walk");
  EXPECT_FLOAT_EQ(WeightOf(animator.Pose(), "Walk"), 1.0f);
}

TEST_F(AnimatorTest, BoolConditionsChooseTheStateAndCrossFadeItsClip) {
  engine::Animator& animator = Add(PreyController());
  animator.SetBool("run", true);
  // One frame both takes the transition and starts the 0.2 s fade, so Walk still has some weight.
  Run(1);
  EXPECT_EQ(animator.CurrentState(), "run");
  EXPECT_TRUE(animator.IsInTransition());
  EXPECT_GT(WeightOf(animator.Pose(), "Walk"), 0.0f);
  Run(FramesFor(0.2f));
  EXPECT_FALSE(animator.IsInTransition());
  EXPECT_FLOAT_EQ(WeightOf(animator.Pose(), "Run"), 1.0f);
  EXPECT_FLOAT_EQ(WeightOf(animator.Pose(), "Walk"), 0.0f);

  // Both conditions of run -> walk must hold.
  animator.SetBool("run", false);
  // "walk" was never set, so clearing "run" meets only one of the two conditions.
  Run(5);
  EXPECT_EQ(animator.CurrentState(), "run");
  animator.SetBool("walk", true);
  Run(1);
  EXPECT_EQ(animator.CurrentState(), "walk");
}

TEST_F(AnimatorTest, TriggerIsConsumedByOneTransitionAndTheOnceStateReturns) {
  engine::Animator& animator = Add(PlayerController());
  animator.SetTrigger("IsAttack");
  EXPECT_TRUE(animator.IsTriggerSet("IsAttack"));
  Run(1);
  EXPECT_EQ(animator.CurrentState(), "attack");
  EXPECT_FALSE(animator.IsTriggerSet("IsAttack"));

  Run(FramesFor(0.5f) + 1);  // the attack clip's length, then the exit transition
  EXPECT_EQ(animator.CurrentState(), "idle");
  // Long enough for a trigger that was still set to have started another attack.
  Run(FramesFor(2.0f));
  EXPECT_EQ(animator.CurrentState(), "idle");
}

TEST_F(AnimatorTest, TriggerStaysSetUntilATransitionCanUseItOrItIsReset) {
  engine::Animator& animator = Add(PlayerController());
  animator.SetTrigger("IsAttack");
  Run(1);
  animator.SetTrigger("IsAttack");  // in "attack" no transition takes it
  // A quarter second stays inside the 0.5 s attack, so the second trigger has had no state to fire
  // from.
  Run(FramesFor(0.25f));
  EXPECT_TRUE(animator.IsTriggerSet("IsAttack"));
  // Left set, it would start the attack again as soon as the animator was back in "idle".
  animator.ResetTrigger("IsAttack");
  Run(FramesFor(1.0f));
  EXPECT_EQ(animator.CurrentState(), "idle");
}

TEST_F(AnimatorTest, ReenteringAStateRestartsItsClip) {
  engine::Animator& animator = Add(PlayerController());
  animator.SetTrigger("IsAttack");
  // One frame enters the attack, 0.5 s plays it and the spare frame covers the exit; the 0.2 s
  // fade is then still running.
  Run(FramesFor(0.5f) + 2);  // attack, then back to idle while Attack fades out
  ASSERT_EQ(animator.CurrentState(), "idle");
  animator.SetTrigger("IsAttack");
  Run(1);
  // One step of time means the clip began again; had it gone on from the fading one, it would be
  // near 0.5 s.
  EXPECT_NEAR(test::Entry(animator.Pose(), "Attack")->time, test::kStep, 1e-4f);
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsItsPoseAndStillTakesParameters) {
  engine::Animator& animator = Add(PreyController());
  Run(10);
  // A copy of the pose, to compare with after more frames have run.
  const std::vector<engine::ClipPose> held = animator.Pose();
  animator.SetEnabled(false);
  animator.SetBool("run", true);
  // No transition of the prey controller uses this trigger, so it stays set even after the
  // animator is enabled again.
  animator.SetTrigger("IsAttack");
  Run(30);
  EXPECT_EQ(animator.CurrentState(), "walk");
  EXPECT_EQ(animator.Pose()[0].time, held[0].time);
  EXPECT_TRUE(animator.GetBool("run"));
  EXPECT_TRUE(animator.IsTriggerSet("IsAttack"));

  animator.SetEnabled(true);
  // The bool set while disabled takes effect on the first enabled frame.
  Run(1);
  EXPECT_EQ(animator.CurrentState(), "run");
}

TEST_F(AnimatorTest, TimeScaleZeroHoldsStateAndPose) {
  engine::Animator& animator = Add(PlayerController());
  Run(3);
  const float held = animator.Pose()[0].time;
  world.SetTimeScale(0);
  animator.SetTrigger("IsAttack");
  // Frames still run at scale zero, yet the trigger waits and the clip time stands still.
  Run(10);
  EXPECT_EQ(animator.CurrentState(), "idle");
  EXPECT_EQ(animator.Pose()[0].time, held);
  world.SetTimeScale(1);
  Run(1);
  EXPECT_EQ(animator.CurrentState(), "attack");
}

TEST_F(AnimatorTest, DrivesTheClipPlayerOfItsObjectAndFreezesIt) {
  auto& player = object.AddComponent<engine::ClipPlayer>(std::vector<engine::ClipDef>{{"Walk", 1.0f}});
  engine::Animator& animator = Add(PreyController());
  EXPECT_TRUE(player.HasClip("Run"));  // added from the state
  animator.SetBool("run", true);
  Run(FramesFor(0.5f));
  EXPECT_FLOAT_EQ(WeightOf(player.Pose(), "Run"), 1.0f);
  // Comparing addresses shows that the object's pose is the clip player's own storage, not an
  // equal copy.
  EXPECT_EQ(engine::PoseOf(object).data(), player.Pose().data());

  const float held = player.Pose()[0].time;
  animator.SetEnabled(false);
  // Only the animator is disabled, yet the clip player it drives stops too.
  Run(10);
  EXPECT_EQ(player.Pose()[0].time, held);
}

TEST_F(AnimatorTest, CopyKeepsParametersAndStartsAtTheEntryState) {
  engine::Animator& animator = Add(PreyController());
  animator.SetBool("run", true);
  Run(FramesFor(0.5f));
  // The original is in "run" by now, so a copy that took over the current state would not start in
  // "walk".
  engine::Object& copy = world.Instantiate(object);
  auto* copied = copy.GetComponent<engine::Animator>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->CurrentState(), "walk");
  EXPECT_TRUE(copied->GetBool("run"));
  // The copied bool then moves it to "run" as it would any animator in "walk".
  Run(1);
  EXPECT_EQ(copied->CurrentState(), "run");
}

TEST(AnimatorControllerTest, RefusesTransitionsToUnknownStates) {
  const test::QuietLog quiet;
  engine::AnimatorController controller;
  controller.AddState("idle", {"Idle"});
  // Here the target is unknown and in the next one the source; either is enough for the transition
  // to be dropped.
  controller.AddTransition({"idle", "fly", {IfTrue("fly")}});
  controller.AddTransition({"swim", "idle", {IfTrue("idle")}});
  EXPECT_TRUE(controller.Transitions().empty());
}

}  // namespace
