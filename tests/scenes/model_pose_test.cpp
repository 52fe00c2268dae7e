// Procedural clips: which joints each clip moves, blending by weight, and the pose holding still
// at time scale 0.
#include "scenes/models/model_pose.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/anim/anim.h"
#include "engine/core/world.h"
#include "engine/render/scene_render.h"
#include "scenes/models/clip_names.h"
#include "scenes/models/models.h"

namespace {

using namespace scenes::models;
namespace clips = scenes::clips;
namespace params = scenes::params;

// Every animated test advances by this fixed step, so frame counts convert to time: 15 frames are
// a quarter of a second.
constexpr float kStep = 1.0f / 60;

// One time fills both time fields of the pose, so callers give a single point of the cycle.
engine::ClipPose At(const char* clip, float normalizedTime, float weight = 1, int layer = 0) {
  return {clip, normalizedTime, normalizedTime, weight, layer};
}

// Reduces the evaluated offset to its rotation about x, in degrees, the axis on which legs swing.
float Swing(std::vector<engine::ClipPose> pose, Role role, float phase = 0) {
  return Evaluate(pose, role, phase, 1).degrees.x;
}

TEST(Evaluate, LegsSwingWithTheStrideAndTheOppositeLegMirrorsIt) {
  const float forward = Swing({At(clips::kWalk, 0.25f)}, Role::Leg);
  EXPECT_GT(forward, 15);
  // A phase of 0.5 puts the leg half a cycle away, like the leg on the other side, so the same
  // swing comes back with its sign reversed.
  EXPECT_NEAR(Swing({At(clips::kWalk, 0.25f)}, Role::Leg, 0.5f), -forward, 1e-3f);
  EXPECT_GT(Swing({At(clips::kRun, 0.25f)}, Role::Leg), forward) << "running strides further";
  // The times 0.25 and 0.75 are also half a cycle apart, so the swings must be opposite. The check
  // after this one fixes the direction: negative at a quarter, where walking forward is positive.
  EXPECT_NEAR(Swing({At(clips::kWalkBack, 0.25f)}, Role::Leg),
              -Swing({At(clips::kWalkBack, 0.75f)}, Role::Leg), 1e-3f);
  EXPECT_LT(Swing({At(clips::kWalkBack, 0.25f)}, Role::Leg), 0) << "walking back runs the cycle backwards";
  EXPECT_EQ(Swing({At(clips::kIdle, 0.25f)}, Role::Leg), 0) << "standing still";
}

TEST(Evaluate, BlendsByWeightAndIgnoresUnknownClips) {
  const float walk = Swing({At(clips::kWalk, 0.25f)}, Role::Leg);
  const float run = Swing({At(clips::kRun, 0.25f)}, Role::Leg);
  EXPECT_NEAR(Swing({At(clips::kWalk, 0.25f, 0.5f), At(clips::kRun, 0.25f, 0.5f)}, Role::Leg),
              (walk + run) / 2, 1e-3f);
  // The unknown clip comes with full weight too. It must add nothing and must not dilute the walk
  // either: averaging it in would halve the swing.
  EXPECT_NEAR(Swing({At(clips::kWalk, 0.25f), At("Dance", 0.25f)}, Role::Leg), walk, 1e-4f);
  EXPECT_EQ(Evaluate({}, Role::Leg, 0, 1), JointOffset{});
}

TEST(Evaluate, EachClipMovesTheJointsItIsAbout) {
  struct Case {
    const char* clip;
    Role role;
    bool moves;
  };
  // The false rows count as much as the true ones: they fail when a clip starts to move a joint it
  // should leave alone.
  const Case cases[] = {
      {clips::kAttack, Role::Jaw, true},     {clips::kAttack, Role::Head, true},
      {clips::kAttack, Role::Body, true},    {clips::kCatch, Role::Arm, true},
      {clips::kWalk, Role::Tail, true},      {clips::kShake, Role::Frame, true},
      {clips::kShake, Role::Leg, false},     {clips::kWalk, Role::Frame, false},
      {clips::kCatchRest, Role::Jaw, false}, {clips::kIdle, Role::Frame, false},
      {clips::kCaged, Role::Tail, true},     {clips::kCaged, Role::Head, true},
      {clips::kCaged, Role::Leg, false},     {clips::kCaged, Role::Arm, false},
  };
  for (const Case& c : cases) {
    // Each row is sampled at one instant only. A joint that should move passes only if its offset
    // is not zero right there, so changing a clip's curve to cross zero at this point would fail a
    // row.
    const std::vector<engine::ClipPose> pose = {At(c.clip, 0.4f)};
    EXPECT_EQ(Evaluate(pose, c.role, 0.1f, 1) != JointOffset{}, c.moves) << c.clip << " role " << int(c.role);
  }
}

// A dino whose walk plays on its clip player, run by the animation system.
struct WalkingDino : ::testing::Test {
  engine::World world;
  engine::Object* dino = nullptr;
  engine::Object* leg = nullptr;

