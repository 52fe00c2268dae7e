// The follow camera: behind and above the animal, easing on game time, still while paused.
#include "scenes/follow_camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/scene_render.h"
#include "engine/ui/ui.h"
#include "scenes/button_hotkey.h"
#include "scenes/effect_motion.h"

namespace {

// The test worlds are stepped by hand in frames of a sixtieth of a second, so a count of frames
// divided by 60 is the game time in seconds.
constexpr float kStep = 1.0f / 60;

// The members are built in the order they are declared: world has to stay above the objects it
// creates, and camera above the component added to it.
struct Follow : ::testing::Test {
  engine::World world;
  engine::Object& animal = world.CreateObject("Animal");
  engine::Object& camera = world.CreateObject("Camera");
  scenes::FollowCamera& follow = camera.AddComponent<scenes::FollowCamera>();

  void SetUp() override {
    animal.SetTag("Animal");
    animal.SetPosition({10, 0, 20});
    // Behind the animal is therefore toward smaller x, so a camera at rest is expected at x = 10 -
    // distance with z still 20.
    animal.SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));  // faces +X
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world.Frame(kStep);
  }
};

TEST_F(Follow, StartsBehindAndAboveLookingAhead) {
  Run(1);
  // The very first frame puts the camera at its resting place with no easing. The other tests rely
  // on this when they call Run(1) before they measure.
  EXPECT_NEAR(glm::distance(camera.Position(), glm::vec3(10 - follow.distance, follow.height, 20)), 0, 1e-3f);
  const glm::vec3 look =
      glm::normalize(glm::vec3(10 + follow.lookAhead, follow.lookHeight, 20) - camera.Position());
  // A dot product of 0.9999 between unit vectors leaves less than one degree between them.
  EXPECT_GT(glm::dot(camera.Forward(), look), 0.9999f);
  EXPECT_GT(camera.Up().y, 0.5f) << "upright";
}

TEST_F(Follow, EasesAfterTheAnimalAndCatchesUp) {
  Run(1);
  animal.Translate({0, 0, 20});
  Run(1);
  // AimFor gives the place the camera is heading for with the animal where it stands now, so the
  // gap is the way still to go. Of the 20 units moved, more than 15 must be left, so one frame may
  // cover less than a quarter.
  const float gap = glm::distance(camera.Position(), follow.AimFor(animal).position);
  EXPECT_GT(gap, 15) << "one frame covers only part of the way";
  Run(120);
  EXPECT_LT(glm::distance(camera.Position(), follow.AimFor(animal).position), 0.05f);
}

TEST_F(Follow, HoldsStillWhileTheGameIsPaused) {
  Run(1);
  animal.Translate({0, 0, 20});
  // The animal has already moved away, so the camera has somewhere to go and only the stopped game
  // time holds it. The comparison below is exact because even a tiny step of easing would break
  // the pause.
  world.SetTimeScale(0);
  const glm::vec3 before = camera.Position();
  Run(30);
  EXPECT_EQ(camera.Position(), before);
}

TEST_F(Follow, NeverEntersAnObstacleBehindTheAnimal) {
  // A wall across the camera's line, 6 behind the animal (which faces +X).
  engine::Object& wall = world.CreateObject("Wall");
  // The wall is 2 thick and centred on x = 4, so it fills x from 3 to 5 and its face toward the
  // animal is at 5, the limit checked below. The box is raised by half its height, so it stands on
  // the ground and reaches up to 40.
  wall.SetPosition({10 - 6, 0, 20});
  auto& box = wall.AddComponent<engine::BoxCollider>(glm::vec3(2, 40, 40), glm::vec3(0, 20, 0));
  follow.obstacles = {engine::Ref<engine::BoxCollider>(box)};
  Run(1);
  EXPECT_GT(camera.Position().x, 10 - 6 + 1) << "in front of the wall's near face";
  EXPECT_LT(camera.Position().x, 10) << "still behind the animal";
  EXPECT_GT(camera.Up().y, 0.5f);

  // The collider stays in the obstacle list and is only disabled, so the camera has to check that
  // state each time and not just when the list is set.
  box.SetEnabled(false);
  Run(240);
  EXPECT_NEAR(glm::distance(camera.Position(), follow.AimFor(animal).position), 0, 0.05f)
      << "eases back out once the way is clear";
}

