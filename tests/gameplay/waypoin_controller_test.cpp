// The waypoint walker: heading and pace, advancing on "NextPoint" volumes, wrapping, odd paths.
#include "gameplay/waypoin_controller.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "tests/support/log_capture.h"
#include "tests/support/recorder.h"

namespace {

struct WaypoinControllerTest : ::testing::Test {
  engine::World world;
  engine::Object& walkerObject = world.CreateObject("Walker");
  WaypoinController& walker = walkerObject.AddComponent<WaypoinController>();

  engine::Object& Point(const std::string& name, glm::vec3 at, const char* tag = "NextPoint") {
    engine::Object& point = world.CreateObject(name);
    point.SetPosition(at);
    point.SetTag(tag);
    point.AddComponent<engine::BoxCollider>().SetTrigger(true);
    return point;
  }
  void Path(std::vector<engine::Object*> points) {
    for (engine::Object* point : points) walker.waypoints.emplace_back(point);
  }
  // A contact as the physics world delivers it.
  void Enter(engine::Object& volume) { walker.OnTriggerEnter(*volume.GetComponent<engine::Collider>()); }
};

TEST_F(WaypoinControllerTest, HeadsForTheFirstWaypointAtItsSpeed) {
  Path({&Point("A", {10, 0, 0}), &Point("B", {0, 0, 10})});
  walker.movementSpeed = 2;
  test::RunFrames(world, 60);
  EXPECT_EQ(WaypoinController::Instance.Get(), &walker);
  EXPECT_EQ(walker.GetTargetWaypoint().Get(), world.Find("A"));
  EXPECT_NEAR(glm::distance(walkerObject.Position(), glm::vec3(2, 0, 0)), 0, 1e-3f);
  EXPECT_NEAR(walkerObject.Forward().x, 1, 1e-4f);
}

TEST_F(WaypoinControllerTest, AnyNextPointVolumeAdvancesAndTheLastWrapsToTheFirst) {
  engine::Object& a = Point("A", {10, 0, 0});
  engine::Object& b = Point("B", {0, 0, 10});
  engine::Object& c = Point("C", {-10, 0, 0});
  engine::Object& other = Point("Fence", {5, 0, 5}, "Untagged");
  Path({&a, &b, &c});
  test::RunFrames(world, 1);

  Enter(other);
  EXPECT_EQ(walker.GetCurrentIndex(), 0) << "only \"NextPoint\" volumes count";
  Enter(c);  // not the current target, still the next step
  EXPECT_EQ(walker.GetTargetWaypoint().Get(), &b);
  Enter(b);
  EXPECT_EQ(walker.GetTargetWaypoint().Get(), &c);
  Enter(a);
  EXPECT_EQ(walker.GetCurrentIndex(), 0);
  EXPECT_EQ(walker.GetTargetWaypoint().Get(), &a);
}

TEST_F(WaypoinControllerTest, OneWaypointPathKeepsHeadingForIt) {
  engine::Object& only = Point("Only", {0, 0, 5});
  Path({&only});
  test::RunFrames(world, 1);
  for (int i = 0; i < 3; ++i) {
    Enter(only);
    EXPECT_EQ(walker.GetCurrentIndex(), 0);
    EXPECT_EQ(walker.GetTargetWaypoint().Get(), &only);
  }
}

TEST_F(WaypoinControllerTest, StopsAtTimeScaleZeroAndWhileDisabled) {
  Path({&Point("A", {0, 0, 10})});
  world.SetTimeScale(0);
  test::RunFrames(world, 30);
  EXPECT_EQ(walkerObject.Position(), glm::vec3(0));
  world.SetTimeScale(1);
  walker.SetEnabled(false);
  test::RunFrames(world, 30);
  EXPECT_EQ(walkerObject.Position(), glm::vec3(0));
}

TEST_F(WaypoinControllerTest, EmptyPathStandsStillWithOneWarning) {
  int warnings = 0;
  test::LogHook hook{[&](engine::log::Level level, std::string_view, std::string_view) {
    warnings += level == engine::log::Level::Warning;
  }};
  test::RunFrames(world, 10);
  walker.TargetWaypoint();
  Enter(Point("A", {1, 0, 0}));
  test::RunFrames(world, 10);
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(walkerObject.Position(), glm::vec3(0));
  EXPECT_FALSE(walker.GetTargetWaypoint());
}

// The real contact path: a walker with a small collider walks a square of trigger volumes,
// starting at `start`; returns the indices it targets, in order, until it has targeted six.
std::vector<int> WalkSquareFrom(glm::vec3 start) {
  engine::World world;
  world.AddSystem(std::make_unique<engine::PhysicsWorld>());
  engine::Object& walkerObject = world.CreateObject("Walker");
  walkerObject.AddComponent<engine::SphereCollider>(0.25f);
  auto& walker = walkerObject.AddComponent<WaypoinController>();
  walker.movementSpeed = 4;
  const glm::vec3 corners[] = {{0, 0, 5}, {5, 0, 5}, {5, 0, 0}, {0, 0, 0}};
  for (int i = 0; i < 4; ++i) {
    // Appended rather than `"P" + std::to_string(i)`, which GCC 12 misreads as an overlapping copy.
    std::string name = "P";
    name += std::to_string(i);
    engine::Object& point = world.CreateObject(name);
    point.SetPosition(corners[i]);
    point.SetTag("NextPoint");
    point.AddComponent<engine::BoxCollider>(glm::vec3(0.5f)).SetTrigger(true);
    walker.waypoints.emplace_back(point);
  }
  walkerObject.SetPosition(start);

  std::vector<int> visited;
  for (int frame = 0; frame < 60 * 8 && visited.size() < 6; ++frame) {
    world.Frame(test::kStep);
    if (visited.empty() || visited.back() != walker.GetCurrentIndex())
      visited.push_back(walker.GetCurrentIndex());
  }
  return visited;
}

TEST(WaypoinControllerPhysics, WalksALoopOfTriggerVolumes) {
  EXPECT_EQ(WalkSquareFrom({0, 0, 1}), (std::vector<int>{0, 1, 2, 3, 0, 1}));  // clear of every volume
}

TEST(WaypoinControllerPhysics, PlacedOnItsFirstWaypointWalksItsLoop) {
  // Its Start runs before the first step, so the first volume's contact sends it on to the second.
  EXPECT_EQ(WalkSquareFrom({0, 0, 5}), (std::vector<int>{1, 2, 3, 0, 1, 2}));
}

}  // namespace