  void SetUp() override {
    // The animation system is what advances the clips and moves the joints during `world.Frame`.
    // Without it the dino would stay at rest.
    world.AddSystem(std::make_unique<engine::AnimationSystem>());
    dino = &BuildDino(world);
    AddPlayerAnimation(*dino);
    leg = dino->Find("Body/LegL");
    ASSERT_NE(leg, nullptr);
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world.Frame(kStep);
  }
};

TEST_F(WalkingDino, TheLegSwingsWhileTheWalkPlaysAndHoldsAtTimeScaleZero) {
  const glm::quat rest = leg->LocalRotation();
  dino->GetComponent<engine::ClipPlayer>()->CrossFade(clips::kWalk, 0);
  Run(15);  // a quarter of the cycle: the leg is far from rest
  // Multiplying by the inverse of the rest rotation leaves only the turn away from rest, whose
  // angle is then measured.
  EXPECT_GT(glm::degrees(glm::angle(leg->LocalRotation() * glm::inverse(rest))), 10);

  world.SetTimeScale(0);
  Run(1);  // the pose read this frame is the one the last advance left
  const glm::quat held = leg->LocalRotation();
  Run(30);
  // The comparison is exact, so even a tiny drift over the 30 frozen frames fails.
  EXPECT_EQ(leg->LocalRotation(), held);
  world.SetTimeScale(1);
  Run(10);
  EXPECT_NE(leg->LocalRotation(), held);
}

TEST_F(WalkingDino, TheCatchTriggerLungesOverTheGaitAndEnds) {
  auto* player = dino->GetComponent<engine::ClipPlayer>();
  player->CrossFade(clips::kWalk, 0);
  Run(2);
  dino->GetComponent<engine::Animator>()->SetTrigger(params::kIsAttack);
  // The catch must still be playing after these 20 frames and be over after 60 more, about 1.3
  // seconds from the trigger. Nothing here stops it, so it has to end by itself and leave the walk
  // running.
  Run(20);
  EXPECT_TRUE(player->IsPlaying(clips::kCatch));
  EXPECT_TRUE(player->IsPlaying(clips::kWalk)) << "the lunge is an overlay on its own layer";
  EXPECT_GT(glm::degrees(glm::angle(dino->Find("Body/Head/Jaw")->LocalRotation())), 10) << "the jaw opens";
  Run(60);
  EXPECT_FALSE(player->IsPlaying(clips::kCatch));
  EXPECT_TRUE(player->IsPlaying(clips::kWalk));
}

TEST(AnimatedModels, ParametersChooseTheirClips) {
  engine::World world;
  world.AddSystem(std::make_unique<engine::AnimationSystem>());
  engine::Object& cow = BuildCow(world);
  AddPreyAnimation(cow);
  engine::Object& office = BuildOffice(world, {});
  AddBuildingAnimation(office);
  engine::Object& ranger = BuildRanger(world);
  AddCaptorAnimation(ranger);
  auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i) world.Frame(kStep);
  };
  run(2);
  EXPECT_EQ(cow.GetComponent<engine::Animator>()->CurrentState(), "walk");
  EXPECT_EQ(office.GetComponent<engine::Animator>()->CurrentState(), "idle");
  EXPECT_EQ(ranger.GetComponent<engine::Animator>()->CurrentState(), "walk");

  // Taken while the office is idle, as the reference for both the shake and the return to rest.
  const glm::vec3 rest = office.Find("Frame")->LocalPosition();
  cow.GetComponent<engine::Animator>()->SetBool(params::kRun, true);
  office.GetComponent<engine::Animator>()->SetBool(params::kVibrate, true);
  ranger.GetComponent<engine::Animator>()->SetBool(params::kIdle, true);
  run(5);
  EXPECT_EQ(cow.GetComponent<engine::Animator>()->CurrentState(), "run");
  EXPECT_EQ(office.GetComponent<engine::Animator>()->CurrentState(), "vibrate");
  EXPECT_EQ(ranger.GetComponent<engine::Animator>()->CurrentState(), "idle");
  EXPECT_GT(glm::distance(office.Find("Frame")->LocalPosition(), rest), 0.01f) << "the building shakes";

  // Both flags change: `kVibrate` is cleared and `kIdle` set. The 30 frames that follow give the
  // shake half a second to die out.
  office.GetComponent<engine::Animator>()->SetBool(params::kVibrate, false);
  office.GetComponent<engine::Animator>()->SetBool(params::kIdle, true);
  run(30);
  EXPECT_EQ(office.GetComponent<engine::Animator>()->CurrentState(), "idle");
  EXPECT_LT(glm::distance(office.Find("Frame")->LocalPosition(), rest), 1e-4f) << "and settles back";
}

