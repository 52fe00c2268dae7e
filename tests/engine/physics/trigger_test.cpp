#include "tests/engine/physics/physics_test_support.h"

namespace test {
namespace {

// How the walker is set up; the gate is a trigger box at the origin unless the walker is the trigger.
struct WalkerCase {
  const char* name;
  bool kinematicBody;  // a kinematic Rigidbody on the walker, else none
  bool walkerIsTrigger;
};

class TriggerWalk : public PhysicsTest, public ::testing::WithParamInterface<WalkerCase> {};
using TriggerTest = PhysicsTest;

TEST_P(TriggerWalk, EnteringFiresOnceOnBothSides) {
  const WalkerCase& c = GetParam();
  engine::Object& gate = Make("Gate", {0, 0, 0});
  gate.AddComponent<engine::BoxCollider>(glm::vec3(2)).SetTrigger(!c.walkerIsTrigger);
  Log(gate, "gate");
  engine::Object& walker = Make("Walker", {-6, 0, 0});
  walker.AddComponent<engine::CapsuleCollider>(0.4f, 1.8f).SetTrigger(c.walkerIsTrigger);
  if (c.kinematicBody) walker.AddComponent<engine::Rigidbody>().SetKinematic(true);
  Log(walker, "walker");

  Walk(walker, {3, 0, 0}, 2.0);  // into the gate and halfway through: stays inside for a while
  Walk(walker, {0, 0, 0}, 3.0);  // rests inside (both asleep)
  Walk(walker, {3, 0, 0}, 3.0);  // out the far side

  EXPECT_EQ(Count(journal, "gate.trigger:Walker"), 1);
  EXPECT_EQ(Count(journal, "walker.trigger:Gate"), 1);
  EXPECT_EQ(journal.size(), 2u) << "a trigger contact reports nothing else";
}

INSTANTIATE_TEST_SUITE_P(Walkers, TriggerWalk,
                         ::testing::Values(WalkerCase{"NoBody", false, false},
                                           WalkerCase{"KinematicBody", true, false},
                                           WalkerCase{"WalkerIsTrigger", false, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(TriggerTest, ColliderPlacedOntoAnotherInItsFirstFrameFindsIt) {
  // A variant activated at its spawn point, a wreck copy moved into place: made and moved in one
  // frame, then resting where it landed.
  engine::Object& gate = Make("Gate", {0, 0, 0});
  gate.AddComponent<engine::BoxCollider>(glm::vec3(2)).SetTrigger(true);
  world.Frame(kStep);
  engine::Object& arrival = Make("Arrival", {-20, 0, 0});
  arrival.AddComponent<engine::SphereCollider>(0.5f);
  Log(arrival, "arrival");
  arrival.SetPosition({0, 0, 0});
  RunFrames(world, 2);
  EXPECT_EQ(Count(journal, "arrival.trigger:Gate"), 1);
}

TEST_F(TriggerTest, ReenteringFiresAgain) {
  engine::Object& gate = Make("Gate", {0, 0, 0});
  gate.AddComponent<engine::SphereCollider>(1.0f).SetTrigger(true);
  engine::Object& walker = Make("Walker", {-4, 0, 0});
  walker.AddComponent<engine::SphereCollider>(0.5f);
  Log(walker, "walker");

  Walk(walker, {4, 0, 0}, 2.0);   // through to x = 4
  Walk(walker, {-4, 0, 0}, 2.0);  // and back

  EXPECT_EQ(Count(journal, "walker.trigger:Gate"), 2);
}

TEST_F(TriggerTest, ColliderOnChildOfBodyReportsToBothObjects) {
  engine::Object& gate = Make("Gate", {0, 0, 0});
  gate.AddComponent<engine::BoxCollider>(glm::vec3(2)).SetTrigger(true);
  Log(gate, "gate");
  engine::Object& animal = Make("Animal", {-6, 0, 0});
  animal.AddComponent<engine::Rigidbody>().SetKinematic(true);
  Log(animal, "animal");
  engine::Object& mouth = Make("Mouth", {-5, 0, 0}, &animal);
  mouth.AddComponent<engine::SphereCollider>(0.3f);
  Log(mouth, "mouth");

  Walk(animal, {3, 0, 0}, 2.0);

  EXPECT_EQ(Count(journal, "mouth.trigger:Gate"), 1);
  EXPECT_EQ(Count(journal, "animal.trigger:Gate"), 1);
  EXPECT_EQ(Count(journal, "gate.trigger:Mouth"), 1) << "the other side names the collider's own object";
}

TEST_F(TriggerTest, CollidersOfOneObjectNeverMeet) {
  engine::Object& captor = Make("Captor", {0, 0, 0});
  captor.AddComponent<engine::SphereCollider>(2.0f).SetTrigger(true);
  captor.AddComponent<engine::CapsuleCollider>(0.5f, 2.0f);
  Log(captor, "captor");

  Walk(captor, {1, 0, 0}, 1.0);

  EXPECT_TRUE(journal.empty());
}

TEST_F(TriggerTest, TimeScaleZeroHoldsEventsBack) {
  engine::Object& gate = Make("Gate", {0, 0, 0});
  gate.AddComponent<engine::BoxCollider>(glm::vec3(2)).SetTrigger(true);
  engine::Object& walker = Make("Walker", {-3, 0, 0});
  walker.AddComponent<engine::SphereCollider>(0.5f);
  Log(walker, "walker");
  RunFrames(world, 2);

  world.SetTimeScale(0);
  walker.SetPosition({0, 0, 0});
  RunFrames(world, 30);
  EXPECT_TRUE(journal.empty()) << "a frozen world reports nothing";

  world.SetTimeScale(1);
  RunFrames(world, 1);
  EXPECT_EQ(Count(journal, "walker.trigger:Gate"), 1);
}

}  // namespace
}  // namespace test