TEST_F(Follow, IgnoresAnObstacleTheAnimalStandsIn) {
  engine::Object& hall = world.CreateObject("Hall");
  hall.SetPosition(animal.Position());
  // The box covers x from 6 to 14 and z from 16 to 24, with the animal in the middle. A boom that
  // starts inside a box has no clear stretch to shorten to, so the camera is expected at its full
  // distance as if the box were absent.
  auto& box = hall.AddComponent<engine::BoxCollider>(glm::vec3(8, 40, 8), glm::vec3(0, 20, 0));
  follow.obstacles = {engine::Ref<engine::BoxCollider>(box)};
  Run(1);
  EXPECT_NEAR(glm::distance(camera.Position(), follow.AimFor(animal).position), 0, 1e-3f);
}

TEST_F(Follow, StaysPutWithoutAnAnimal) {
  camera.SetPosition({1, 2, 3});
  animal.SetActive(false);
  Run(5);
  EXPECT_EQ(camera.Position(), glm::vec3(1, 2, 3));
}

// The boom's heading against the animal's, in degrees within -180..180.
float YawLag(const scenes::FollowCamera& follow, const engine::Object& animal) {
  // With x first, atan2 gives 0 degrees for +Z and 90 for +X, and grows as the animal turns about
  // +Y. A positive lag in such a turn means the boom is still behind.
  const glm::vec3 f = animal.Forward();
  const float heading = glm::degrees(std::atan2(f.x, f.z));
  // The remainder takes the short way round: a heading of 170 against a boom at -170 differs by
  // 340, which becomes -20.
  return std::remainder(heading - follow.YawDegrees(), 360.0f);
}

// Distance over the ground only, so the camera's height above the animal does not hide a change in
// the boom's length.
float Across(const engine::Object& a, const engine::Object& b) {
  return glm::length(glm::vec2(a.Position().x - b.Position().x, a.Position().z - b.Position().z));
}

TEST_F(Follow, FollowsATurnOnASpringNotAlongAChord) {
  Run(1);
  const float rest = Across(camera, animal);
  float worstLag = 0;
  float nearest = rest;
  // Each frame turns the animal by 4 degrees, so the 45 frames make a half turn.
  for (int frame = 0; frame < 45; ++frame) {  // three quarters of a second at 240 degrees a second
    animal.SetRotation(glm::angleAxis(glm::radians(240.0f * kStep), glm::vec3(0, 1, 0)) * animal.Rotation());
    Run(1);
    worstLag = std::max(worstLag, std::abs(YawLag(follow, animal)));
    // A camera easing in a straight line to its new place would cut inside the circle and come
    // closer to the animal on the way. The smallest distance over the whole turn shows that, where
    // the final one would not.
    nearest = std::min(nearest, Across(camera, animal));
  }
  EXPECT_GT(worstLag, 1.0f) << "a spring, not a rigid mount";
  EXPECT_LT(worstLag, 25.0f) << "keeps behind the animal through the turn";
  EXPECT_GT(nearest, rest * 0.98f) << "swings round the animal, not across its flank";
  float overshoot = 0;
  for (int frame = 0; frame < 90; ++frame) {
    Run(1);
    // The lag turns negative once the boom has passed the animal's heading, so its negation is the
    // overshoot. Starting from 0 ignores the frames in which the boom is still catching up.
    overshoot = std::max(overshoot, -YawLag(follow, animal));
  }
  EXPECT_LT(overshoot, 3.0f) << "settles without swinging past";
  EXPECT_NEAR(YawLag(follow, animal), 0, 0.5f);
}