TEST(ModelPose, ACopiedModelMovesItsOwnJoints) {
  engine::World world;
  world.AddSystem(std::make_unique<engine::AnimationSystem>());
  engine::Object& original = BuildMan(world);
  AddPreyAnimation(original);
  engine::Object& copy = world.Instantiate(original);
  copy.SetPosition({5, 0, 0});
  for (int i = 0; i < 15; ++i) world.Frame(kStep);
  // The joints refer to objects, so copying a model has to point them at the copy's own parts.
  // Joints left on the original would move the wrong man and leave the copy stiff.
  for (const PoseJoint& joint : copy.GetComponent<ModelPose>()->Joints()) {
    ASSERT_TRUE(joint.object);
    EXPECT_TRUE(joint.object->IsDescendantOf(copy));
  }
  // glm takes w first, so this is the identity rotation: the copy's leg must really have moved.
  EXPECT_NE(copy.Find("Body/LegL")->LocalRotation(), glm::quat(1, 0, 0, 0));
}

// The pose is read from the root's ClipPlayer, else its Animator, whichever the root has when
// the joints are moved: a source added after the first frames is followed from then on.
TEST(ModelPose, FollowsTheClipsOfASourceAddedLater) {
  engine::World world;
  world.AddSystem(std::make_unique<engine::AnimationSystem>());
  engine::Object& root = world.CreateObject("Walker");
  engine::Object& leg = world.CreateObject("Leg", &root);
  // The pose component is added while the root has neither a clip player nor an animator, so it
  // cannot rely on finding a source when it is created.
  root.AddComponent<ModelPose>().AddJoint(leg, Role::Leg);
  auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i) world.Frame(kStep);
  };
  run(15);
  EXPECT_EQ(leg.LocalRotation(), glm::quat(1, 0, 0, 0)) << "nothing plays yet";

  auto walking = std::make_shared<engine::AnimatorController>();
  walking->AddState("walk", {clips::kWalk, 1.0f});
  root.AddComponent<engine::Animator>(walking);
  run(15);
  EXPECT_GT(glm::degrees(glm::angle(leg.LocalRotation())), 10) << "the state machine's walk";

  // The animator stays on the root with its walk still running. A leg at rest therefore shows that
  // the clip player takes precedence over it.
  root.AddComponent<engine::ClipPlayer>(std::vector<engine::ClipDef>{{clips::kIdle, 1.0f}})
      .Play(clips::kIdle);
  run(2);
  EXPECT_LT(glm::degrees(glm::angle(leg.LocalRotation())), 1e-3f) << "the clip player's idle moves no leg";
}

}  // namespace

// ---- Planted feet and the turn lean, for every player animal

struct Gait {
  const char* clip;
  float speed;  // units a second along the animal's forward axis
};

