// Bullet follows what changed on colliders at rest: a change after frames in which nothing moved
// still reaches the next step.
#include "tests/engine/physics/physics_test_support.h"

namespace test {
namespace {

enum class Change { MovedIn, CentredIn, GrownIn };

// A trigger gate at the origin (2 wide) and a resting kinematic animal at x = -6 whose child
// "Mouth" (a solid sphere of radius 0.3, at x = -4) is part of the animal's body.
class RestingBody : public PhysicsTest, public ::testing::WithParamInterface<Change> {
 protected:
  void SetUp() override {
    gate.AddComponent<engine::BoxCollider>(glm::vec3(2)).SetTrigger(true);
    animal.AddComponent<engine::Rigidbody>().SetKinematic(true);
    Log(mouth, "mouth");
    Walk(animal, {0, 0, 0}, 0.5);
  }

  engine::Object& gate = Make("Gate", {0, 0, 0});
  engine::Object& animal = Make("Animal", {-6, 0, 0});
  engine::Object& mouth = Make("Mouth", {-4, 0, 0}, &animal);
  engine::SphereCollider& sphere = mouth.AddComponent<engine::SphereCollider>(0.3f);
};

// A body made anew for a changed shape starts asleep, so for those two the animal then creeps
// (a few millimetres, far from reaching the gate with its old shape).
TEST_P(RestingBody, AChildsChangeReachesTheGate) {
  EXPECT_EQ(Count(journal, "mouth.trigger:Gate"), 0);
  glm::vec3 creep{0.01f, 0, 0};
  switch (GetParam()) {
    case Change::MovedIn:
      mouth.SetLocalPosition({6, 0, 0});
      creep = glm::vec3(0);
      break;
    case Change::CentredIn:
      sphere.SetCentre({4, 0, 0});
      break;
    case Change::GrownIn:
      sphere.SetRadius(3.5f);
      break;
  }
  Walk(animal, creep, 0.2);
  EXPECT_EQ(Count(journal, "mouth.trigger:Gate"), 1);
}

INSTANTIATE_TEST_SUITE_P(Changes, RestingBody,
                         ::testing::Values(Change::MovedIn, Change::CentredIn, Change::GrownIn));

}  // namespace
}  // namespace test
