/*
 * Checks which contact events two colliders report as they meet, stay together and part. The test
 * moves the pusher by hand through Walk, which takes a velocity and a duration, and the logs on
 * both objects write their events into one shared journal as "receiver.kind:other". Tests then
 * count entries in that journal. One meeting must give one enter and one exit on each side,
 * however long it lasts. Removing, disabling or turning a collider into a trigger changes who
 * hears what.
 */
#include "tests/engine/physics/physics_test_support.h"

namespace test {
namespace {

// A solid wall at the origin (1 thick along X) and a capsule pusher that the test moves by hand.
class Push : public PhysicsTest {
 protected:
  // Only the colliders and logs are added here; the two objects already exist, because the members
  // below are initialised before SetUp runs.
  void SetUp() override {
    wall.AddComponent<engine::BoxCollider>(glm::vec3(1, 2, 4));
    Log(wall, "wall");
    pusher.AddComponent<engine::CapsuleCollider>(0.5f, 2.0f);
    Log(pusher, "pusher");
  }
  // Into the wall (0.2 deep), held there, then back out; returns the frame it came clear.
  std::uint64_t PushFor(double holdSeconds) {
    Walk(pusher, {4, 0, 0}, 0.5);  // from x = -3 to -1: just touching the face at -0.5
    // 1.2 units/s for 1/6 s is 0.2, so the centre goes to -0.8 and the front of the capsule to
    // -0.3, past the face at -0.5.
    Walk(pusher, {1.2f, 0, 0}, 1.0 / 6);
    Walk(pusher, {0, 0, 0}, holdSeconds);
    while (pusher.Position().x + 0.5f >= -0.5f) Walk(pusher, {-4, 0, 0}, 1.0 / 60);
    // Taken after the loop, so it is the first frame on which the front is beyond the face again.
    // PushHold measures the exit against it.
    const std::uint64_t clear = world.GetTime().frameCount;
    // Goes on backing off for half a second, which leaves frames for the exit to be delivered
    // before the journal is read.
    Walk(pusher, {-4, 0, 0}, 0.5);
    return clear;
  }