TEST_F(Follow, EasesIntoAHeadingThatJumps) {
  Run(1);
  // The heading jumps from 90 to 180 degrees. A lag above 70 after one frame means the boom has
  // turned less than 20 of those 90.
  animal.SetRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));  // faces -Z now
  Run(1);
  EXPECT_GT(std::abs(YawLag(follow, animal)), 70.0f) << "no snap in one frame";
  Run(90);
  EXPECT_NEAR(YawLag(follow, animal), 0, 1.0f);
}

TEST_F(Follow, LeansBackAtSpeedAndComesBackAtRest) {
  auto& view = camera.AddComponent<engine::SceneCamera>();
  // Read before the first frame, so this is the view angle with no lean in it, the value that must
  // come back at rest.
  const float fov = view.fovYDegrees;
  Run(1);
  const float rest = Across(camera, animal);
  for (int frame = 0; frame < 120; ++frame) {
    // Moves the animal at exactly leanSpeed units a second for two seconds, along its own heading
    // so that the boom has no turn to follow.
    animal.Translate(animal.Forward() * (follow.leanSpeed * kStep));
    Run(1);
  }
  EXPECT_GT(follow.Lean(), 0.9f);
  EXPECT_GT(view.fovYDegrees, fov + 0.8f * follow.leanFov);
  Run(240);
  EXPECT_LT(follow.Lean(), 0.01f);
  EXPECT_NEAR(Across(camera, animal), rest, 0.05f);
  EXPECT_NEAR(view.fovYDegrees, fov, 0.1f);
}

TEST_F(Follow, ShakesForAMomentUnlessMotionIsReduced) {
  Run(30);
  // The animal does not move in this test, so once the camera has settled, its distance from here
  // comes from the shake alone.
  const glm::vec3 still = camera.Position();
  follow.Shake(1);
  float largest = 0;
  for (int frame = 0; frame < 10; ++frame) {
    Run(1);
    largest = std::max(largest, glm::distance(camera.Position(), still));
  }
  EXPECT_GT(largest, 0.1f);
  EXPECT_LE(largest, follow.shakeAmplitude * 2.0f);
  // Turns the shake's seconds into frames. The cast drops any fraction, and the extra frame makes
  // up for it. ShakeLeft has to end at exactly 0, not below.
  Run(static_cast<int>(follow.shakeSeconds * 60) + 1);
  EXPECT_EQ(follow.ShakeLeft(), 0);
  EXPECT_LT(glm::distance(camera.Position(), still), 1e-3f);

  follow.reducedMotion = true;
  follow.Shake(1);
  Run(3);
  EXPECT_LT(glm::distance(camera.Position(), still), 1e-3f);
}

// Reduced motion: the same hard turn is followed more softly (the boom's turning rate changes less
// from one frame to the next) yet still from behind, and speed leans nothing.
TEST_F(Follow, ReducedMotionTurnsGentlyAndLeansNot) {
  // Measures how sharply the boom's turning rate changes: the largest difference between the
  // degrees turned in one frame and in the frame before.
  const auto hardestJolt = [&](bool reduced) {
    follow.reducedMotion = reduced;
    // Both runs begin from the same heading with two seconds to settle, so the second does not
    // inherit the turn of the first.
    animal.SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    Run(120);
    float lastYaw = follow.YawDegrees(), lastRate = 0, jolt = 0, lag = 0;
    for (int frame = 0; frame < 60; ++frame) {
      // The animal turns for 45 frames and then stands for 15, so the jolt of stopping counts as
      // well as that of starting.
      if (frame < 45)
        animal.SetRotation(glm::angleAxis(glm::radians(240.0f * kStep), glm::vec3(0, 1, 0)) *
                           animal.Rotation());
      Run(1);
      float turned = follow.YawDegrees() - lastYaw;
      // Removes a full turn where the yaw wraps: going from 179 to -177 reads as -356, and adding
      // 360 gives the 4 degrees really turned.
      turned -= 360.0f * std::round(turned / 360.0f);
      lastYaw = follow.YawDegrees();
      jolt = std::max(jolt, std::abs(turned - lastRate));
      lastRate = turned;
      lag = std::max(lag, std::abs(YawLag(follow, animal)));
    }
    EXPECT_LT(lag, 40.0f) << (reduced ? "reduced" : "full") << ": still behind the animal";
    return jolt;
  };
  const float full = hardestJolt(false);
  // The reduced run has to come last, because it leaves reducedMotion set for the lean check
  // below.
  const float gentle = hardestJolt(true);
  EXPECT_LT(gentle, 0.85f * full) << "degrees per frame the turning rate changes at most";

  auto& view = camera.AddComponent<engine::SceneCamera>();
  const float fov = view.fovYDegrees;
  Run(240);
  const float rest = Across(camera, animal);
  for (int frame = 0; frame < 120; ++frame) {
    animal.Translate(animal.Forward() * (follow.leanSpeed * kStep));
    Run(1);
  }
  Run(1);
  EXPECT_NEAR(Across(camera, animal), rest, 0.3f) << "no lean back at speed";
  EXPECT_EQ(view.fovYDegrees, fov);
}

