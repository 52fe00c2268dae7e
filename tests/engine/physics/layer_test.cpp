/*
 * Checks that the layers of two colliders decide whether they make a contact pair, and what
 * happens when the rule or a layer changes during a contact. The fixture builds a gate on layer 0
 * and a kinematic walker on a chosen layer, both writing their contacts into the shared journal.
 * Tests set the rules, move objects, run frames and then count journal entries. The last test
 * compares the velocities of two kinematic bodies that move alike, one of them without a solid
 * collider.
 */
#include "engine/core/log.h"
#include "tests/engine/physics/physics_test_support.h"
#include "tests/support/log_capture.h"

namespace test {
namespace {

// The number of herd members; that the herd's layer is 8 as well has no bearing on it.
constexpr int kHerd = 8;

class Layers : public PhysicsTest {
 protected:
  // A trigger gate at the origin on layer 0 and a walker coming at it along X on `walkerLayer`.
  engine::Object& Gate(bool trigger = true) {
    engine::Object& gate = Make("Gate", {0, 0, 0});
    gate.AddComponent<engine::BoxCollider>(glm::vec3(2)).SetTrigger(trigger);
    Log(gate, "gate");
    return gate;
  }
  // The gate reaches from x = -1 to 1 and the capsule's radius is 0.4, so from its start at -4 the
  // walker touches nothing until about x = -1.4.
  engine::Object& Walker(int layer, bool trigger = true) {
    engine::Object& walker = Make("Walker", {-4, 0, 0});
    auto& capsule = walker.AddComponent<engine::CapsuleCollider>(0.4f, 1.8f);
    capsule.SetTrigger(trigger);
    capsule.SetLayer(layer);
    walker.AddComponent<engine::Rigidbody>().SetKinematic(true);
    Log(walker, "walker");
    return walker;
  }
};

// Which pairs are made, by the layers of the two sides and the rule between them.
struct MeetCase {
  const char* name;
  int walkerLayer;
  bool ignoreHerdLayer;  // the rule: the walker's layer ignores itself
  bool meets;
};

class LayerMeet : public Layers, public ::testing::WithParamInterface<MeetCase> {};

// The rule concerns only the walker's layer against itself. For layer 8 it says nothing about the
// gate on layer 0, so the trigger still fires; for layer 0 walker and gate share the layer, and
// the same rule silences them.
TEST_P(LayerMeet, TriggerFiresOnlyWhereTheLayersMeet) {
  const MeetCase& c = GetParam();
  // Passing false allows the pair explicitly, so the rows without a rule go through the same call.
  physics.IgnoreLayerCollision(c.walkerLayer, c.walkerLayer, c.ignoreHerdLayer);
  Gate();
  engine::Object& walker = Walker(c.walkerLayer);
  // 3 units a second for 3 s goes from x = -4 to 5, well past the far side at 1.4. The whole
  // passage must give one entry on each side.
  Walk(walker, {3, 0, 0}, 3.0);  // through the gate and out

  EXPECT_EQ(Count(journal, "walker.trigger:Gate"), c.meets ? 1 : 0);
  EXPECT_EQ(Count(journal, "gate.trigger:Walker"), c.meets ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Rules, LayerMeet,
                         ::testing::Values(MeetCase{"DefaultLayers", 0, false, true},
                                           MeetCase{"OtherLayer", 8, false, true},
                                           MeetCase{"OtherLayerIgnoringItself", 8, true, true},
                                           MeetCase{"SameLayerIgnoringItself", 0, true, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// Members stand 0.1 apart with a radius of 0.4, from x = -4 to -3.3, so each overlaps the others
// from the start. That is where pairs would appear if the rule failed.
TEST_F(Layers, HerdOnALayerThatIgnoresItselfMakesNoPairsAmongItselfButStillFindsTheGate) {
  physics.IgnoreLayerCollision(8, 8);
  Gate();
  for (int i = 0; i < kHerd; ++i) {
    engine::Object& member = Make("Member", {-4 + 0.1f * static_cast<float>(i), 0, 0});
    auto& capsule = member.AddComponent<engine::CapsuleCollider>(0.4f, 1.8f);
    capsule.SetTrigger(true);
    capsule.SetLayer(8);
    member.AddComponent<engine::Rigidbody>().SetKinematic(true);
    Log(member, "member");
  }
  RunFrames(world, 2);
  EXPECT_EQ(physics.GetStats().touchingPairs, 0u) << "the herd overlaps itself, but no pair is made";
  EXPECT_TRUE(journal.empty());

  // 90 frames at 3 units a second are 4.5 units: the first member ends at x = 0.5 and the last at
  // 1.2, all inside the gate's reach. Walk is not used because it runs frames for one object
  // alone, and the herd has to move together.
  for (int frame = 0; frame < 90; ++frame) {
    for (const auto& root : world.Roots()) {
      if (root->Name() == "Member") root->SetPosition(root->Position() + glm::vec3(3 * kStep, 0, 0));
    }
    world.Frame(kStep);
  }
  EXPECT_EQ(Count(journal, "member.trigger:Gate"), kHerd);
  EXPECT_EQ(Count(journal, "gate.trigger:Member"), kHerd);
  // Eight entries from the members and eight from the gate leave no room for an entry between two
  // members.
  EXPECT_EQ(journal.size(), 2u * kHerd) << "no member hears of another";
}

// Nothing moves once the walker is placed, so the exit and the second enter come from the rule
// alone. The journal is not cleared, which is why the last counts are 2.
TEST_F(Layers, IgnoringEndsASolidContactWithAnExitAndAllowingFindsItAgain) {
  Gate(false);
  engine::Object& walker = Walker(3, false);
  walker.SetPosition({0, 0, 0});
  RunFrames(world, 2);
  ASSERT_EQ(Count(journal, "walker.enter:Gate"), 1);

  // Set as (0, 3), but asked for and allowed again as (3, 0): a rule belongs to the pair,
  // whichever layer is named first.
  physics.IgnoreLayerCollision(0, 3);
  EXPECT_TRUE(physics.GetIgnoreLayerCollision(3, 0)) << "either order";
  RunFrames(world, 2);
  EXPECT_EQ(Count(journal, "walker.exit:Gate"), 1);
  EXPECT_EQ(Count(journal, "gate.exit:Walker"), 1);

  physics.IgnoreLayerCollision(3, 0, false);
  RunFrames(world, 2);
  EXPECT_EQ(Count(journal, "walker.enter:Gate"), 2);
  EXPECT_EQ(Count(journal, "gate.enter:Walker"), 2);
}

// Here the rule is there from the start and does not concern the walker on layer 0. It begins to
// apply when the collider changes its layer in mid-contact.
TEST_F(Layers, MovingAColliderToAnIgnoredLayerEndsItsContact) {
  physics.IgnoreLayerCollision(0, 5);
  Gate(false);
  engine::Object& walker = Walker(0, false);
  walker.SetPosition({0, 0, 0});
  RunFrames(world, 2);
  ASSERT_EQ(Count(journal, "walker.enter:Gate"), 1);

  walker.GetComponent<engine::CapsuleCollider>()->SetLayer(5);
  RunFrames(world, 2);
  EXPECT_EQ(Count(journal, "walker.exit:Gate"), 1);
  // An enter and an exit on each of the two sides.
  EXPECT_EQ(journal.size(), 4u);
}

// Layer 7 is not the default, so a copy that lost the setting would be noticed.
TEST_F(Layers, CopiesKeepTheLayer) {
  engine::Object& walker = Walker(7);
  const engine::Object& copy = world.Instantiate(walker);
  EXPECT_EQ(copy.GetComponent<engine::CapsuleCollider>()->Layer(), 7);
}

// Layers run from 0 to kLayers - 1. Each of the four calls outside that range must warn once and
// change nothing, so the capsule stays on layer 4 and layer 0 still meets every layer.
TEST_F(Layers, LayersOutsideTheRangeAreRefusedWithAWarning) {
  test::LogCapture log;
  engine::Object& walker = Walker(4);
  auto& capsule = *walker.GetComponent<engine::CapsuleCollider>();
  capsule.SetLayer(-1);
  capsule.SetLayer(engine::PhysicsWorld::kLayers);
  physics.IgnoreLayerCollision(0, 32);
  physics.IgnoreLayerCollision(-3, 0);
  std::vector<std::string> subsystems;
  for (const test::LogLine& line : log.lines) subsystems.push_back(line.subsystem);
  EXPECT_EQ(subsystems, std::vector<std::string>(4, "PHYSICS"));
  EXPECT_EQ(capsule.Layer(), 4);
  EXPECT_FALSE(physics.GetIgnoreLayerCollision(0, 32));
  for (int layer = 0; layer < engine::PhysicsWorld::kLayers; ++layer) {
    EXPECT_FALSE(physics.GetIgnoreLayerCollision(0, layer)) << layer;
  }
}

// A kinematic body without solid colliders touches nothing; its velocity still reads as moved,
// the same as one that carries a solid collider, at one or several substeps a frame, at rest, when
// it moves every other frame and after a frame too short for a step. The two share every pose, on
// layers that do not meet.
TEST_F(Layers, KinematicBodyWithoutSolidCollidersReportsItsVelocityAsOneWithThem) {
  // The two bodies share every pose, so they would be in contact throughout if their layers met.
  physics.IgnoreLayerCollision(1, 2);
  engine::Object& bare = Make("Bare", {0, 0, 0});
  auto& trigger = bare.AddComponent<engine::SphereCollider>(0.5f);
  trigger.SetTrigger(true);
  trigger.SetLayer(1);
  auto& bareBody = bare.AddComponent<engine::Rigidbody>();
  bareBody.SetKinematic(true);
  engine::Object& solid = Make("Solid", {0, 0, 0});
  solid.AddComponent<engine::SphereCollider>(0.5f).SetLayer(2);
  auto& solidBody = solid.AddComponent<engine::Rigidbody>();
  solidBody.SetKinematic(true);

  struct Phase {
    float step;
    int frames;
    // With 3 the bodies move in frames 0, 3, 6 and so on, and stand still in between.
    int moveEvery;  // 0: at rest
  };
  const Phase phases[] = {{kStep, 20, 1},        {2.5f * kStep, 20, 1}, {kStep, 5, 0}, {kStep, 20, 2},
                          {3.5f * kStep, 10, 3}, {1e-9f, 2, 1},         {kStep, 20, 1}};
  for (const Phase& phase : phases) {
    for (int frame = 0; frame < phase.frames; ++frame) {
      if (phase.moveEvery > 0 && frame % phase.moveEvery == 0) {
        // The distance grows with the phase's step, so a phase that moves every frame has the same
        // speed of (2, 0, 1) whatever its frame length.
        const glm::vec3 to = bare.Position() + glm::vec3(2, 0, 1) * phase.step;
        const glm::quat turn = glm::angleAxis(0.5f * phase.step, glm::vec3(0, 1, 0)) * bare.Rotation();
        // Both poses are worked out once, from the bare body, and given to both. The velocities
        // can then be compared exactly, without a tolerance for rounding.
        for (engine::Object* each : {&bare, &solid}) {
          each->SetPosition(to);
          each->SetRotation(turn);
        }
      }
      world.Frame(phase.step);
      ASSERT_EQ(bareBody.Velocity(), solidBody.Velocity()) << phase.step << " frame " << frame;
      ASSERT_EQ(bareBody.AngularVelocity(), solidBody.AngularVelocity()) << phase.step << " frame " << frame;
    }
  }
  // Equal velocities could also both be zero. The last phase moves every frame, so the real speed
  // of 2 along X must be there.
  EXPECT_NEAR(bareBody.Velocity().x, 2.0f, 1e-3f);
  RunFrames(world, 3);  // at rest: asleep, still
  EXPECT_EQ(bareBody.Velocity(), glm::vec3(0));
  EXPECT_EQ(solidBody.Velocity(), glm::vec3(0));
  EXPECT_EQ(physics.GetStats().touchingPairs, 0u);
}

}  // namespace
}  // namespace test