  engine::Object& wall = Make("Wall", {0, 0, 0});
  engine::Object& pusher = Make("Pusher", {-3, 0, 0});
};

class PushHold : public Push, public ::testing::WithParamInterface<double> {};

TEST_P(PushHold, OneEnterAndOneExitOnEachSide) {
  auto& pusherLog = *pusher.GetComponent<ContactLog>();
  const std::uint64_t clear = PushFor(GetParam());

  EXPECT_EQ(Count(journal, "wall.enter:Pusher"), 1);
  EXPECT_EQ(Count(journal, "pusher.enter:Wall"), 1);
  EXPECT_EQ(Count(journal, "wall.exit:Pusher"), 1);
  EXPECT_EQ(Count(journal, "pusher.exit:Wall"), 1);
  // With clear = 100, the last exit must fall on frame 100, 101 or 102. An earlier one would mean
  // the contact was dropped while the shapes still overlapped.
  EXPECT_GE(pusherLog.lastExitFrame, clear) << "no exit while still in contact";
  EXPECT_LE(pusherLog.lastExitFrame, clear + 2) << "the exit follows the separation within two frames";
}

// Shorter and longer than the 0.2 s a building needs, and long enough for both to fall asleep.
INSTANTIATE_TEST_SUITE_P(Holds, PushHold, ::testing::Values(0.1, 0.5, 3.0));

TEST_F(Push, EnterCarriesContactPointsFacingTheReceiver) {
  std::vector<engine::ContactPoint> seen;
  struct Probe : engine::Behaviour {
    std::vector<engine::ContactPoint>* out;
    explicit Probe(std::vector<engine::ContactPoint>* o) : out(o) {}
    // Copies the points out, because the checks run after the handler has returned.
    void OnCollisionEnter(const engine::Collision& collision) override { *out = collision.contacts; }
  };
  pusher.AddComponent<Probe>(&seen);
  PushFor(0.1);

  ASSERT_FALSE(seen.empty());
  for (const auto& point : seen) {
    // The normal points at the object that receives the event. The pusher is on the -X side of the
    // wall, so x must be close to -1; the wall would see the opposite sign.
    EXPECT_LT(point.normal.x, -0.9f) << "from the wall toward the pusher";
    EXPECT_LE(point.separation, 0.0f);
    // The face is at -0.5 and the capsule's front gets to -0.3, so the point may lie anywhere in
    // that overlap.
    EXPECT_NEAR(point.point.x, -0.5f, 0.2f);
  }
}

TEST_F(Push, DisabledColliderMakesNoContact) {
  wall.GetComponent<engine::BoxCollider>()->SetEnabled(false);
  PushFor(0.5);
  EXPECT_TRUE(journal.empty());
}

// Ways a contact can be taken away while it lasts, and who still hears the exit.
struct Removal {
  const char* name;
  std::function<void(engine::Object& wall, engine::Object& pusher)> remove;
  // Expected number of exits on each side. The two differ when one side's object is deactivated.
  long wallExits, pusherExits;
};

class PushRemoved : public Push, public ::testing::WithParamInterface<Removal> {};

TEST_P(PushRemoved, EndsWithOneExit) {
  // Same approach as PushFor, but the pusher is left 0.2 deep in the wall, so only the removal can
  // end the contact.
  Walk(pusher, {4, 0, 0}, 0.5);
  Walk(pusher, {1.2f, 0, 0}, 1.0 / 6);
  ASSERT_EQ(Count(journal, "wall.enter:Pusher"), 1);

  GetParam().remove(wall, pusher);
  RunFrames(world, 3);

  EXPECT_EQ(Count(journal, "wall.exit:Pusher"), GetParam().wallExits);
  EXPECT_EQ(Count(journal, "pusher.exit:Wall"), GetParam().pusherExits);
  // The pair must be gone from the physics system as well, not merely reported as ended.
  EXPECT_EQ(physics.GetStats().touchingPairs, 0u);
  EXPECT_EQ(Count(journal, "wall.enter:Pusher"), 1) << "nothing new while it stays away";
}

// Disabling a collider leaves its object active, so both sides hear the exit. Deactivating an
// object silences its own log, so only the other side does. Each name becomes part of the test's
// name.
INSTANTIATE_TEST_SUITE_P(
    Removals, PushRemoved,
    ::testing::Values(Removal{"DisablePusherCollider",
                              [](auto&, auto& pusher) {
                                // The parameter's type is deduced, so the template keyword is
                                // needed for the compiler to read the angle bracket as a template
                                // argument list. Asking for the base Collider also finds the
                                // capsule.
                                pusher.template GetComponent<engine::Collider>()->SetEnabled(false);
                              },
                              1, 1},
                      Removal{"DisableWallCollider",
                              [](auto& wall, auto&) {
                                wall.template GetComponent<engine::Collider>()->SetEnabled(false);
                              },
                              1, 1},
                      Removal{"DeactivatePusher", [](auto&, auto& pusher) { pusher.SetActive(false); }, 1, 0},
                      Removal{"DeactivateWall", [](auto& wall, auto&) { wall.SetActive(false); }, 0, 1}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Push, ReenabledColliderEntersAgain) {
  Walk(pusher, {4, 0, 0}, 0.5);
  Walk(pusher, {1.2f, 0, 0}, 1.0 / 6);
  auto* collider = pusher.GetComponent<engine::Collider>();
  collider->SetEnabled(false);
  RunFrames(world, 2);
  collider->SetEnabled(true);
  // Moves only 0.01 further, so the shapes still overlap. The second enter comes from enabling the
  // collider and not from a new approach, and since this contact lasts, there is still just one
  // exit.
  Walk(pusher, {0.1f, 0, 0}, 0.1);

  EXPECT_EQ(Count(journal, "wall.enter:Pusher"), 2);
  EXPECT_EQ(Count(journal, "wall.exit:Pusher"), 1);
}

TEST_F(Push, TriggerFlagTurnsContactIntoOverlap) {
  // Setting the flag on one of the two colliders is enough to change the whole pair.
  wall.GetComponent<engine::Collider>()->SetTrigger(true);
  PushFor(0.1);
  EXPECT_EQ(Count(journal, "wall.trigger:Pusher"), 1);
  EXPECT_EQ(Count(journal, "wall.enter:Pusher"), 0);
  EXPECT_EQ(Count(journal, "wall.exit:Pusher"), 0) << "trigger contacts end silently";
}

TEST_F(Push, ScaledObjectScalesItsShape) {
  wall.SetLocalScale({3, 1, 1});  // now 3 thick: its face is at x = -1.5
  // The capsule's front stops at -1.9 + 0.5 = -1.4. With the unscaled face at -0.5 it would still
  // be 0.9 short of touching.
  Walk(pusher, {1, 0, 0}, 1.1);   // to x = -1.9: 0.1 into the face
  EXPECT_EQ(Count(journal, "wall.enter:Pusher"), 1);
}

}  // namespace
}  // namespace test
