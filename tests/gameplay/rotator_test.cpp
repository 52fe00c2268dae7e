// Rotator: fixed angles per frame, not scaled by time.
#include "gameplay/rotator.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "tests/support/recorder.h"

namespace {

TEST(Rotator, TurnsByItsAnglesEveryFrameAlsoAtTimeScaleZero) {
  engine::World world;
  engine::Object& wheel = world.CreateObject("Wheel");
  wheel.AddComponent<Rotator>().yRotation = 10;
  world.SetTimeScale(0);
  test::RunFrames(world, 9);
  EXPECT_NEAR(wheel.Forward().x, 1, 1e-5f);  // 9 x 10 degrees to the right
}

TEST(Rotator, FrameLengthDoesNotMatter) {
  engine::World world;
  engine::Object& wheel = world.CreateObject("Wheel");
  wheel.AddComponent<Rotator>().yRotation = 45;
  // Two frames at 45 degrees make 90 whatever their lengths. Scaled by time, 0.501 seconds would
  // give only about 22.5 degrees.
  world.Frame(0.5f);
  world.Frame(0.001f);
  EXPECT_NEAR(wheel.Forward().x, 1, 1e-5f);
}

TEST(Rotator, AllZeroLeavesTheRotationExactlyAsItWas) {
  engine::World world;
  engine::Object& sign = world.CreateObject("Sign");
  // A tilted start has no simple components, so rounding from repeated multiplication would have a
  // chance to show over 100 frames.
  const glm::quat start = glm::angleAxis(0.3f, glm::normalize(glm::vec3(1, 2, 3)));
  sign.SetRotation(start);
  sign.AddComponent<Rotator>();
  test::RunFrames(world, 100);
  // Compared without a tolerance: even a tiny drift fails.
  EXPECT_EQ(sign.Rotation(), start);
}

}  // namespace
