// A captor's eyes: when it leaves its patrol to run at the animal, and when it goes back.
#include "scenes/captor_sight.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <memory>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "gameplay/animal_controller.h"
#include "gameplay/waypoin_controller.h"
#include "scenes/kit/actors.h"
#include "scenes/kit/player.h"

namespace {

// One frame at 60 a second. Run and the long chase below turn seconds into frames with the same
// 60, so these numbers change together.
constexpr float kStep = 1.0f / 60;

// A ranger patrolling a long beat away from the origin, and the animal standing still at `at`.
class CaptorSightTest : public ::testing::Test {
 protected:
  // Call this before any other helper: they dereference animal and ranger, which are null until it
  // has run.
  void Build(const scenes::kit::CaptorPace& pace, glm::vec3 at) {
    world.AddSystem(std::make_unique<engine::Input>());
    engine::World::BuildScope scope(world);
    animal = &scenes::kit::BuildPlayer(world, state::AnimalKind::Tiger, 0);
    animal->SetPosition(at);
    engine::Object& parent = world.CreateObject("Captors");
    const scenes::kit::Spot route[] = {{0, 0}, {0, -60}};
    ranger = &scenes::kit::BuildCaptor(world, parent, {20, 20, 0}, route, pace);
  }
  void Run(double seconds) {
    // A part of a frame runs as a whole one, since the count goes on while it is below seconds *
    // 60.
    for (int frame = 0; frame < seconds * 60; ++frame) world.Frame(kStep);
  }
  scenes::CaptorSight& Eyes() { return *ranger->GetComponent<scenes::CaptorSight>(); }
  bool Walking() { return ranger->GetComponent<WaypoinController>()->Enabled(); }
  // Distance over the ground: height is left out, so a difference in y between the two does not
  // count.
  float Gap() {
    glm::vec3 off = animal->Position() - ranger->Position();
    return glm::length(glm::vec2(off.x, off.z));
  }

  engine::World world;
  engine::Object* animal = nullptr;
  engine::Object* ranger = nullptr;
};

TEST_F(CaptorSightTest, ABlindCaptorOnlyPatrols) {
  // No sight is given, and the animal stands just 3 units off, well inside the 10 the other tests
  // use, so distance cannot be what keeps this captor on its beat.
  Build({.patrol = 2}, {0, 0, 3});
  Run(1);
  EXPECT_FALSE(Eyes().Chasing());
  EXPECT_TRUE(Walking());
}

TEST_F(CaptorSightTest, ACaptorThatSeesTheAnimalLeavesItsPatrolAndRunsAtIt) {
  Build({.patrol = 2, .sight = 10, .chase = 6}, {0, 0, 8});
  const float before = Gap();
  Run(0.5);
  EXPECT_TRUE(Eyes().Chasing());
  EXPECT_FALSE(Walking());
  // 0.5 s * 6 = 3 units. A frame of chase covers 0.1, so the tolerance allows about two frames
  // lost before it sets off.
  EXPECT_NEAR(Gap(), before - 3, 0.2f) << "half a second at 6 units a second";
}

TEST_F(CaptorSightTest, ItGivesUpOnAnAnimalOutOfReachAndRestsBeforeLookingAgain) {
  Build({.patrol = 2, .sight = 10, .chase = 6, .leash = 40}, {0, 0, 8});
  Run(0.2);
  ASSERT_TRUE(Eyes().Chasing());
  // With a sight of 10 the limit is 15, so 16 is beyond it, while the leash of 40 is far from used
  // up.
  animal->SetPosition(ranger->Position() + glm::vec3(0, 0, 16));  // past half as far again as its sight
  Run(0.1);
  EXPECT_FALSE(Eyes().Chasing());
  EXPECT_TRUE(Walking());
  // At 5 units the animal is well within sight again, so what holds the captor back is its rest.
  animal->SetPosition(ranger->Position() + glm::vec3(0, 0, 5));
  Run(1);
  EXPECT_FALSE(Eyes().Chasing()) << "resting";
  Run(2.5);
  EXPECT_TRUE(Eyes().Chasing()) << "rested";
}

TEST_F(CaptorSightTest, ItTiresAfterItsLongestChase) {
  // Nine seconds at 6 units a second is 54 units, far below a leash of 1000, so the leash cannot
  // be what ends this chase.
  Build({.patrol = 2, .sight = 10, .chase = 6, .leash = 1000}, {0, 0, 8});
  Run(0.2);
  ASSERT_TRUE(Eyes().Chasing());
  // The animal keeps just ahead, as one running in circles does.
  for (int frame = 0; frame < 9 * 60 && Eyes().Chasing(); ++frame) {
    animal->SetPosition(ranger->Position() + glm::vec3(0, 0, 6));
    world.Frame(kStep);
  }
  EXPECT_FALSE(Eyes().Chasing());
  EXPECT_TRUE(Walking());
}

TEST_F(CaptorSightTest, OnceTheAnimalCannotMoveEveryChaserGoesBackToItsPatrol) {
  Build({.patrol = 2, .sight = 10, .chase = 6}, {0, 0, 8});
  Run(0.2);
  ASSERT_TRUE(Eyes().Chasing());
  // The animal's object stays where it was, in plain sight; the disabled controller is what tells
  // the chaser to stop.
  animal->GetComponentInParent<AnimalController>()->SetEnabled(false);  // caught by another captor
  Run(0.1);
  EXPECT_FALSE(Eyes().Chasing());
  EXPECT_TRUE(Walking());
  Run(1);
  EXPECT_FALSE(Eyes().Chasing()) << "it looks no more";
}

}  // namespace
