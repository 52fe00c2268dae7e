// Components and objects coming and going around contacts, also from inside contact handlers.
#include "tests/engine/physics/physics_test_support.h"

namespace test {
namespace {

// Sets a standing wall and a sphere that Approach moves into it. Tests put a function into a log's
// `then`, which is called with the kind of event and the other collider, so objects can be changed
// in the middle of event delivery.
class Lifetime : public PhysicsTest {
 protected:
  void SetUp() override {
    wall.AddComponent<engine::BoxCollider>(glm::vec3(1, 2, 4));
    wallLog = &Log(wall, "wall");
    mover.AddComponent<engine::SphereCollider>(0.5f);
    moverLog = &Log(mover, "mover");
  }
  // From x = -3 to -0.8 (0.3 into the wall's face at -0.5).
  void Approach() { Walk(mover, {2.2f, 0, 0}, 1.0); }

  engine::Object& wall = Make("Wall", {0, 0, 0});
  engine::Object& mover = Make("Mover", {-3, 0, 0});
  ContactLog* wallLog = nullptr;
  ContactLog* moverLog = nullptr;
};

TEST_F(Lifetime, DestroyingItselfInAHandlerIsSafe) {
  // The wall destroys its own object while its own log is still handling the event, so nothing may
  // go on using that component afterwards.
  wallLog->then = [&](const std::string& kind, engine::Collider&) {
    if (kind == "enter") world.Destroy(wall);
  };
  Approach();
  RunFrames(world, 3);

  // Both sides' events belong to the same step, so the mover must get its enter whether or not the
  // wall's handler ran first.
  EXPECT_EQ(Count(journal, "mover.enter:Wall"), 1);
  EXPECT_EQ(Count(journal, "mover.exit:Wall"), 0) << "the wall is gone: there is nothing to report it as";
  // Only the mover's collider is left in the system.
  EXPECT_EQ(physics.GetStats().colliders, 1u);
}

TEST_F(Lifetime, DisablingTheOtherInAHandlerGivesItsExitNextStep) {
  wallLog->then = [&](const std::string& kind, engine::Collider& other) {
    if (kind == "enter") other.SetEnabled(false);
  };
  // The sphere touches at x = -1, after 2.0 / 2.2 = 0.91 s. About five frames of the walk remain,
  // enough for the exits to arrive without running more.
  Approach();

  EXPECT_EQ(Count(journal, "mover.enter:Wall"), 1) << "the event gathered before the handler still arrives";
  EXPECT_EQ(Count(journal, "mover.exit:Wall"), 1);
  // Both sides report the exit, because disabling a collider leaves both objects in the world.
  EXPECT_EQ(Count(journal, "wall.exit:Mover"), 1);
}

TEST_F(Lifetime, DeactivatingAndDestroyingBothSidesAtOnceIsSafe) {
  moverLog->then = [&](const std::string& kind, engine::Collider&) {
    // Lets other kinds through untouched, so the two removals are done on entering only.
    if (kind != "enter") return;
    wall.SetActive(false);
    world.Destroy(mover);
  };
  Approach();
  RunFrames(world, 3);
  // The wall was only deactivated, not destroyed, yet its collider must be out of the count as
  // well.
  EXPECT_EQ(physics.GetStats().colliders, 0u);
  EXPECT_EQ(physics.GetStats().touchingPairs, 0u);
}

TEST_F(Lifetime, ReparentingInATriggerHandlerCarriesTheObject) {
  wall.GetComponent<engine::Collider>()->SetTrigger(true);
  engine::Object& carry = Make("Carry", {0, 2, 0}, &wall);
  wallLog->then = [&](const std::string&, engine::Collider& other) {
    // Reparenting keeps the world place, so the position has to be set afterwards to bring the
    // object to the carrier. This moves a collider while the trigger event about it is still being
    // handled.
    other.GetObject().SetParent(&carry);
    other.GetObject().SetPosition(carry.Position());
  };
  Approach();
  ASSERT_EQ(mover.Parent(), &carry);
  // The offset is taken before the wall walks. It must come out the same afterwards, since moving
  // the wall moves the carrier and the object below it alike.
  const glm::vec3 held = mover.Position() - carry.Position();
  Walk(wall, {1, 0, 0}, 1.0);  // the captor walks off with it

  EXPECT_EQ(Count(journal, "wall.trigger:Mover"), 1) << "carried along inside, it never enters again";
  EXPECT_NEAR(glm::length(mover.Position() - carry.Position() - held), 0, 1e-4f);
}

TEST_F(Lifetime, CopiesTakePartOnTheirOwn) {
  engine::Object& copy = world.Instantiate(mover);
  // Journal entries name the other object, so the copy needs a name of its own to be told from the
  // original.
  copy.SetName("Copy");
  // One unit to the side keeps it clear of the original's path, and the wall reaches 2 units to
  // each side in Z, so the copy still hits it.
  copy.SetPosition({-3, 0, 1});
  Walk(copy, {2.2f, 0, 0}, 1.0);

  EXPECT_EQ(Count(journal, "wall.enter:Copy"), 1);
  EXPECT_EQ(Count(journal, "wall.enter:Mover"), 0);
  // The wall, the original and the copy. The original stays at x = -3 and enters nothing.
  EXPECT_EQ(physics.GetStats().colliders, 3u);
}

TEST(PhysicsAdoption, CollidersMadeBeforeTheSystemArePickedUp) {
  engine::World world;
  Journal journal;
  engine::Object& gate = world.CreateObject("Gate");
  gate.AddComponent<engine::BoxCollider>(glm::vec3(2)).SetTrigger(true);
  engine::Object& walker = world.CreateObject("Walker");
  walker.SetPosition({-3, 0, 0});
  walker.AddComponent<engine::SphereCollider>(0.5f);
  walker.AddComponent<ContactLog>(&journal, "walker");
  // Added last on purpose: the system has to find the colliders that are already in the world
  // instead of being told as each one is made.
  world.AddSystem(std::make_unique<engine::PhysicsWorld>());

  for (int i = 0; i < 60; ++i) {
    // Each frame moves 3/60 = 0.05, so 60 frames bring the walker from -3 to 0. The gate's face is
    // at -1, so the sphere touches it at x = -1.5, halfway through.
    walker.SetPosition(walker.Position() + glm::vec3(3 * kStep, 0, 0));
    world.Frame(kStep);
  }
  EXPECT_EQ(Count(journal, "walker.trigger:Gate"), 1);
}

TEST(PhysicsAdoption, WorldTearDownWithLiveContactsIsSafe) {
  // Declared outside the inner scope so that it outlives the world, because the logs hold a
  // pointer to it and could still write while the world is being torn down.
  Journal journal;
  {
    engine::World world;
    world.AddSystem(std::make_unique<engine::PhysicsWorld>());
    engine::Object& a = world.CreateObject("A");
    a.AddComponent<engine::BoxCollider>();
    a.AddComponent<ContactLog>(&journal, "a");
    engine::Object& b = world.CreateObject("B");
    b.AddComponent<engine::BoxCollider>();
    auto& body = b.AddComponent<engine::Rigidbody>();
    // Both boxes sit at the origin and overlap from the start. Without gravity the body isn't
    // pulled away before the contact is checked.
    body.SetUseGravity(false);
    RunFrames(world, 2);
    // Makes sure a contact really is live when the scope closes; otherwise the tear-down would
    // prove nothing.
    ASSERT_EQ(Count(journal, "a.enter:B"), 1);
  }
  // Getting here is the result: the world was destroyed with the pair still touching.
  SUCCEED();
}

}  // namespace
}  // namespace test