TEST(ButtonHotkey, PressesTheFirstClickableTarget) {
  engine::World world;
  auto& input = world.AddSystem(std::make_unique<engine::Input>());
  int first = 0, second = 0;
  engine::Object& a = world.CreateObject("A");
  auto& buttonA = a.AddComponent<engine::Button>();
  buttonA.AddListener([&] { ++first; });
  auto& buttonB = world.CreateObject("B").AddComponent<engine::Button>();
  buttonB.AddListener([&] { ++second; });
  auto& keys = world.CreateObject("Keys").AddComponent<scenes::ButtonHotkey>();
  // The order of this list decides which button a key press goes to when more than one can be
  // clicked.
  keys.targets = {engine::Ref<engine::Button>(buttonA), engine::Ref<engine::Button>(buttonB)};

  input.PressButton("Attack");
  // Two frames follow one press, so a hotkey that clicked again on the second would count 2.
  world.Frame(kStep);
  world.Frame(kStep);
  EXPECT_EQ(first, 1) << "once per press";
  EXPECT_EQ(second, 0);
  // With its object inactive the first button cannot be clicked, and the next press has to pass on
  // to the second.
  a.SetActive(false);
  input.PressButton("Attack");
  world.Frame(kStep);
  EXPECT_EQ(second, 1);
}

TEST(EffectMotion, SwellsRisesAndStartsAgainEachTimeItIsShown) {
  engine::World world;
  engine::Object& burst = world.CreateObject("Burst");
  burst.SetLocalScale(glm::vec3(2));
  auto& motion = burst.AddComponent<scenes::EffectMotion>();
  // Checked before any frame has run: adding the component already applies the starting size, so
  // the full-size effect is not seen first. The scale factors multiply the object's own scale of
  // 2.
  EXPECT_EQ(burst.LocalScale(), glm::vec3(2 * motion.startScale)) << "starts small";
  for (int i = 0; i < 60; ++i) world.Frame(kStep);
  EXPECT_NEAR(burst.LocalScale().x, 2 * motion.endScale, 1e-4f);
  EXPECT_NEAR(burst.Position().y, motion.rise, 1e-3f);
  // The object is now at its end size. If showing it again took that as its own scale, the start
  // size would be too large by the factor endScale, so the original scale of 2 has to be
  // remembered.
  burst.SetActive(false);
  burst.SetActive(true);
  EXPECT_EQ(burst.LocalScale(), glm::vec3(2 * motion.startScale)) << "the same size as the first time";
  world.SetTimeScale(0);
  const glm::vec3 held = burst.Position();
  for (int i = 0; i < 10; ++i) world.Frame(kStep);
  EXPECT_EQ(burst.Position(), held);
}

}  // namespace
