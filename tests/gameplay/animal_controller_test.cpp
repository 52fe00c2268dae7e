// The player animal's movement: the gait table at its thresholds, turning, Attack and pause.
#include "gameplay/animal_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <memory>
#include <string>

#include "engine/anim/anim.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "tests/support/log_capture.h"
#include "tests/support/recorder.h"

namespace {

struct AnimalControllerTest : ::testing::Test {
  engine::World world;
  engine::Input& input = world.AddSystem(std::make_unique<engine::Input>());
  engine::Object& animal = world.CreateObject("Animal");
  engine::ClipPlayer& clips = animal.AddComponent<engine::ClipPlayer>(
      std::vector<engine::ClipDef>{{"Idle"}, {"WalkForward"}, {"WalkBack"}, {"Run"}, {"Attack"}});
  AnimalController& controller = MakeController();

  AnimalController& MakeController() {
    auto& c = animal.AddComponent<AnimalController>();
    c.WalkSpeed_Forward = 2;
    c.WalkSpeed_Back = 1;
    c.RunSpeed = 5;
    c.RotateSpeed = 0;
    c.Idle_Anim = "Idle";
    c.WalkFroward_Anim = "WalkForward";
    c.WalkBack_Anim = "WalkBack";
    c.Run_Anim = "Run";
    c.Attack_Anim = "Attack";
    return c;
  }
  void Axes(float h, float v) {
    input.SetAxisOverride("Horizontal", h);
    input.SetAxisOverride("Vertical", v);
  }
  std::string Clip() const { return std::string(clips.Mixer().Target(0)); }
};

struct GaitCase {
  float h;
  float v;
  const char* clip;
  float forwardPerSecond;  // expected move along +Z per second of game time
};

TEST_F(AnimalControllerTest, GaitTableAtItsStrictThresholds) {
  const GaitCase cases[] = {
      {0, 0, "Idle", 0},
      {0, 0.5f, "WalkForward", 0.5f * 2},
      {0, 0.1f, "Idle", 0},  // 0.1 is not above 0.1
      {0, 0.9f, "Idle", 0},  // 0.9 is neither walk nor run
      {0, 0.95f, "Run", 0.95f * 5},
      {0, 1, "Run", 5},
      {0, -0.5f, "WalkBack", -0.5f * 1},
      {-0.5f, 0.9f, "WalkForward", 0.9f * 2},    // any left turn walks at v as it is
      {-0.01f, 0, "WalkForward", 0},             // ... also with no vertical value
      {-0.3f, -0.5f, "WalkForward", -0.5f * 2},  // ... and backwards at the forward speed
      {0.5f, 0.1f, "WalkForward", 0.1f * 2},     // a moderate right turn walks
      {0.5f, 0.9f, "WalkForward", 0.9f * 2},
      {0.1f, 0.05f, "Idle", 0},  // 0.1 is not a right turn
      {0.9f, 0.1f, "Idle", 0},   // a hard right turn shows idle
      {1, 0, "Idle", 0},
      {0.95f, -0.5f, "WalkBack", -0.5f * 1},
  };
  for (const GaitCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "h=" << c.h << " v=" << c.v);
    animal.SetPosition({0, 0, 0});
    Axes(c.h, c.v);
    test::RunFrames(world, 60);
    EXPECT_EQ(Clip(), c.clip);
    EXPECT_NEAR(animal.Position().z, c.forwardPerSecond, 1e-4f);
    EXPECT_NEAR(animal.Position().x, 0, 1e-6f);
  }
}

TEST_F(AnimalControllerTest, TurnsRightForPositiveHorizontalInEveryCase) {
  controller.RotateSpeed = 90;
  Axes(1, 0);
  test::RunFrames(world, 60);  // one second: a quarter turn to the right, +Z becomes +X
  EXPECT_NEAR(animal.Forward().x, 1, 1e-4f);
  EXPECT_NEAR(animal.Position().z, 0, 1e-6f);
}

TEST_F(AnimalControllerTest, AttackTurnsButNeverMovesAndShowsTheAttackClip) {
  controller.RotateSpeed = 90;
  controller.Attack = true;
  Axes(-1, 1);
  test::RunFrames(world, 30);
  EXPECT_EQ(Clip(), "Attack");
  EXPECT_NEAR(animal.Forward().x, -std::sqrt(0.5f), 1e-4f);  // 45 degrees to the left
  EXPECT_NEAR(glm::length(animal.Position()), 0, 1e-6f);
}

TEST_F(AnimalControllerTest, TimeScaleZeroHoldsThePlaceButStillRequestsTheClip) {
  controller.RotateSpeed = 90;
  Axes(0.5f, 1);
  world.SetTimeScale(0);
  test::RunFrames(world, 30);
  EXPECT_EQ(Clip(), "Run");
  EXPECT_EQ(animal.Position(), glm::vec3(0));
  EXPECT_EQ(animal.Rotation(), glm::quat(1, 0, 0, 0));
}

TEST_F(AnimalControllerTest, ChooseMatchesTheFrameAndStartSetsInstance) {
  test::RunFrames(world, 1);
  EXPECT_EQ(AnimalController::Instance.Get(), &controller);
  const AnimalController::Step run = controller.Choose(0, 1);
  EXPECT_EQ(run.clip, "Run");
  EXPECT_FLOAT_EQ(run.speedPerSecond, 5);
}

TEST(AnimalControllerScene, WithoutClipPlayerOrInputItStillRunsAndWarnsOnce) {
  int warnings = 0;
  test::LogHook hook{[&](engine::log::Level level, std::string_view, std::string_view) {
    warnings += level == engine::log::Level::Warning;
  }};
  engine::World world;
  engine::Object& animal = world.CreateObject("Bare");
  animal.AddComponent<AnimalController>().WalkSpeed_Forward = 2;
  test::RunFrames(world, 10);
  EXPECT_EQ(warnings, 2);  // no clip player, no input service
  EXPECT_EQ(animal.Position(), glm::vec3(0));
}

}  // namespace