// Walks the animal along at the gait's speed for a few cycles and returns how far the soles of its
// planted legs (the point `reach` down each leg, where its foot meets the ground at rest) slid along
// the ground while they bore weight (stood on it), per unit the animal moved meanwhile. Also checks
// that a sole never sinks into the ground and that each lifts off in its swing.
float Slide(state::AnimalKind kind, const Gait& gait) {
  engine::World world;
  world.AddSystem(std::make_unique<engine::AnimationSystem>());
  engine::Object& animal = BuildPlayerAnimal(world, kind);
  AddPlayerAnimation(animal);
  animal.GetComponent<engine::ClipPlayer>()->CrossFade(gait.clip, 0);
  const char* name = state::Info(kind).name.data();
  std::vector<const PoseJoint*> legs;
  for (const PoseJoint& joint : animal.GetComponent<ModelPose>()->Joints()) {
    // Only joints with a positive `reach` have a sole to follow. The pointers stay valid because
    // no joint is added after this.
    if (joint.reach > 0) legs.push_back(&joint);
  }
  EXPECT_GE(legs.size(), 2u) << name;
  std::vector<glm::vec3> last(legs.size());
  std::vector<float> highest(legs.size(), 0);
  float slid = 0, moved = 0;
  for (int frame = 0; frame < 150; ++frame) {
    // The animal moves before the frame runs, so each pose is measured where the animal now
    // stands. At 3 units a second the step would be 0.05, and a negative speed moves it backwards.
    animal.Translate({0, 0, gait.speed * kStep});
    world.Frame(kStep);
    for (std::size_t l = 0; l < legs.size(); ++l) {
      const engine::Object& leg = *legs[l]->object;
      // In the leg's own space the joint is the origin and the sole lies `reach` below it. The w
      // of 1 makes the matrix apply its translation too, which gives a point in the world.
      const glm::vec3 sole = leg.LocalToWorld() * glm::vec4(0, -legs[l]->reach, 0, 1);
      EXPECT_GT(sole.y, -0.12f) << name << " " << gait.clip << ": a sole sinks into the ground";
      highest[l] = std::max(highest[l], sole.y);
      // The sole must be near the ground in this frame and the one before, so the steps in which
      // it lands or lifts off are not counted as sliding. The first frame has no earlier position
      // to compare with.
      if (frame > 0 && sole.y < 0.02f && last[l].y < 0.02f) {
        slid += std::abs(sole.z - last[l].z);
        // Added once for each planted leg, to match `slid`. If two legs stand while the animal
        // moves 0.05, `moved` grows by 0.1, and slips of 0.0025 each give a ratio of 0.05. A foot
        // carried stiffly along with the body would give 1.
        moved += std::abs(gait.speed) * kStep;
      }
      last[l] = sole;
    }
  }
  for (float peak : highest) EXPECT_GT(peak, 0.2f) << name << " " << gait.clip << ": the foot lifts";
  // If no foot ever stood on the ground the result is 1, which fails the caller's limit instead of
  // passing with nothing measured.
  return moved > 0 ? slid / moved : 1;
}

TEST(PlantedFeet, StayPutOnTheGroundAtEveryGaitsSpeed) {
  // The speeds are signed along the forward axis, so the walk-back speed is negated to move the
  // animal the way its clip steps.
  const Gait kGaits[] = {{clips::kWalk, scenes::gaits::kWalkSpeed},
                         {clips::kRun, scenes::gaits::kRunSpeed},
                         {clips::kWalkBack, -scenes::gaits::kWalkBackSpeed}};
  for (state::AnimalKind kind : state::kAllKinds) {
    for (const Gait& gait : kGaits) {
      EXPECT_LT(Slide(kind, gait), 0.15f) << state::Info(kind).name << " " << gait.clip;
    }
  }
}

TEST(TurnLean, TheBodyLeansIntoATurnAndStraightensAfter) {
  engine::World world;
  world.AddSystem(std::make_unique<engine::AnimationSystem>());
  engine::Object& tiger = BuildTiger(world);
  AddPlayerAnimation(tiger);
  auto* pose = tiger.GetComponent<ModelPose>();
  const engine::Object& body = *tiger.Find("Body");
  for (int i = 0; i < 40; ++i) {
    // This is 4 degrees a frame, 160 degrees over the 40 frames, long enough for the lean to build
    // up.
    tiger.Rotate({0, 240 * kStep, 0});  // turning right, as the movement turns at full deflection
    world.Frame(kStep);
  }
  EXPECT_LT(pose->TurnLean(), -5) << "rolls to the right";
  const glm::vec3 up = body.Rotation() * glm::vec3(0, 1, 0);
  // The dot product of the body's up and the animal's x axis is the sine of the sideways tilt, so
  // 0.08 asks for a little over 4.5 degrees. A positive yaw turns the forward z axis toward x, so
  // x is the side of the turn.
  EXPECT_GT(glm::dot(up, tiger.Rotation() * glm::vec3(1, 0, 0)), 0.08f) << "its back tips toward the turn";
  for (int i = 0; i < 90; ++i) world.Frame(kStep);
  EXPECT_NEAR(pose->TurnLean(), 0, 0.1f);
  world.SetTimeScale(0);
  // A turn of 45 degrees in one step would count as 2700 degrees a second if the frozen frame were
  // measured like a running one.
  tiger.Rotate({0, 45, 0});
  world.Frame(kStep);
  EXPECT_NEAR(pose->TurnLean(), 0, 0.1f) << "a turn while frozen leans nothing";
}
